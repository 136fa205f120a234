/*
 * Tests ReadScanSeries against a scripted frame, and then against the simulated frame. In the
 * scripted runs, each chunk request gets a reply that echoes the selector and first index and
 * fills in each receiver's own index as its value. These runs fix how a count is split into chunks
 * of at most 55, what a short, oversized, repeated, status or missing reply leaves in the series,
 * and that the count is read again before each chunk. The simulated-frame runs check the values
 * per selector, a count larger than the frame, and the empty read outside scan mode.
 */
#include "LinkFixtures.h"
#include "protocol/ScanSeriesRead.h"
#include "protocol/SendCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>

namespace zorvane {
namespace {

using testing::ReplyTo;
using Chunk = std::pair<int, int>;  // first index, length

// Values from `from` up to, not including, `to`. Iota(0, 0) is empty.
ScanSeries Iota(int from, int to)
{
    ScanSeries values(static_cast<std::size_t>(to - from));
    std::iota(values.begin(), values.end(), from);
    return values;
}

// A frame whose receiver i reads i, repeating each chunk's selector and first index as the frame does;
// `answer` may reshape the reply to each chunk request.
class ScanSeriesWire : public testing::ScriptedLink {
protected:
    void SetUp() override
    {
        ScriptedLink::SetUp();
        // Byte 5 of a request holds the selector, bytes 6–7 the first index and bytes 8–9 the
        // length, both low byte first. Values go from reply byte 9 up to byte 63, so at most 55
        // fit. A request with first 55 and length 55 gets the values 55–109.
        script = [this](const Report& request) -> std::optional<Report> {
            Report reply = ReplyTo(request);
            std::copy_n(request.begin() + 5, 3, reply.begin() + 5);
            const int first = request[6] | request[7] << 8;
            const int length = request[8] | request[9] << 8;
            reply[8] = static_cast<std::uint8_t>(length);
            for (int i = 0; i < length && 9 + i < 64; ++i)
                reply[static_cast<std::size_t>(9 + i)] = static_cast<std::uint8_t>(first + i);
            // The request being answered is already in Requests(), so the first chunk gets index
            // 0.
            return answer(static_cast<int>(Requests().size()) - 1, reply);
        };
    }

    // The first index and length of each request, decoded as the script decodes them.
    std::vector<Chunk> Chunks() const
    {
        std::vector<Chunk> chunks;
        for (const Report& request : Requests())
            chunks.emplace_back(request[6] | request[7] << 8, request[8] | request[9] << 8);
        return chunks;
    }

