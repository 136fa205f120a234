/*
 * Plays a recording back as a HID frame. The backend and every handle it opens share one
 * ReplayState, which holds the recording and the replay cursor. Scans, attribute queries and opens
 * are answered from the stretch of lines between two requests. A write that matches a recorded
 * request moves the stretch past that request. Schedule then queues the stretch's replies and read
 * failures on the handles, by their due times, and queues its notices for a thread running
 * DeliverNotices. A divergence kills every handle and drops everything queued, so that afterwards
 * the frame looks gone.
 */
#include "recording/ReplayHidBackend.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace zorvane::recording {
namespace {

using Clock = std::chrono::steady_clock;

// What a replayed handle hands out: a report, or the failure of a read.
struct Input {
    std::vector<std::uint8_t> bytes;
    // When set, error is the recorded error code, and the handle fails this read and every read
    // after it.
    bool failed = false;
    int error = 0;
    // Read hands the input out only once the clock reaches this time.
    Clock::time_point due;
};

class ReplayHidHandle;

}  // namespace

// Shared by the backend, its notice thread and every opened handle, each holding a shared_ptr, so
// it lives until the last of them goes.
struct ReplayState {
    ReplayState(Recording played, ReplayOptions chosen);

    std::vector<std::string> Scan();
    std::optional<HidAttributes> Attributes(const std::string& path);
    OpenResult Open(const std::string& path, const std::shared_ptr<ReplayState>& self);
    std::optional<std::vector<std::uint8_t>> Descriptor(const std::string& path) const;
    bool Write(const std::shared_ptr<ReplayHidHandle>& handle, const Report& report, std::chrono::milliseconds timeout);
    std::optional<std::string> Unfinished() const;
    void DeliverNotices(std::stop_token stop);

    const ReplayOptions options;
    const Recording recording;
    const std::vector<std::size_t> writes;  // the lines of the requests, in their order
    const Clock::time_point start = Clock::now();

    mutable std::mutex lock;
    std::size_t nextWrite = 0;              // strict: the request expected next
    std::vector<bool> used;                 // per line: a scan, attributes or open served; a request played
    std::size_t stretchBegin = 0;           // the lines after the last request played ...
    std::size_t stretchEnd = 0;             // ... up to the next recorded request
    // Weak pointers, so a handle the program dropped is not kept alive; DeliverTo falls back to
    // `waiting` when the pointer has expired.
    std::map<std::int64_t, std::weak_ptr<ReplayHidHandle>> handles;  // by recorded handle number
    std::map<std::int64_t, std::vector<Input>> waiting;               // for handles not opened yet
    std::optional<std::string> divergence;
    // Loose mode only: the requests that matched no unused recorded request.
    std::size_t unanswered = 0;
    std::function<void(const std::string&)> divergenceHandler;

    std::mutex noticeLock;  // after `lock` when both are held
    std::condition_variable_any noticesChanged;
    std::deque<std::pair<Clock::time_point, DeviceNotice>> notices;  // guarded by noticeLock

    std::mutex handlerLock;  // held while the handler runs, so a replaced handler is never called again
    DeviceNoticeSource::Handler noticeHandler;

private:
    // The first unused line of `kind` (and `path`, when given) in the current stretch, else the last
    // one recorded before the stretch ends. `lock` held.
    const RecordedEvent* Serve(EventKind kind, const std::string* path);
    // Schedules what the lines [from, to) hold for the program: reads, failed reads, notices, each at
    // its recorded time after `anchorTime`, counted from `anchor`. `lock` held.
    void Schedule(std::size_t from, std::size_t to, std::int64_t anchorTime, Clock::time_point anchor);
    void DeliverTo(std::int64_t recordedHandle, Input input);  // `lock` held
    void Bind(std::int64_t recordedHandle, const std::shared_ptr<ReplayHidHandle>& handle);  // `lock` held
    std::size_t NextRequestAfter(std::size_t line) const;
    std::string Diverge(std::string message);  // `lock` held; returns the message
    std::string DifferMessage(std::size_t request, const std::vector<std::uint8_t>& received) const;
    std::string EndMessage(const std::vector<std::uint8_t>& received) const;
    Clock::time_point Due(Clock::time_point anchor, std::int64_t sinceAnchor) const;
};

namespace {

// One opened handle. Deliver queues inputs by due time, Read hands them out once due, and Write
// passes through the shared state to be matched against the recording.
class ReplayHidHandle final : public HidHandle, public std::enable_shared_from_this<ReplayHidHandle> {
public:
    explicit ReplayHidHandle(std::shared_ptr<ReplayState> state) : state_(std::move(state)) {}

