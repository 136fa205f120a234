// The recorder at the HID and notice seams: what crosses them, in the order a replay needs.

#include "FakeHid.h"
#include "recording/RecordingHidBackend.h"
#include "recording/RecordingNoticeSource.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace zorvane::recording {
namespace {

using namespace std::chrono_literals;
using testing::FakeHid;
using testing::FakeInterface;

// The lines a recorder wrote, parsed back.
struct Lines {
    // Guards text and failing against the sink being called while Events parses the text.
    std::mutex lock;
    std::string text;
    // While true, the sink keeps nothing and returns false, which the recorder sees as a failed
    // line.
    bool failing = false;

    Recorder::Sink Sink()
    {
        return [this](std::string_view line) {
            std::lock_guard guard(lock);
            if (failing)
                return false;
            // Lines are appended exactly as the recorder hands them over, with nothing added
            // between them.
            text += line;
            return true;
        };
    }

    std::vector<RecordedEvent> Events()
    {
        std::lock_guard guard(lock);
        // Text that does not parse yields no events rather than failing here, so the count and
        // kind checks in the tests catch it.
        const auto parsed = ParseRecording(text);
        std::vector<RecordedEvent> events;
        if (const auto* recording = std::get_if<Recording>(&parsed))
            for (const RecordingLine& line : recording->lines)
                events.push_back(line.event);
        return events;
    }
};

std::vector<EventKind> Kinds(const std::vector<RecordedEvent>& events)
{
    std::vector<EventKind> kinds;
    for (const RecordedEvent& event : events)
        kinds.push_back(event.kind);
    return kinds;
}

// A zero-filled report with only bytes 0 and 1 set, enough for the recorded write to show which
// command went out.
Report Request(std::uint8_t command)
{
    Report report{};
    report[0] = 0xFD;
    report[1] = command;
    return report;
}

TEST(Recorder, EveryCallAtTheSeamIsRecordedWithItsResultAndTheRequestBeforeItsReply)
{
    Lines lines;
    auto recorder = std::make_shared<Recorder>(lines.Sink(), RecordingHeader{"zorvanectl", "1.0"});
    auto fake = std::make_shared<FakeHid>(std::vector<FakeInterface>{
        {"/dev/hidraw0&col03", {0x1101, 0x0C21, 0x0316}},
        {"/dev/hidraw5", {0x1101, 0x0C21, 0}, false, true},
    });
    // The reply is read before Write returns, as the reader thread reads a fast frame's reply.
    std::shared_ptr<HidHandle> handle;
    // The responder reads the reply through the recording handle from inside Write. The Read event
    // therefore lands after its Write but before Write returns, and the kinds below check that
    // this order is still kept. Byte 2 becomes 0x80 so that the recorded read differs from the
    // recorded write.
    fake->responder = [&handle](const Report& request, testing::FakeHandle& inner) {
        Report reply = request;
        reply[2] = 0x80;
        inner.Push(reply);
        EXPECT_EQ(handle->Read(reply, 100ms).outcome, ReadOutcome::Data);
    };
    RecordingHidBackend backend(fake, recorder);

    EXPECT_EQ(backend.ListInterfaces().size(), 2u);
    EXPECT_TRUE(backend.GetAttributes("/dev/hidraw0&col03"));
    // A failed attribute query is recorded too, as the third event, with no attributes.
    EXPECT_FALSE(backend.GetAttributes("/dev/hidraw9"));
    EXPECT_TRUE(backend.Open("/dev/hidraw5").accessDenied);
    handle = backend.Open("/dev/hidraw0&col03").handle;
    ASSERT_TRUE(handle);
    ASSERT_TRUE(handle->Write(Request(0xA3), 100ms));
    Report nothing{};
    // A timed-out read adds no event, which keeps the count at ten.
    EXPECT_EQ(handle->Read(nothing, 1ms).outcome, ReadOutcome::TimedOut);  // nothing to record
    fake->lastHandle()->refuseWrites = true;
    EXPECT_FALSE(handle->Write(Request(0xA5), 100ms));
    // Closing twice records a single Close, the last of the kinds below.
    handle->Close();
    handle->Close();

    const std::vector<RecordedEvent> events = lines.Events();
    // Both attribute queries and both opens appear even though one of each failed. The refused
    // write shows as a Write followed by WriteFailed.
    EXPECT_EQ(Kinds(events),
              (std::vector<EventKind>{EventKind::Scan, EventKind::Attributes, EventKind::Attributes, EventKind::Open,
                                      EventKind::Open, EventKind::Write, EventKind::Read, EventKind::Write,
                                      EventKind::WriteFailed, EventKind::Close}));
    ASSERT_EQ(events.size(), 10u);
    EXPECT_EQ(events[0].interfaces, (std::vector<std::string>{"/dev/hidraw0&col03", "/dev/hidraw5"}));
    EXPECT_EQ(events[1].attributes, (HidAttributes{0x1101, 0x0C21, 0x0316}));
    EXPECT_FALSE(events[2].attributes) << "a failed query";
    EXPECT_TRUE(events[3].accessDenied);
    EXPECT_EQ(events[4].handle, 1);
    EXPECT_EQ(events[5].bytes[1], 0xA3);
    EXPECT_EQ(events[6].bytes[2], 0x80);
    for (std::size_t i = 1; i < events.size(); ++i)
        EXPECT_LE(events[i - 1].time, events[i].time) << "line " << i + 2;
}

TEST(Recorder, TheFrameComingBackAsItsOtherPersonalityIsARe_enumeration)
{
    Lines lines;
    auto recorder = std::make_shared<Recorder>(lines.Sink(), RecordingHeader{"zorvane", "1.0"});
    auto fake = std::make_shared<FakeHid>();
    RecordingHidBackend backend(fake, recorder);
    const struct {
        std::uint16_t vendor, product;
    } seen[] = {{0x1101, 0x0C21}, {0x1101, 0x0C21}, {0x2B1D, 0xFFFF}, {0x1101, 0xFFFF}, {0x1101, 0x0C21}};
    for (const auto& [vendor, product] : seen) {
        fake->SetInterfaces({{"/dev/hidraw0", {vendor, product, 1}}});
        backend.GetAttributes("/dev/hidraw0");
    }
    std::vector<bool> comebacks;
    for (const RecordedEvent& event : lines.Events())
        if (event.kind == EventKind::Reenumeration)
            comebacks.push_back(event.bootloader);
    EXPECT_EQ(comebacks, (std::vector<bool>{true, false})) << "another vendor's device is not the frame";
}

TEST(Recorder, NoticesAreRecordedWhetherAHandlerIsSetOrNot)
{
    class Notices : public DeviceNoticeSource {
    public:
        void SetHandler(Handler handler) override { handler_ = std::move(handler); }
        // Send calls handler_ without a check, so the first Send relies on the recording source
        // having set its own handler when it was built.
        void Send(DeviceNotice notice) { handler_(notice); }
        Handler handler_;
    };
    Lines lines;
    auto recorder = std::make_shared<Recorder>(lines.Sink(), RecordingHeader{"zorvane", "1.0"});
    auto source = std::make_shared<Notices>();
    std::vector<DeviceNotice> handled;
    {
        RecordingNoticeSource recording(source, recorder);
        // This notice is sent before any handler is set. It is recorded but reaches no handler,
        // which is why handled holds only the removal.
        source->Send({DeviceNotice::Kind::Arrival, "/dev/hidraw0&col01"});
        recording.SetHandler([&](const DeviceNotice& notice) { handled.push_back(notice); });
        source->Send({DeviceNotice::Kind::Removal, "/dev/hidraw0&col03"});
    }
    EXPECT_FALSE(source->handler_) << "the wrapped source is let go";
    EXPECT_EQ(handled, (std::vector<DeviceNotice>{{DeviceNotice::Kind::Removal, "/dev/hidraw0&col03"}}));
    const std::vector<RecordedEvent> events = lines.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].path, "/dev/hidraw0&col01");
    EXPECT_EQ(events[1].notice, DeviceNotice::Kind::Removal);
}

TEST(Recorder, ASinkThatFailsEndsTheRecordingAndTheProgramGoesOn)
{
    Lines lines;
    auto recorder = std::make_shared<Recorder>(lines.Sink(), RecordingHeader{"zorvane", "1.0"});
    auto fake = std::make_shared<FakeHid>(std::vector<FakeInterface>{{"/dev/hidraw0", {0x1101, 1, 1}}});
    RecordingHidBackend backend(fake, recorder);
    backend.ListInterfaces();
    lines.failing = true;  // the disk is full
    // The scan still returns its interface while the sink fails, so the program's result does not
    // hang on the recording.
    EXPECT_EQ(backend.ListInterfaces().size(), 1u);
    lines.failing = false;
    // Once a line has failed, the recorder stays failed: this scan adds nothing, even though the
    // sink accepts lines again.
    backend.ListInterfaces();
    EXPECT_TRUE(recorder->failed());
    EXPECT_EQ(lines.Events().size(), 1u) << "nothing after the failed line, so no line is missing in between";
}

}  // namespace
}  // namespace zorvane::recording
