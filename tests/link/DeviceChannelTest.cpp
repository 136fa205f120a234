/*
 * Tests DeviceChannel against a fake HID layer and a fake process list. Each Start in the fixture
 * builds a fresh FakeHid, process list and channel. The channel's clock reads an atomic that only
 * Advance moves, so the rescan throttle is checked without sleeping. A responder on FakeHid or on
 * one handle decides which reports the frame pushes back after each write. The cases cover
 * choosing and opening an interface, retries and closing on failure, suspension while a watched
 * process runs, matching late or repeated replies to their requests, and routing event reports to
 * callbacks.
 */
#include "FakeHid.h"
#include "link/DeviceChannel.h"

#include <gtest/gtest.h>

#include <future>

namespace zorvane {
namespace {

using namespace std::chrono_literals;
using testing::EchoReply;
using testing::FakeHandle;
using testing::FakeHid;
using testing::FakeInterface;
using testing::FakeProcessList;

// The attributes that every interface meant to match carries; cases that change them expect no
// device.
constexpr HidAttributes kFrame{0x1101, 0x0002, 0x0210};
// The path ends in "&col03"; cases that drop this suffix or change its case expect nothing to
// open.
const FakeInterface kCommandInterface{"/dev/hidraw0&col03", kFrame};

// Builds a zeroed report with the header, command and sub-command in bytes 0 to 2. The replies in
// these tests use the same layout, with the sub-command raised by 0x80, as EchoReply does for
// identity (0x00 becomes 0x80).
Report Request(std::uint8_t header, std::uint8_t command, std::uint8_t subCommand = 0)
{
    Report r{};
    r[0] = header;
    r[1] = command;
    r[2] = subCommand;
    return r;
}

// Polls until `condition` holds; the deadline only guards against a hang.
template <typename Condition>
bool Eventually(Condition condition)
{
    // This uses real time, not the fixture clock, since the condition waits on other threads.
    // After the 5 s deadline the condition is tried once more.
    for (auto deadline = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < deadline;) {
        if (condition())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

class Channel : public ::testing::Test {
protected:
    // Everything is rebuilt, so table cases inside one test start from no scans and a fresh
    // handle. EchoReply is the default responder.
    void Start(std::vector<FakeInterface> interfaces, DeviceFilter filter = NormalFirmwareFilter(),
               std::string ownName = "zorvane")
    {
        hid = std::make_shared<FakeHid>(std::move(interfaces));
        hid->responder = EchoReply;
        processes = std::make_shared<FakeProcessList>();
        LinkPlatform platform{hid, processes, std::move(ownName),
                              [this] { return std::chrono::steady_clock::time_point(clock.load()); }};
        channel = std::make_unique<DeviceChannel>(std::move(platform));
        channel->ApplyFilter(filter);
    }

    // Transact always writes into a reply buffer, so a local is used when the caller does not want
    // the reply. The default timeout is 100 ms.
    LinkStatus Send(const Report& request, Report* reply = nullptr, int timeoutMs = 100)
    {
        Report ignored{};
        return channel->Transact(timeoutMs, request, reply ? *reply : ignored);
    }

    // Only this moves the channel's clock; nothing sleeps.
    void Advance(std::chrono::milliseconds by) { clock = clock.load() + by; }

    const Report identity = Request(kNormalHeader, 0xA3);
    std::atomic<std::chrono::steady_clock::duration> clock{1000s};
    std::shared_ptr<FakeHid> hid;
    std::shared_ptr<FakeProcessList> processes;
    std::unique_ptr<DeviceChannel> channel;
};

TEST_F(Channel, TransactsWithTheMatchingInterface)
{
    Start({kCommandInterface});
    Report reply{};
    // Identity is command 0xA3 with sub-command 0. The echoed reply keeps 0xA3 and carries 0x80.
    // The filter then holds the opened path and kFrame's third attribute.
    ASSERT_EQ(Send(identity, &reply), link_status::kOk);
    EXPECT_EQ(reply[1], 0xA3);
    EXPECT_EQ(reply[2], 0x80);
    EXPECT_EQ(channel->filter().devicePath, "/dev/hidraw0&col03");
    EXPECT_EQ(channel->filter().versionNumber, 0x0210);
    // The handle stays open: a second transaction does not scan.
    ASSERT_EQ(Send(identity), link_status::kOk);
    // The second Send reuses the open handle, so the scan count stays at 1.
    EXPECT_EQ(hid->scans, 1);
}

// After a failed scan no new scan happens within 3000 ms. At 3000 ms the count stays 1; one more
// millisecond (3001 ms) brings the second scan.
TEST_F(Channel, ThrottlesScansWhileNoFrameIsAttached)
{
    Start({});
    EXPECT_EQ(Send(identity), link_status::kNoDevice);
    EXPECT_EQ(hid->scans, 1);
    Advance(3000ms);
    EXPECT_EQ(Send(identity), link_status::kNoDevice);
    EXPECT_EQ(hid->scans, 1) << "within 3 s no scan";
    Advance(1ms);
    EXPECT_EQ(Send(identity), link_status::kNoDevice);
    EXPECT_EQ(hid->scans, 2);
}

// The clock never moves here, yet each of the three sends scans, so the bootloader filter is not
// throttled.
TEST_F(Channel, BootloaderFilterScansEveryTime)
{
    Start({}, BootloaderFilter());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Send(Request(kBootloaderHeader, 0xA0)), link_status::kNoDevice);
    EXPECT_EQ(hid->scans, 3);
}

// With a silent frame and a 20 ms timeout, a normal-firmware request is written twice and a
// bootloader request once. Both end with the handle closed.
TEST_F(Channel, RetriesOnlyNormalFirmwareRequestsAndClosesOnFailure)
{
    struct Case {
        DeviceFilter filter;
        HidAttributes attributes;
        std::uint8_t header;
        int writes;
    };
    const Case cases[] = {{NormalFirmwareFilter(), kFrame, kNormalHeader, 2},
                          {BootloaderFilter(), {0x1101, 0xFFFF, 0x1606}, kBootloaderHeader, 1}};
    for (const auto& c : cases) {
        Start({{"/dev/hidraw0&col03", c.attributes}}, c.filter);
        hid->responder = nullptr;  // the frame stays silent
        EXPECT_EQ(Send(Request(c.header, 0xA0), nullptr, 20), link_status::kNoReply);
        ASSERT_TRUE(hid->lastHandle());
        EXPECT_EQ(hid->lastHandle()->writes, c.writes);
        EXPECT_TRUE(hid->lastHandle()->closed());
        EXPECT_FALSE(channel->IsOpen());
    }
}

// A refused write both fails the transaction and closes the channel.
TEST_F(Channel, RefusedWriteIsWriteFailure)
{
    Start({kCommandInterface});
    ASSERT_EQ(Send(identity), link_status::kOk);
    hid->lastHandle()->refuseWrites = true;
    EXPECT_EQ(Send(identity), link_status::kWriteFailed);
    EXPECT_FALSE(channel->IsOpen());
}

// In the last case the first matching interface fails to open. The second is never tried, so
// opened lists only the first.
TEST_F(Channel, OpensTheFirstMatchInEnumerationOrder)
{
    struct Case {
        const char* name;
        std::vector<FakeInterface> interfaces;
        std::vector<std::string> opened;
        LinkStatus result;
    };
    const Case cases[] = {
        {"only the second has &col03",
         {{"/dev/hidraw0&col01", kFrame}, {"/dev/hidraw0&col03", kFrame}},
         {"/dev/hidraw0&col03"}, link_status::kOk},
        {"two matches", {{"/dev/hidraw1&col03", kFrame}, {"/dev/hidraw2&col03", kFrame}},
         {"/dev/hidraw1&col03"}, link_status::kOk},
        {"other vendor", {{"/dev/hidraw0&col03", {0x046D, 0x0002, 1}}}, {}, link_status::kNoDevice},
        {"path filter is case-sensitive", {{"/dev/hidraw0&COL03", kFrame}}, {}, link_status::kNoDevice},
        {"a failed open ends the scan",
         {{"/dev/hidraw1&col03", kFrame, false}, {"/dev/hidraw2&col03", kFrame}},
         {"/dev/hidraw1&col03"}, link_status::kNoDevice},
    };
    for (const auto& c : cases) {
        Start(c.interfaces);
        EXPECT_EQ(Send(identity), c.result) << c.name;
        EXPECT_EQ(hid->opened(), c.opened) << c.name;
    }
}

// A frame that is there but refuses this user is still "no frame" (40), but the channel remembers why
// until its next scan, so that the home page can say what to do.
TEST_F(Channel, RemembersUntilTheNextScanThatTheFrameRefusedAccess)
{
    // These two differ only in the last flag: the first refuses access, the second fails to open
    // for another reason.
    const FakeInterface refusing{"/dev/hidraw0&col03", kFrame, false, true};
    const FakeInterface broken{"/dev/hidraw0&col03", kFrame, false, false};
    Start({refusing});
    EXPECT_EQ(Send(identity), link_status::kNoDevice);
    EXPECT_TRUE(channel->lastScanRefusedAccess());
    hid->SetInterfaces({kCommandInterface});
    // The clock has not moved, so this Send does not scan and the remembered refusal stays.
    EXPECT_EQ(Send(identity), link_status::kNoDevice) << "throttled";
    EXPECT_TRUE(channel->lastScanRefusedAccess()) << "a throttled scan changes nothing";

    const struct {
        const char* machine;
        std::vector<FakeInterface> interfaces;
        LinkStatus result;
    } laterScans[] = {
        {"the frame opens", {kCommandInterface}, link_status::kOk},
        {"no frame", {}, link_status::kNoDevice},
        {"the frame fails to open for another reason", {broken}, link_status::kNoDevice},
    };
    // Each case starts from a refusal and then advances 4 s, past the 3 s throttle, so the next
    // Send really scans. Whatever that scan finds, it clears the flag.
    for (const auto& c : laterScans) {
        Start({refusing});
        ASSERT_EQ(Send(identity), link_status::kNoDevice);
        hid->SetInterfaces(c.interfaces);
        Advance(4s);
        EXPECT_EQ(Send(identity), c.result) << c.machine;
        EXPECT_FALSE(channel->lastScanRefusedAccess()) << c.machine;
    }
}

// Looking for an interface opens nothing and leaves the filter and the rescan throttle alone: the next
// normal scan is as due as it was before.
TEST_F(Channel, LookingForAnInterfaceOpensNothingAndLeavesTheScanAsItWas)
{
    // The only interface here has no "&col03" and other attributes, so the normal send finds
    // nothing; that scan starts the throttle.
    Start({{"/dev/hidraw2", {0x1101, 0xFFFF, 0x1606}}});
    ASSERT_EQ(Send(identity), link_status::kNoDevice);  // the scan the throttle counts from
    Advance(2s);

    EXPECT_TRUE(channel->InterfacePresent(BootloaderFilter()));
    EXPECT_FALSE(channel->InterfacePresent(NormalFirmwareFilter()));

    EXPECT_TRUE(hid->opened().empty());
    EXPECT_EQ(channel->filter(), NormalFirmwareFilter());
    hid->SetInterfaces({kCommandInterface});  // back as its normal firmware
    // That is 2 s plus 1001 ms, which is 3001 ms after the last scan and just past the 3000 ms
    // window. If InterfacePresent had restarted the throttle, this Send would not scan and would
    // fail.
    Advance(1001ms);
    EXPECT_EQ(Send(identity), link_status::kOk) << "scanned 3 s after the last scan";
}

// ApplyFilter clears the path and version a scan filled in, while the open handle survives.
TEST_F(Channel, ApplyingAFilterResetsItsResultsButKeepsTheHandle)
{
    Start({kCommandInterface});
    ASSERT_EQ(Send(identity), link_status::kOk);
    channel->ApplyFilter(NormalFirmwareFilter());
    EXPECT_EQ(channel->filter().devicePath, "");
    EXPECT_EQ(channel->filter().versionNumber, 0);
    EXPECT_TRUE(channel->IsOpen());
}

TEST_F(Channel, SuspensionRefusesAtOnceWithoutTouchingTheMutexOrHandle)
{
    Start({kCommandInterface});
    ASSERT_EQ(Send(identity), link_status::kOk);
    // A transaction that holds the mutex: the frame answers it only much later.
    std::promise<void> release;
    // The responder blocks until release is set, so the transaction started below holds the mutex
    // meanwhile.
    hid->lastHandle()->responder = [gate = release.get_future().share()](const Report& r, FakeHandle& h) {
        gate.wait();
        EchoReply(r, h);
    };
    auto busy = std::async(std::launch::async, [&] { return Send(identity, nullptr, 5000); });
    // The first Send made write 1, so write 2 means the busy transaction has been written and is
    // now waiting.
    ASSERT_TRUE(Eventually([&] { return hid->lastHandle()->writes == 2; }));

    // The 10 ms timeout bounds the wait for the held mutex, which ends in kBusy. Once suspended,
    // kSuspended comes back without waiting for the mutex.
    EXPECT_EQ(Send(identity, nullptr, 10), link_status::kBusy) << "the mutex is held";
    processes->running = true;
    ASSERT_TRUE(Eventually([&] { return channel->accessSuspended(); }));
    EXPECT_EQ(Send(identity, nullptr, 10), link_status::kSuspended) << "refused before the mutex";

    release.set_value();
    EXPECT_EQ(busy.get(), link_status::kOk) << "a transaction already running completes";
    EXPECT_TRUE(channel->IsOpen());

    processes->running = false;
    ASSERT_TRUE(Eventually([&] { return !channel->accessSuspended(); }));
    EXPECT_EQ(Send(identity), link_status::kOk);
    // When the process stops, access resumes on the old handle and the scan count stays at 1.
    EXPECT_EQ(hid->scans, 1) << "access resumes on the handle that stayed open";
}

// The channel is given kWatchedProgram as its own name, so the watched process being reported as
// running is not a reason to suspend.
TEST_F(Channel, ProgramNamedLikeTheWatchedOneNeverSuspendsItself)
{
    Start({kCommandInterface}, NormalFirmwareFilter(), kWatchedProgram);
    processes->running = true;
    std::this_thread::sleep_for(30ms);  // several watcher cycles
    EXPECT_FALSE(channel->accessSuspended());
    EXPECT_EQ(Send(identity), link_status::kOk);
}

TEST_F(Channel, KeepsTheMatchedReplyWhenLaterReportsArrive)
{
    Start({kCommandInterface});
    // After the echo, a second matching report with 0xEE in byte 10 is pushed. The transaction
    // keeps the first, with byte 10 at 0, and response() later shows the second.
    hid->responder = [](const Report& request, FakeHandle& handle) {
        EchoReply(request, handle);
        Report later = Request(kNormalHeader, request[1], static_cast<std::uint8_t>(request[2] + 0x80));
        later[10] = 0xEE;  // a second answer right behind the first
        handle.Push(later);
    };
    Report reply{};
    ASSERT_EQ(Send(identity, &reply), link_status::kOk);
    EXPECT_EQ(reply[10], 0);
    ASSERT_TRUE(Eventually([&] { return channel->response()[10] == 0xEE; }));
}

// A frame late with its answers: a reply that comes after its request timed out belongs to that request,
// oldest first, never to the retry. Write n's reply carries n in byte 10.
TEST_F(Channel, AReplyOwedToATimedOutRequestIsNeverTheRetrysAnswer)
{
    // The frame stays silent until the retry is written, then pushes the listed writes' replies,
    // oldest first. Write 1 is owed first, so in the first and third cases the one reply that
    // arrives is counted as write 1's and the retry gets nothing. In the second case write 2's
    // reply follows and becomes the answer.
    struct Case {
        const char* name;
        std::vector<int> answeredAtTheRetry;  // the writes whose replies arrive once the retry is written
        LinkStatus result;
        int answer;
    };
    const Case cases[] = {
        {"only the first attempt's, late", {1}, link_status::kNoReply, 0},
        {"the first attempt's late, then the retry's", {1, 2}, link_status::kOk, 2},
        {"the first attempt's never: the retry's pays for it", {2}, link_status::kNoReply, 0},
    };
    for (const Case& c : cases) {
        Start({kCommandInterface});
        hid->responder = [&c](const Report& request, FakeHandle& handle) {
            // When the first write is made, writes is 1, so nothing is pushed for it.
            if (handle.writes < 2)
                return;
            for (const int write : c.answeredAtTheRetry) {
                Report reply = Request(kNormalHeader, request[1], static_cast<std::uint8_t>(request[2] + 0x80));
                reply[10] = static_cast<std::uint8_t>(write);
                handle.Push(reply);
            }
        };
        Report reply{};
        EXPECT_EQ(Send(identity, &reply, 50), c.result) << c.name;
        EXPECT_EQ(reply[10], c.answer) << c.name;
    }
}

// What is owed is owed on the interface it was written to: once a failed transaction has closed it, the
// next one takes the first reply that arrives, and the late replies of a frame that answers once more,
// promptly, are not waited for.
TEST_F(Channel, ClosingTheInterfaceForgetsWhatItOwed)
{
    // The failed first Send closes the handle, and the 4 s advance gets past the throttle so the
    // next Send reopens. One write on the new handle shows the echo was taken at once, with no
    // owed replies waited for.
    Start({kCommandInterface});
    hid->responder = nullptr;
    ASSERT_EQ(Send(identity, nullptr, 20), link_status::kNoReply);
    hid->responder = EchoReply;
    Advance(4s);
    EXPECT_EQ(Send(identity), link_status::kOk);
    EXPECT_EQ(hid->lastHandle()->writes, 1);
}

// A reply that repeats its request's parameters answers only the request that has them: a late or
// repeated reply to an earlier request of the same command is passed over.
TEST_F(Channel, AReplyThatRepeatsItsParametersAnswersOnlyTheRequestWithThem)
{
    // The chunks differ only in byte 6 (0 or 55). Each reply copies its request, so only a reply
    // built from chunk(55) repeats the parameters of the request sent.
    constexpr ReplyEcho kEcho{5, 3};
    const auto chunk = [](std::uint8_t first) {
        Report r = Request(kNormalHeader, 0xA5, 0x01);
        r[6] = first;
        return r;
    };
    const auto reply = [](const Report& request, std::uint8_t mark) {
        Report r = request;
        r[2] = 0x81;
        r[10] = mark;
        return r;
    };
    struct Case {
        const char* name;
        std::vector<Report> arriving;
        LinkStatus result;
        int answer;
    };
    // The third case has header 0xFD and sub-command 0xE1. It is accepted as the answer, and its
    // byte 10 is 0.
    const Case cases[] = {
        {"an earlier chunk's, then its own", {reply(chunk(0), 1), reply(chunk(55), 2)}, link_status::kOk, 2},
        {"only an earlier chunk's", {reply(chunk(0), 1)}, link_status::kNoReply, 0},
        {"a status reply, whatever else it holds", {Report{0xFD, 0x00, 0xE1, 0, 0, 0xA5, 0x01}}, link_status::kOk, 0},
    };
    for (const Case& c : cases) {
        Start({kCommandInterface});
        hid->responder = [&c](const Report&, FakeHandle& handle) {
            for (const Report& report : c.arriving)
                handle.Push(report);
        };
        Report received{};
        EXPECT_EQ(channel->Transact(50, chunk(55), received, kEcho), c.result) << c.name;
        EXPECT_EQ(received[10], c.answer) << c.name;
    }
}

// Three reports arrive: one 63 bytes long, one with header 0, and one with sub-command 0x81 where
// identity's reply carries 0x80. None ends the wait, but the last is stored in response().
TEST_F(Channel, DropsShortForeignAndUnmatchedReports)
{
    Start({kCommandInterface});
    hid->responder = [](const Report& request, FakeHandle& handle) {
        Report reply = Request(kNormalHeader, request[1], static_cast<std::uint8_t>(request[2] + 0x80));
        handle.Push(std::vector<std::uint8_t>(reply.begin(), reply.begin() + 63));  // short
        Report foreign = reply;
        foreign[0] = 0x00;
        handle.Push(foreign);
        handle.Push(Request(kNormalHeader, request[1], 0x81));  // stored, wakes nobody
    };
    EXPECT_EQ(Send(identity, nullptr, 30), link_status::kNoReply);
    EXPECT_EQ(channel->response()[2], 0x81);
}

TEST_F(Channel, DispatchesEventReportsToTheirCallbacksOnly)
{
    // These are statics so that the capture-free callbacks below can write to them.
    static std::array<int, 6> slots;
    static std::atomic<int> trayCalls;
    static int point0[4];
    static std::uint32_t point1[2];
    trayCalls = 0;
    Start({kCommandInterface});

    // Without a callback the pen-tray report is dropped, never taken as the reply to an 0xAC request.
    hid->responder = [](const Report&, FakeHandle& handle) {
        Report tray = Request(kNormalHeader, 0xAC, 0);
        tray[5] = 1;
        handle.Push(tray);
    };
    // Without a callback, the tray report on an 0xAC request is dropped, so the request times out
    // after 20 ms.
    EXPECT_EQ(Send(Request(kNormalHeader, 0xAC, 0), nullptr, 20), link_status::kNoReply);

    channel->penTrayCallback = [](int a, int b, int c, int d, int e, int f) {
        slots = {a, b, c, d, e, f};
        ++trayCalls;
    };
    channel->pointCallback0 = [](int v5, int v6, const TouchPoint& p) {
        point0[0] = v5, point0[1] = v6, point0[2] = p.x, point0[3] = p.y;
    };
    channel->pointCallback1 = [](int v5, std::uint32_t packed) { point1[0] = static_cast<std::uint32_t>(v5), point1[1] = packed; };

    Report tray = Request(kNormalHeader, 0xAC, 0);
    tray[5] = 1, tray[7] = 1, tray[10] = 1;
    channel->DispatchReport(tray);
    EXPECT_EQ(trayCalls, 1);
    // Each slot is its byte plus one for bytes 5 to 10. Bytes 1,0,1,0,0,1 give 2,1,2,1,1,2.
    EXPECT_EQ(slots, (std::array<int, 6>{2, 1, 2, 1, 1, 2}));

    Report p0 = Request(kNormalHeader, 0xAB, 2);
    p0[5] = 7, p0[6] = 8, p0[16] = 0x20, p0[18] = 0x40;
    channel->DispatchReport(p0);
    EXPECT_EQ((std::vector<int>(point0, point0 + 4)), (std::vector<int>{7, 8, 2, 3}));

    Report p1 = Request(kBootloaderHeader, 0xAB, 2);
    p1[4] = 1, p1[5] = 9, p1[6] = 0x20, p1[8] = 0x40;
    channel->DispatchReport(p1);
    EXPECT_EQ(point1[0], 9u);
    // The packed value holds x in the low 16 bits and y above them: 2 | (3 << 16).
    EXPECT_EQ(point1[1], 2u | (3u << 16));

    Report foreign = tray;
    foreign[0] = 0;
    // With header 0 the report goes to no callback, so trayCalls stays at 1.
    channel->DispatchReport(foreign);
    EXPECT_EQ(trayCalls, 1);
}

// The frame stays silent and the wait may last 5000 ms. CloseDeviceHandle ends it early with
// kNoReply. The bootloader filter scans on every send, so the next send reopens without advancing
// the clock.
TEST_F(Channel, ClosingWakesAWaitingTransactionAndTheReaderRecovers)
{
    Start({{"/dev/hidraw0", {0x1101, 0xFFFF, 0x1606}}}, BootloaderFilter());
    hid->responder = nullptr;
    auto waiting = std::async(std::launch::async, [&] { return Send(Request(kBootloaderHeader, 0xA0), nullptr, 5000); });
    ASSERT_TRUE(Eventually([&] { return !hid->opened().empty(); }));
    const auto handle = hid->lastHandle();
    ASSERT_TRUE(handle);
    ASSERT_TRUE(Eventually([&] { return handle->writes == 1; }));
    channel->CloseDeviceHandle();
    EXPECT_EQ(waiting.get(), link_status::kNoReply) << "woken by the close, and that is no reply";

    hid->responder = EchoReply;
    EXPECT_EQ(Send(Request(kBootloaderHeader, 0xA0)), link_status::kOk) << "reopened and read again";
}

TEST_F(Channel, ReaderWaitsOutAFailedDeviceUntilItIsClosed)
{
    Start({kCommandInterface});
    ASSERT_EQ(Send(identity), link_status::kOk);
    auto first = hid->lastHandle();
    // After Fail the transaction times out at 20 ms and the handle is closed. The 4 s advance
    // passes the throttle, and the next Send works on a new handle.
    first->Fail();  // e.g. unplugged: reads fail at once
    first->responder = nullptr;
    EXPECT_EQ(Send(identity, nullptr, 20), link_status::kNoReply);
    EXPECT_TRUE(first->closed());
    Advance(4s);
    EXPECT_EQ(Send(identity), link_status::kOk);
    EXPECT_NE(hid->lastHandle(), first);
}

}  // namespace
}  // namespace zorvane