    bool Write(const Report& report, std::chrono::milliseconds timeout) override
    {
        if (closed())
            return false;
        return state_->Write(shared_from_this(), report, timeout);
    }

    ReadResult Read(Report& into, std::optional<std::chrono::milliseconds> timeout) override
    {
        // The deadline is fixed once, so the waits in the loop cannot stretch the caller's
        // timeout.
        const std::optional<Clock::time_point> deadline =
            timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
        std::unique_lock guard(lock_);
        for (;;) {
            // Closing is checked before death, so a closed handle reports Woken even after the
            // replay killed it.
            if (closed_)
                return {ReadOutcome::Woken, 0};
            if (dead_)
                return {ReadOutcome::Failed, 0, deadError_};
            const Clock::time_point now = Clock::now();
            if (!queue_.empty() && queue_.front().due <= now) {
                Input input = std::move(queue_.front());
                queue_.pop_front();
                // Sticky: dead_ makes every later read fail with this same error, as a frame that
                // has gone would.
                if (input.failed) {
                    dead_ = true;
                    deadError_ = input.error;
                    return {ReadOutcome::Failed, 0, input.error};
                }
                // Zero-filled first, so a recorded report shorter than the buffer leaves nothing
                // of an earlier read; the size returned is the recorded length.
                into.fill(0);
                std::copy(input.bytes.begin(), input.bytes.end(), into.begin());
                return {ReadOutcome::Data, input.bytes.size()};
            }
            if (deadline && now >= *deadline)
                return {ReadOutcome::TimedOut, 0};
            // Sleeps until the deadline or the head's due time, whichever comes first. For
            // example, with a deadline in 50 ms and the head due in 20 ms, it wakes at 20 ms and
            // returns the head. With neither, it sleeps until Deliver, Close or Kill notifies.
            std::optional<Clock::time_point> wake = deadline;
            if (!queue_.empty())
                wake = deadline ? std::min(*deadline, queue_.front().due) : queue_.front().due;
            if (wake)
                changed_.wait_until(guard, *wake);
            else
                changed_.wait(guard);
        }
    }

    void Close() override
    {
        {
            std::lock_guard guard(lock_);
            closed_ = true;
        }
        changed_.notify_all();
    }

    void AwaitClose() override
    {
        std::unique_lock guard(lock_);
        // Kill does not end this wait; only Close does.
        changed_.wait(guard, [this] { return closed_; });
    }

    void Deliver(Input input)
    {
        {
            std::lock_guard guard(lock_);
            // Goes after every input due at the same time or earlier: with queued due times 10,
            // 20, 20 and 30, an input due at 20 lands before the 30.
            const auto later = std::upper_bound(queue_.begin(), queue_.end(), input.due,
                                                [](Clock::time_point due, const Input& each) { return due < each.due; });
            queue_.insert(later, std::move(input));
        }
        changed_.notify_all();
    }

    // The replay ended: the frame is gone.
    void Kill()
    {
        {
            std::lock_guard guard(lock_);
            // deadError_ is left as it is, so reads fail with 0 unless a recorded failed read has
            // already set it.
            dead_ = true;
        }
        changed_.notify_all();
    }

private:
    bool closed() const
    {
        std::lock_guard guard(lock_);
        return closed_;
    }

    const std::shared_ptr<ReplayState> state_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Input> queue_;  // by due time; equal times keep their order
    bool closed_ = false;
    bool dead_ = false;
    int deadError_ = 0;
};

// The indexes of the Write lines, in ascending order, which the binary search in NextRequestAfter
// relies on.
std::vector<std::size_t> RequestLines(const Recording& recording)
{
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < recording.lines.size(); ++i)
        if (recording.lines[i].event.kind == EventKind::Write)
            lines.push_back(i);
    return lines;
}

}  // namespace

// Trailing zeros are counted rather than shown: 01 00 02 followed by three zeros gives "01 00 02
// (then 3 zero bytes)". Four zeros alone give "(then 4 zero bytes)", and an empty report gives an
// empty string.
std::string DescribeBytes(const std::vector<std::uint8_t>& bytes)
{
    std::size_t shown = bytes.size();
    while (shown > 0 && bytes[shown - 1] == 0)
        --shown;
    std::string text;
    for (std::size_t i = 0; i < shown; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += (i ? " " : "") + std::string(pair);
    }
    if (const std::size_t zeros = bytes.size() - shown; zeros > 0)
        text += (shown ? " " : "") + std::string("(then ") + std::to_string(zeros) + " zero bytes)";
    return text;
}

