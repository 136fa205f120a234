// A recording played as a frame, on hand-written recordings; every answer at once (fast), so that no test
// waits on a recorded delay.

#include "recording/ReplayHidBackend.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <utility>
#include <vector>

namespace zorvane::recording {
namespace {

using namespace std::chrono_literals;

// The one interface every script scans, describes and opens; Opened() lists it second, after the
// col01 interface, and the tests compare those lists in that order.
constexpr const char* kFrame = "/dev/hidraw0&col03";

// Builds a zeroed report with 0xFD at byte 0, the command at byte 1 and the parameter at byte 5.
// For example, Request(0xA7, 1) gives fd a7 00 00 00 01 and then 58 zero bytes, which is the
// "expected" report in the divergence message below.
Report Request(std::uint8_t command, std::uint8_t parameter = 0)
{
    Report report{};
    report[0] = 0xFD;
    report[1] = command;
    report[5] = parameter;
    return report;
}

// A reply is the request with bytes 2 and 9 overwritten, so each reply still carries its request's
// command and the tests can tell the replies apart.
Report ReplyTo(const Report& request)
{
    Report reply = request;
    reply[2] = 0x80;
    reply[9] = 0x5A;
    return reply;
}

// Builds a recording event by event, as a recorder would have written it.
class Script {
public:
    Script& Scan(std::vector<std::string> interfaces)
    {
        RecordedEvent event = Next(EventKind::Scan);
        event.interfaces = std::move(interfaces);
        return Add(event);
    }
    Script& Attributes(const std::string& path, std::uint16_t product)
    {
        RecordedEvent event = Next(EventKind::Attributes);
        event.path = path;
        event.attributes = HidAttributes{0x1101, product, 1};
        return Add(event);
    }
    Script& Open(const std::string& path, std::int64_t handle)
    {
        RecordedEvent event = Next(EventKind::Open);
        event.path = path;
        event.handle = handle;
        return Add(event);
    }
    Script& Write(std::int64_t handle, const Report& report)
    {
        RecordedEvent event = Next(EventKind::Write);
        event.handle = handle;
        event.bytes.assign(report.begin(), report.end());
        return Add(event);
    }
    Script& Read(std::int64_t handle, const Report& report)
    {
        RecordedEvent event = Next(EventKind::Read);
        event.handle = handle;
        event.bytes.assign(report.begin(), report.end());
        return Add(event);
    }
    Script& Exchange(std::int64_t handle, const Report& request) { return Write(handle, request).Read(handle, ReplyTo(request)); }
    Script& Notice(DeviceNotice::Kind kind, const std::string& path)
    {
        RecordedEvent event = Next(EventKind::Notice);
        event.notice = kind;
        event.path = path;
        return Add(event);
    }

    // The header and lines go into a fresh Recording on each call, and fast is always set, so no
    // test waits on the recorded times. loose selects the order-free matching tested last.
    std::shared_ptr<ReplayHidBackend> Play(bool loose = false) const
    {
        Recording recording;
        recording.header = {"zorvanectl", "1.0"};
        recording.lines = lines_;
        return std::make_shared<ReplayHidBackend>(recording, ReplayOptions{.loose = loose, .fast = true});
    }

private:
    // Event n gets time 1000 * n, from the count of lines already added, so times rise strictly in
    // script order.
    RecordedEvent Next(EventKind kind)
    {
        RecordedEvent event;
        event.kind = kind;
        event.time = 1000 * static_cast<std::int64_t>(lines_.size());
        return event;
    }
    Script& Add(const RecordedEvent& event)
    {
        lines_.push_back({lines_.size() + 2, event});
        return *this;
    }
    std::vector<RecordingLine> lines_;
};

// The program's side: one request and the report read after it.
std::optional<Report> Ask(HidHandle& handle, const Report& request)
{
    // A refused write, or a read that returns anything but data, gives nullopt. After a
    // divergence, or for an unknown request in loose mode, the caller sees no reply.
    if (!handle.Write(request, 100ms))
        return std::nullopt;
    Report reply{};
    if (handle.Read(reply, 50ms).outcome != ReadOutcome::Data)
        return std::nullopt;
    return reply;
}

Script Opened()
{
    Script script;
    script.Scan({"/dev/hidraw0&col01", kFrame}).Attributes(kFrame, 0x0C21).Open(kFrame, 1);
    return script;
}

TEST(Replay, RecordedRequestsGetTheirRecordedRepliesInOrder)
{
    const auto replay = Opened().Exchange(1, Request(0xA3)).Exchange(1, Request(0xA5)).Play();
    EXPECT_EQ(replay->ListInterfaces(), (std::vector<std::string>{"/dev/hidraw0&col01", kFrame}));
    EXPECT_EQ(replay->GetAttributes(kFrame), (HidAttributes{0x1101, 0x0C21, 1}));
    const auto handle = replay->Open(kFrame).handle;
    ASSERT_TRUE(handle);
    EXPECT_EQ(Ask(*handle, Request(0xA3)), ReplyTo(Request(0xA3)));
    EXPECT_EQ(Ask(*handle, Request(0xA5)), ReplyTo(Request(0xA5)));
    // Both recorded requests were made and matched, so there is neither a divergence nor anything
    // left unmade.
    EXPECT_FALSE(replay->divergence());
    EXPECT_FALSE(replay->Unfinished());
}

TEST(Replay, TheFirstDifferentRequestEndsTheReplayNamingItsPositionAndBothReports)
{
    // The recording expects parameter 1 for the second request; the test sends 3, so the two
    // reports first differ at byte 5.
    const auto replay = Opened().Exchange(1, Request(0xA3)).Exchange(1, Request(0xA7, 1)).Exchange(1, Request(0xA8)).Play();
    std::vector<std::string> told;
    replay->SetDivergenceHandler([&](const std::string& message) { told.push_back(message); });
    replay->ListInterfaces();
    replay->GetAttributes(kFrame);
    const auto handle = replay->Open(kFrame).handle;
    ASSERT_TRUE(Ask(*handle, Request(0xA3)));
    // The diverging write is refused, so Ask returns nullopt before it reads.
    EXPECT_FALSE(Ask(*handle, Request(0xA7, 3)));

    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0],
              "the replay left the recording at request 2 (line 7), which differs from the recorded one at byte 5:\n"
              "  expected fd a7 00 00 00 01 (then 58 zero bytes)\n"
              "  received fd a7 00 00 00 03 (then 58 zero bytes)");
    EXPECT_EQ(replay->divergence(), told[0]);
    // From then on the frame is gone, and nothing more is told.
    EXPECT_FALSE(Ask(*handle, Request(0xA8)));
    EXPECT_TRUE(replay->ListInterfaces().empty());
    EXPECT_FALSE(replay->Open(kFrame).handle);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FALSE(replay->Unfinished()) << "already told as the divergence";
}