    // Gets the index of the chunk request and the reply a whole chunk would get.
    std::function<std::optional<Report>(int, Report)> answer = [](int, Report reply) { return reply; };
};

// Example: a count of 111 gives chunks at 0, 55 and 110, the last one 1 long. A count of 0 or
// below sends no request.
TEST_F(ScanSeriesWire, CountIsReadInChunksOf55)
{
    struct Case {
        std::int32_t count;
        std::vector<Chunk> chunks;
    };
    const Case cases[] = {
        {-3, {}},
        {0, {}},
        {1, {{0, 1}}},
        {55, {{0, 55}}},
        {56, {{0, 55}, {55, 1}}},
        {110, {{0, 55}, {55, 55}}},
        {111, {{0, 55}, {55, 55}, {110, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ClearRequests();
        // The series starts with a value in it, to show the read replaces its contents, even with
        // nothing sent.
        ScanSeries series{99};

        EXPECT_EQ(ReadScanSeries(GetDeviceProtocol(), 9, series, c.count), link_status::kOk);

        EXPECT_EQ(Chunks(), c.chunks);
        EXPECT_EQ(series, Iota(0, std::max(c.count, 0)));
        for (const Report& request : Requests())
            EXPECT_EQ(testing::Bytes(request, 0, 6), (std::vector<int>{0xFD, 0xA5, 0x01, 0, 0, 9}));
    }
}

TEST_F(ScanSeriesWire, ShortChunkLeavesLaterChunksInPlace)
{
    // The first reply claims only 40 values.
    answer = [](int chunk, Report reply) {
        if (chunk == 0)
            reply[8] = 40;
        return reply;
    };
    ScanSeries series;

    EXPECT_EQ(ReadScanSeries(GetDeviceProtocol(), 0, series, 110), link_status::kOk);

    // A short chunk is not asked again: the next chunk still starts at 55.
    EXPECT_EQ(Chunks(), (std::vector<Chunk>{{0, 55}, {55, 55}}));
    ScanSeries expected = Iota(0, 40);
    const ScanSeries rest = Iota(55, 110);
    expected.insert(expected.end(), rest.begin(), rest.end());
    // Indices 40–54 are never filled. The values from the second chunk follow directly after the
    // first 40, in their own order.
    EXPECT_EQ(series, expected);
}

TEST_F(ScanSeriesWire, ValueCountBeyondTheReportTakesOnlyWhatItHolds)
{
    // Every reply claims 200 values, far more than the report can hold.
    answer = [](int, Report reply) {
        reply[8] = 200;
        return reply;
    };
    ScanSeries series;

    EXPECT_EQ(ReadScanSeries(GetDeviceProtocol(), 0, series, 55), link_status::kOk);

    // The series stops at 55 values, not 200.
    EXPECT_EQ(series, Iota(0, 55));
}

TEST_F(ScanSeriesWire, EarlyEndKeepsWhatArrived)
{
    struct Case {
        const char* name;
        int endingChunk;
        std::optional<std::uint8_t> replyCode;  // nothing: no reply at all
        LinkStatus status;
        ScanSeries series;
    };
    // A status reply or a reply coded 2 ends the read successfully. A missing reply ends it with
    // kNoReply. Each of them keeps the chunks that came before.
    const Case cases[] = {
        {"first reply a status 0x80", 0, 0x80, link_status::kOk, {}},
        {"second reply a status 0x80", 1, 0x80, link_status::kOk, Iota(0, 55)},
        {"second reply coded 2", 1, 2, link_status::kOk, Iota(0, 55)},
        {"second chunk unanswered", 1, std::nullopt, link_status::kNoReply, Iota(0, 55)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRequests();
        answer = [&c](int chunk, Report reply) -> std::optional<Report> {
            if (chunk < c.endingChunk)
                return reply;
            if (!c.replyCode)
                return std::nullopt;
            reply[2] = *c.replyCode;
            if (reply[2] != 2)  // 0x80 answers this request only in the status-reply form
                reply[5] = 0xA5, reply[6] = 0x01;
            return reply;
        };
        ScanSeries series;

        EXPECT_EQ(ReadScanSeries(GetDeviceProtocol(), 0, series, 165), c.status);

        EXPECT_EQ(series, c.series);
        // The ending chunk is the last request: its first index is 55 times the chunk's index.
        EXPECT_EQ(Chunks().back().first, 55 * c.endingChunk) << "nothing is asked after the end";
    }
}

// The count is passed as a variable that the answer changes during the first chunk, and the read
// follows the new value.
TEST_F(ScanSeriesWire, CountIsReadAgainBeforeEveryChunk)
{
    struct Case {
        std::int32_t before;
        std::int32_t after;  // set while the first chunk is on its way
        std::vector<Chunk> chunks;
    };
    // Examples: 165 falling to 60 after the first chunk gives 0/55 then 55/5. Falling to 40 stops
    // after the first chunk. Rising from 50 to 120 gives 0/50, 50/55, 105/15.
    const Case cases[] = {
        {165, 60, {{0, 55}, {55, 5}}},
        {165, 40, {{0, 55}}},
        {50, 120, {{0, 50}, {50, 55}, {105, 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ClearRequests();
        std::int32_t count = c.before;
        answer = [&](int chunk, Report reply) {
            if (chunk == 0)
                count = c.after;
            return reply;
        };
        ScanSeries series;

        EXPECT_EQ(ReadScanSeries(GetDeviceProtocol(), 0, series, count), link_status::kOk);

        EXPECT_EQ(Chunks(), c.chunks);
    }
}

// The frame sends each chunk's reply a second time, just before it answers the next chunk: the copy is
// passed over, so the series does not shift.
TEST_F(ScanSeriesWire, AChunksRepeatedReplyIsNotTakenForTheNextChunk)
{
    std::optional<Report> previous;
    // Each reply, except the first, is preceded by a second copy of the previous reply.
    hid->responder = [this, &previous](const Report& request, testing::FakeHandle& handle) {
        if (previous)
            handle.Push(*previous);
        previous = script(request);
        handle.Push(*previous);
    };
    ScanSeries series;

    EXPECT_EQ(ReadScanSeries(GetDeviceProtocol(), 0, series, 165), link_status::kOk);

    EXPECT_EQ(series, Iota(0, 165));
}

class ScanSeriesOnSimulatedFrame : public testing::SimulatedLink {
protected:
    // As the chart worker does before its first read: the frame serves series only in scan mode.
    void SwitchScanModeOn()
    {
        ASSERT_EQ(SendCommand(GetDeviceProtocol(), commands::SetTouchMode(touch_mode::kScanOn)), link_status::kOk);
    }

    // Counts the requests received so far whose bytes 1 and 2 match a chunk request's.
    std::size_t ChunkRequests() const
    {
        const Report chunk = commands::ReadSignalChunk(0, 0, 0).request;
        const auto requests = backend->ReceivedRequests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](const Report& request) {
            return request[1] == chunk[1] && request[2] == chunk[2];
        }));
    }
};

TEST_F(ScanSeriesOnSimulatedFrame, EverySelectorReadsOneValuePerReceiver)
{
    SwitchScanModeOn();
    const FrameState state = State();
    // Selector % 2 chooses the axis (1 is y), and selector % 6 / 2 chooses the threshold (1 is
    // straight). Selector 3, for example, reads y against the straight threshold. Selectors 6–17
    // are checked only for their length.
    for (std::uint8_t selector = 0; selector < 18; ++selector) {
        SCOPED_TRACE(static_cast<int>(selector));
        const int axis = selector % 2;
        const int direction = selector % 6 / 2;
        const std::int32_t count = axis ? state.layout.yReceivers : state.layout.xReceivers;
        const int threshold = direction == 1 ? state.layout.straightThreshold : state.layout.obliqueThreshold;
        const std::vector<int>& weak = axis ? state.signal.yWeakReceivers : state.signal.xWeakReceivers;
        ScanSeries series;

        ASSERT_EQ(ReadScanSeries(GetDeviceProtocol(), selector, series, count), link_status::kOk);

        ASSERT_EQ(series.size(), static_cast<std::size_t>(count));
        if (selector >= 6)
            continue;
        // Values: healthy receivers clear twice the threshold, the weak ones do not, the unpaired read 2.
        std::vector<int> below;
        for (int i = 0; i < count; ++i) {
            if (series[static_cast<std::size_t>(i)] != 2 && series[static_cast<std::size_t>(i)] < 2 * threshold)
                below.push_back(i);
        }
        EXPECT_EQ(below, weak);
    }
}

TEST_F(ScanSeriesOnSimulatedFrame, CountBeyondTheFrameGivesTheReceiversItHas)
{
    SwitchScanModeOn();
    ScanSeries series;
    // Selector 3 is on the y axis, so 200 is cut to the frame's y receivers.
    EXPECT_EQ(ReadScanSeries(GetDeviceProtocol(), 3, series, 200), link_status::kOk);
    EXPECT_EQ(series.size(), static_cast<std::size_t>(State().layout.yReceivers));
}

// Out of scan mode the frame answers the first chunk at once with a reply that ends the read: an
// empty series and no failure, so the chart shows nothing rather than a broken link.
TEST_F(ScanSeriesOnSimulatedFrame, OutOfScanModeTheReadEndsAtOnceEmptyAndWithoutAFailure)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> modes;  // sent before the read
    };
    const Case cases[] = {
        {"never switched on", {}},
        {"switched on and off again", {touch_mode::kScanOn, touch_mode::kScanOff}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::uint8_t mode : c.modes)
            ASSERT_EQ(SendCommand(GetDeviceProtocol(), commands::SetTouchMode(mode)), link_status::kOk);
        const std::size_t chunksBefore = ChunkRequests();
        // Values already in the series, so the check below shows the read empties it.
        ScanSeries series{1, 2, 3};

        EXPECT_EQ(ReadScanSeries(GetDeviceProtocol(), 2, series, State().layout.xReceivers), link_status::kOk);

        EXPECT_TRUE(series.empty());
        EXPECT_EQ(ChunkRequests() - chunksBefore, 1u) << "answered, neither retried nor read on";
        // The link stays open after the ended read.
        EXPECT_TRUE(GetDeviceChannel().IsOpen());
    }
}

}  // namespace
}  // namespace zorvane