ReplayState::ReplayState(Recording played, ReplayOptions chosen)
    : options(chosen)
    , recording(std::move(played))
    , writes(RequestLines(recording))
    , used(recording.lines.size(), false)
{
    std::lock_guard guard(lock);
    // The first stretch runs from the start up to the first request, or covers the whole recording
    // if there is none. Its contents are timed from construction, with recorded times counted from
    // 0.
    stretchEnd = writes.empty() ? recording.lines.size() : writes.front();
    Schedule(0, stretchEnd, 0, start);
}

Clock::time_point ReplayState::Due(Clock::time_point anchor, std::int64_t sinceAnchor) const
{
    // A recorded time in microseconds after the anchor: 1500 gives anchor + 1.5 ms. A negative
    // offset, and any offset in fast mode, gives the anchor itself.
    if (options.fast)
        return anchor;
    return anchor + std::chrono::microseconds(std::max<std::int64_t>(sinceAnchor, 0));
}

const RecordedEvent* ReplayState::Serve(EventKind kind, const std::string* path)
{
    const auto matches = [&](std::size_t i) {
        const RecordedEvent& event = recording.lines[i].event;
        return event.kind == kind && (!path || event.path == *path);
    };
    for (std::size_t i = stretchBegin; i < stretchEnd; ++i) {
        if (!used[i] && matches(i)) {
            used[i] = true;
            return &recording.lines[i].event;
        }
    }
    for (std::size_t i = stretchEnd; i-- > 0;)
        if (matches(i))
            return &recording.lines[i].event;
    return nullptr;
}

std::vector<std::string> ReplayState::Scan()
{
    std::lock_guard guard(lock);
    // After a divergence the frame is gone: no interfaces, no attributes, no opens.
    if (divergence)
        return {};
    const RecordedEvent* scan = Serve(EventKind::Scan, nullptr);
    return scan ? scan->interfaces : std::vector<std::string>{};
}

std::optional<HidAttributes> ReplayState::Attributes(const std::string& path)
{
    std::lock_guard guard(lock);
    if (divergence)
        return std::nullopt;
    const RecordedEvent* attributes = Serve(EventKind::Attributes, &path);
    return attributes ? attributes->attributes : std::nullopt;
}

OpenResult ReplayState::Open(const std::string& path, const std::shared_ptr<ReplayState>& self)
{
    std::lock_guard guard(lock);
    if (divergence)
        return {};
    const RecordedEvent* open = Serve(EventKind::Open, &path);
    if (!open)
        return {};
    // A recorded failed open is replayed as its denial flag and error code, with no handle.
    if (!open->opened())
        return {nullptr, open->accessDenied, open->error};
    auto handle = std::make_shared<ReplayHidHandle>(self);
    // Anything already scheduled for this recorded handle number is handed over now.
    Bind(open->handle, handle);
    return {std::move(handle)};
}

std::optional<std::vector<std::uint8_t>> ReplayState::Descriptor(const std::string& path) const
{
    // The latest recorded descriptor for the path, whatever the stretch. No lock is taken because
    // the recording is const, so a descriptor is still answered after a divergence.
    for (auto line = recording.lines.rbegin(); line != recording.lines.rend(); ++line)
        if (line->event.kind == EventKind::Descriptor && line->event.path == path)
            return line->event.bytes;
    return std::nullopt;
}

void ReplayState::Bind(std::int64_t recordedHandle, const std::shared_ptr<ReplayHidHandle>& handle)
{
    // A later open or request with the same recorded number replaces the earlier binding.
    handles[recordedHandle] = handle;
    if (const auto pending = waiting.find(recordedHandle); pending != waiting.end()) {
        for (Input& input : pending->second)
            handle->Deliver(std::move(input));
        waiting.erase(pending);
    }
}

void ReplayState::DeliverTo(std::int64_t recordedHandle, Input input)
{
    if (const auto bound = handles.find(recordedHandle); bound != handles.end()) {
        if (const auto handle = bound->second.lock()) {
            handle->Deliver(std::move(input));
            return;
        }
    }
    // Inputs for a number not yet bound, or whose handle was dropped, wait here until a later
    // Bind.
    waiting[recordedHandle].push_back(std::move(input));
}