TEST(Replay, ARequestPastTheEndAndRequestsNeverMadeAreNamed)
{
    {
        const auto replay = Opened().Exchange(1, Request(0xA3)).Play();
        const auto handle = replay->Open(kFrame).handle;
        ASSERT_TRUE(Ask(*handle, Request(0xA3)));
        EXPECT_FALSE(Ask(*handle, Request(0xA3)));
        EXPECT_NE(replay->divergence().value_or("").find("request 2: the recording ends after request 1 (line 5)"),
                  std::string::npos)
            << replay->divergence().value_or("");
    }
    const auto replay = Opened().Exchange(1, Request(0xA3)).Exchange(1, Request(0xA5)).Play();
    const auto handle = replay->Open(kFrame).handle;
    ASSERT_TRUE(Ask(*handle, Request(0xA3)));
    // The unmade request is shown only up to its last non-zero byte: fd a5, and then 62 zeros.
    EXPECT_EQ(replay->Unfinished().value_or(""),
              "the program ended after request 1 of the recording's 2; the next one (line 7) was never made:\n"
              "  expected fd a5 (then 62 zero bytes)");
}

TEST(Replay, ScansBetweenTwoRequestsFollowTheRecordedOnesThenStayWithTheLast)
{
    constexpr const char* kBootloader = "/dev/hidraw2";
    const Report enter = Request(0xA8, 1);
    Report probe{};
    probe[0] = 0xFB;
    probe[1] = 0xA0;
    // The frame restarts into its bootloader: gone for two scans, then back as the bootloader.
    const auto replay = Opened()
                            .Write(1, enter)
                            .Notice(DeviceNotice::Kind::Removal, kFrame)
                            .Scan({})
                            .Scan({})
                            .Scan({kBootloader})
                            .Attributes(kBootloader, 0xFFFF)
                            .Open(kBootloader, 2)
                            .Exchange(2, probe)
                            .Play();
    // The handler keeps only the first notice, because std::promise throws on a second set_value.
    std::promise<DeviceNotice> notice;  // delivered on the replay's own thread
    replay->SetHandler([&notice, told = false](const DeviceNotice& each) mutable {
        if (!std::exchange(told, true))
            notice.set_value(each);
    });
    const auto frame = replay->Open(kFrame).handle;
    // The recorded write of enter has no read after it, so the test only writes.
    ASSERT_TRUE(frame->Write(enter, 100ms));
    EXPECT_TRUE(replay->ListInterfaces().empty());
    EXPECT_TRUE(replay->ListInterfaces().empty());
    EXPECT_EQ(replay->ListInterfaces(), std::vector<std::string>{kBootloader});
    // A scan beyond the recorded ones repeats the last recorded result instead of diverging.
    EXPECT_EQ(replay->ListInterfaces(), std::vector<std::string>{kBootloader}) << "a program that polls once more";
    EXPECT_EQ(replay->GetAttributes(kBootloader)->productId, 0xFFFF);
    const auto bootloader = replay->Open(kBootloader).handle;
    ASSERT_TRUE(bootloader);
    EXPECT_EQ(Ask(*bootloader, probe), ReplyTo(probe));
    EXPECT_EQ(notice.get_future().get(), (DeviceNotice{DeviceNotice::Kind::Removal, kFrame}));
    // This drops the handler, which refers to the local promise, before that promise goes out of
    // scope.
    replay->SetHandler({});
}

TEST(Replay, LooseAnswersRequestsInAnyOrderAndMeetsUnknownOnesWithSilence)
{
    const auto replay = Opened().Exchange(1, Request(0xA3)).Exchange(1, Request(0xA5)).Play(true);
    const auto handle = replay->Open(kFrame).handle;
    EXPECT_EQ(Ask(*handle, Request(0xA5)), ReplyTo(Request(0xA5)));
    // A4 was never recorded: the write goes through, but the read gets no data.
    EXPECT_EQ(Ask(*handle, Request(0xA4)), std::nullopt) << "written, never answered";
    EXPECT_EQ(Ask(*handle, Request(0xA3)), ReplyTo(Request(0xA3)));
    // The A3 exchange was used up by the earlier call, so the second A3 meets silence.
    EXPECT_EQ(Ask(*handle, Request(0xA3)), std::nullopt) << "each recorded exchange answers once";
    EXPECT_FALSE(replay->divergence());
    // The two silent requests are the A4 and the repeated A3. Silence is counted as unfinished,
    // not as a divergence.
    EXPECT_EQ(replay->Unfinished(), "2 request(s) had no recorded exchange and met with silence");
}

}  // namespace
}  // namespace zorvane::recording