void ReplayState::Schedule(std::size_t from, std::size_t to, std::int64_t anchorTime, Clock::time_point anchor)
{
    for (std::size_t i = from; i < to; ++i) {
        const RecordedEvent& event = recording.lines[i].event;
        const Clock::time_point due = Due(anchor, event.time - anchorTime);
        switch (event.kind) {
        case EventKind::Read:
            DeliverTo(event.handle, {event.bytes, false, 0, due});
            break;
        case EventKind::ReadFailed:
            DeliverTo(event.handle, {{}, true, event.error, due});
            break;
        case EventKind::Notice: {
            std::lock_guard guard(noticeLock);
            notices.emplace_back(due, DeviceNotice{event.notice, event.path});
            noticesChanged.notify_all();
            break;
        }
        default:
            break;  // answered when the program asks, or the program's own doing
        }
    }
}

std::size_t ReplayState::NextRequestAfter(std::size_t line) const
{
    const auto next = std::upper_bound(writes.begin(), writes.end(), line);
    return next == writes.end() ? recording.lines.size() : *next;
}

bool ReplayState::Write(const std::shared_ptr<ReplayHidHandle>& handle, const Report& report,
                        std::chrono::milliseconds timeout)
{
    const std::vector<std::uint8_t> received(report.begin(), report.end());
    std::unique_lock guard(lock);
    if (divergence)
        return false;
    std::optional<std::size_t> played;
    // Loose: the first unused recorded request with identical bytes, in recording order, wherever
    // it lies.
    if (options.loose) {
        for (const std::size_t line : writes) {
            if (!used[line] && recording.lines[line].event.bytes == received) {
                played = line;
                break;
            }
        }
        if (!played) {
            ++unanswered;
            return true;  // a frame that does not know the request stays silent
        }
    } else if (nextWrite == writes.size() || recording.lines[writes[nextWrite]].event.bytes != received) {
        std::string message = Diverge(nextWrite == writes.size() ? EndMessage(received)
                                                                  : DifferMessage(nextWrite, received));
        // The handler is copied and called after unlocking, so a handler that calls divergence()
        // or Unfinished() does not block on `lock`.
        auto handler = divergenceHandler;
        guard.unlock();
        if (handler)
            handler(message);
        return false;
    } else {
        played = writes[nextWrite++];
    }
    used[*played] = true;
    const RecordedEvent& request = recording.lines[*played].event;
    // Ties the request's recorded handle number to the handle that wrote it, so the replies
    // recorded for that number reach this handle.
    Bind(request.handle, handle);
    stretchBegin = *played + 1;
    stretchEnd = NextRequestAfter(*played);
    // Replies are timed from the actual write, not from the recorded start.
    const Clock::time_point anchor = Clock::now();
    std::optional<std::int64_t> failedAfter;
    // Only the first WriteFailed line of the same recorded handle within the new stretch counts.
    for (std::size_t i = stretchBegin; i < stretchEnd && !failedAfter; ++i) {
        const RecordedEvent& event = recording.lines[i].event;
        if (event.kind == EventKind::WriteFailed && event.handle == request.handle)
            failedAfter = event.time - request.time;
    }
    Schedule(stretchBegin, stretchEnd, request.time, anchor);
    guard.unlock();
    if (!failedAfter)
        return true;
    // The request still counts as played. The caller waits for the recorded failure delay, but no
    // longer than its own timeout: a failure recorded 800 ms after the request, with a 500 ms
    // timeout, returns false after 500 ms.
    if (!options.fast)
        std::this_thread::sleep_until(std::min(Due(anchor, *failedAfter), anchor + timeout));
    return false;
}

std::string ReplayState::Diverge(std::string message)
{
    // Every handle still alive is killed, queued inputs for unbound numbers are dropped, and
    // pending notices are cleared. noticeLock is taken while `lock` is held, in the declared
    // order.
    divergence = message;
    for (auto& [number, weak] : handles)
        if (const auto handle = weak.lock())
            handle->Kill();
    waiting.clear();
    std::lock_guard guard(noticeLock);
    notices.clear();
    return message;
}

std::string ReplayState::DifferMessage(std::size_t request, const std::vector<std::uint8_t>& received) const
{
    const RecordingLine& line = recording.lines[writes[request]];
    const std::vector<std::uint8_t>& expected = line.event.bytes;
    // The index of the first differing byte, counted from 0: expected 01 02 03 and received 01 05
    // 03 give byte 1.
    const auto differ = std::mismatch(expected.begin(), expected.end(), received.begin());
    // Requests are numbered from 1 in the message.
    return "the replay left the recording at request " + std::to_string(request + 1) + " (line " +
           std::to_string(line.number) + "), which differs from the recorded one at byte " +
           std::to_string(differ.first - expected.begin()) + ":\n  expected " + DescribeBytes(expected) +
           "\n  received " + DescribeBytes(received);
}

std::string ReplayState::EndMessage(const std::vector<std::uint8_t>& received) const
{
    std::string where = writes.empty() ? "the recording holds no request"
                                       : "the recording ends after request " + std::to_string(writes.size()) +
                                             " (line " + std::to_string(recording.lines[writes.back()].number) + ")";
    // A recording cut short shows where it stops, so the message tells a truncated file from a
    // short session.
    if (recording.incompleteLine)
        where += "; its line " + std::to_string(*recording.incompleteLine) + " was cut short, and it ends there";
    return "the replay left the recording at request " + std::to_string(writes.size() + 1) + ": " + where +
           "\n  received " + DescribeBytes(received);
}

std::optional<std::string> ReplayState::Unfinished() const
{
    std::lock_guard guard(lock);
    if (divergence)
        return std::nullopt;
    // In loose mode only unanswered requests make the replay unfinished; unused recorded requests
    // do not.
    if (options.loose) {
        if (unanswered == 0)
            return std::nullopt;
        return std::to_string(unanswered) + " request(s) had no recorded exchange and met with silence";
    }
    if (nextWrite == writes.size())
        return std::nullopt;
    const RecordingLine& line = recording.lines[writes[nextWrite]];
    // With 5 recorded requests and nextWrite at 3, the message says the program ended after
    // request 3 of 5, and shows the fourth request's line and bytes.
    return "the program ended after request " + std::to_string(nextWrite) + " of the recording's " +
           std::to_string(writes.size()) + "; the next one (line " + std::to_string(line.number) +
           ") was never made:\n  expected " + DescribeBytes(line.event.bytes);
}

void ReplayState::DeliverNotices(std::stop_token stop)
{
    std::unique_lock guard(noticeLock);
    while (!stop.stop_requested()) {
        if (notices.empty()) {
            // Sleeps until a notice is queued or a stop is requested.
            noticesChanged.wait(guard, stop, [this] { return !notices.empty(); });
            continue;
        }
        const Clock::time_point due = notices.front().first;
        if (Clock::now() < due) {
            // The predicate is never true, so this returns only when the head falls due or a stop
            // is requested. Notices queued meanwhile line up behind the head.
            noticesChanged.wait_until(guard, stop, due, [] { return false; });
            continue;
        }
        const DeviceNotice notice = notices.front().second;
        notices.pop_front();
        // The notice lock is released while the handler runs, so Schedule can keep queuing.
        // handlerLock makes SetHandler wait for a call already running.
        guard.unlock();
        {
            std::lock_guard handling(handlerLock);
            if (noticeHandler)
                noticeHandler(notice);
        }
        guard.lock();
    }
}

ReplayHidBackend::ReplayHidBackend(Recording recording, ReplayOptions options)
    : state_(std::make_shared<ReplayState>(std::move(recording), options))
    , noticeDelivery_([state = state_](std::stop_token stop) { state->DeliverNotices(stop); })
{
}

ReplayHidBackend::~ReplayHidBackend() = default;

std::vector<std::string> ReplayHidBackend::ListInterfaces() { return state_->Scan(); }

std::optional<HidAttributes> ReplayHidBackend::GetAttributes(const std::string& path)
{
    return state_->Attributes(path);
}

// state_ is passed as `self`, so each handle keeps the shared state alive.
OpenResult ReplayHidBackend::Open(const std::string& path) { return state_->Open(path, state_); }

std::optional<std::vector<std::uint8_t>> ReplayHidBackend::GetReportDescriptor(const std::string& path)
{
    return state_->Descriptor(path);
}

void ReplayHidBackend::SetHandler(Handler handler)
{
    std::lock_guard guard(state_->handlerLock);
    state_->noticeHandler = std::move(handler);
}

void ReplayHidBackend::SetDivergenceHandler(std::function<void(const std::string&)> handler)
{
    // Set under `lock`, the same lock under which Write copies the handler.
    std::lock_guard guard(state_->lock);
    state_->divergenceHandler = std::move(handler);
}

std::optional<std::string> ReplayHidBackend::divergence() const
{
    std::lock_guard guard(state_->lock);
    return state_->divergence;
}

std::optional<std::string> ReplayHidBackend::Unfinished() const { return state_->Unfinished(); }

}  // namespace zorvane::recording
