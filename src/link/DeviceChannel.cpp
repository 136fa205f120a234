/*
 * Finds the first HID interface the filter matches, opens it and runs one transaction at a time
 * under deviceMutex_. WriteAndWait arms pendingRequest_ under exchangeLock_, writes, then sleeps
 * on receiveEvent_ until the reader thread's DispatchReport matches a command report. Requests
 * that timed out wait in owedReplies_ and are matched first. A failed transaction closes the
 * handle, which wakes the waiter and forces a fresh scan. A watcher thread sets accessSuspended_
 * while the watched program runs.
 */
#include "DeviceChannel.h"

#include <algorithm>
#include <utility>

namespace zorvane {
namespace {

using namespace std::chrono_literals;

// With a non-zero rescanThrottle, a scan within this time of the previous one is refused.
constexpr auto kScanThrottle = 3s;
constexpr auto kSettleAfterOpen = 10ms;
constexpr auto kIdlePoll = 1ms;
constexpr auto kWatchCycle = 5ms;

// A zero id or an empty path filter matches anything; the path filter matches as a substring.
bool Matches(const DeviceFilter& filter, const std::string& path, const HidAttributes& attributes)
{
    return (filter.vendorId == 0 || filter.vendorId == attributes.vendorId) &&
           (filter.productId == 0 || filter.productId == attributes.productId) &&
           (filter.pathFilter.empty() || path.find(filter.pathFilter) != std::string::npos);
}

}  // namespace

// Both threads start here; reader_ and watcher_ are declared last, so every member they touch is
// built before they run.
DeviceChannel::DeviceChannel(LinkPlatform platform)
    : platform_(std::move(platform))
    , reader_([this] { ReaderThread(); })
    , watcher_([this] { WatcherThread(); })
{
}

DeviceChannel::~DeviceChannel() { CloseChannel(); }

LinkStatus DeviceChannel::Transact(int timeoutMs, const Report& request, Report& reply, ReplyEcho echo)
{
    if (accessSuspended_.load())
        return link_status::kSuspended;
    const std::chrono::milliseconds timeout(timeoutMs);
    // The same time-out bounds the lock wait, each write and each reply wait, so one call can last
    // several times timeoutMs.
    if (!deviceMutex_.try_lock_for(timeout))
        return link_status::kBusy;
    const std::unique_lock lock(deviceMutex_, std::adopt_lock);
    if (!IsOpen() && !OpenDevice())
        return link_status::kNoDevice;

    LinkStatus result = WriteAndWait(request, echo, reply, timeout);
    // The bootloader must never see a request twice; the normal firmware gets one more attempt.
    if (result != link_status::kOk && request[0] != kBootloaderHeader)
        result = WriteAndWait(request, echo, reply, timeout);
    if (result != link_status::kOk)
        CloseDeviceHandle();  // the next transaction scans afresh
    return result;
}

bool DeviceChannel::ScanThrottled()
{
    // A rescanThrottle of 0 turns throttling off, so every call scans.
    if (filter().rescanThrottle == 0)
        return false;
    const auto now = platform_.now();
    // The time is recorded before the scan even if it then finds nothing, so a failed scan also
    // holds off the next one for 3 s.
    if (lastScanTime_ && now - *lastScanTime_ <= kScanThrottle)
        return true;
    lastScanTime_ = now;
    return false;
}

bool DeviceChannel::OpenDevice()
{
    if (ScanThrottled())
        return false;
    lastScanRefusedAccess_ = false;
    const DeviceFilter wanted = filter();
    for (const std::string& path : platform_.hid->ListInterfaces()) {
        const auto attributes = platform_.hid->GetAttributes(path);
        if (!attributes || !Matches(wanted, path, *attributes))
            continue;
        // The first match ends the scan, even when it cannot be opened.
        auto [handle, accessDenied, openError] = platform_.hid->Open(path);
        if (!handle) {
            lastScanRefusedAccess_ = accessDenied;
            return false;
        }
        {
            std::lock_guard guard(filterLock_);
            // The opened interface's path and version go into the filter; ApplyFilter clears them
            // again.
            filter_.devicePath = path;
            filter_.versionNumber = attributes->versionNumber;
        }
        {
            std::lock_guard guard(handleLock_);
            deviceHandle_ = std::move(handle);
        }
        std::this_thread::sleep_for(kSettleAfterOpen);
        return true;
    }
    return false;
}

LinkStatus DeviceChannel::WriteAndWait(const Report& request, ReplyEcho echo, Report& reply,
                                       std::chrono::milliseconds timeout)
{
    {
        // Armed before the write, so that however early the reply arrives the reader can match it.
        std::lock_guard guard(exchangeLock_);
        // Clearing the flag and the old match first keeps a previous transaction's wake-up from
        // ending this wait.
        receiveSignalled_ = false;
        matchedReply_.reset();
        pendingRequest_ = AwaitedReply{request, echo};
    }
    const auto handle = currentHandle();
    if (!handle || !handle->Write(request, timeout)) {
        std::lock_guard guard(exchangeLock_);
        pendingRequest_.reset();  // never reached the frame: nothing is owed
        return link_status::kWriteFailed;
    }

    std::unique_lock lock(exchangeLock_);
    const bool woken = receiveEvent_.wait_for(lock, timeout, [this] { return receiveSignalled_; });
    // Woken without a match means the handle was closed under us: that is no reply, not success.
    if (!matchedReply_) {
        // Only a real time-out leaves the request owed. A wake by CloseDeviceHandle has already
        // cleared owedReplies_, and nothing more arrives from that handle.
        if (!woken)
            owedReplies_.push_back(*pendingRequest_);
        pendingRequest_.reset();
        return link_status::kNoReply;
    }
    reply = *matchedReply_;
    return link_status::kOk;
}

bool DeviceChannel::PayOwedReply(const Report& report)
{
    // find_if scans oldest first, so of two owed requests of the same command the earlier one is
    // paid.
    const auto paid = std::find_if(owedReplies_.begin(), owedReplies_.end(), [&report](const AwaitedReply& owed) {
        return IsReplyTo(report, owed.request, owed.echo);
    });
    if (paid == owedReplies_.end())
        return false;
    owedReplies_.erase(paid);
    return true;
}

void DeviceChannel::CloseDeviceHandle()
{
    std::shared_ptr<HidHandle> handle;
    {
        std::lock_guard guard(handleLock_);
        // The handle is taken out under handleLock_ and closed outside it; a second call finds
        // null and returns.
        handle = std::exchange(deviceHandle_, nullptr);
    }
    if (!handle)
        return;
    handle->Close();  // wakes the reader; the descriptor goes when its last user lets go
    {
        std::lock_guard guard(exchangeLock_);
        // Setting the flag with no matchedReply_ makes a waiting WriteAndWait return kNoReply at
        // once.
        receiveSignalled_ = true;
        owedReplies_.clear();  // nothing more is read from that interface
    }
    receiveEvent_.notify_all();
}

void DeviceChannel::CloseChannel()
{
    // The flags are set before the close, so the reader, woken from its blocking Read, sees
    // readerStop_ and leaves its loop.
    readerStop_ = true;
    watcherStop_ = true;
    CloseDeviceHandle();
    if (reader_.joinable())
        reader_.join();
    if (watcher_.joinable())
        watcher_.join();
}

void DeviceChannel::ApplyFilter(const DeviceFilter& filter)
{
    std::lock_guard guard(filterLock_);
    filter_ = filter;
    // Version and path describe an opened interface, not the wish, so they are cleared here and
    // filled in by OpenDevice.
    filter_.versionNumber = 0;
    filter_.devicePath.clear();
}

bool DeviceChannel::InterfacePresent(const DeviceFilter& filter) const
{
    const auto paths = platform_.hid->ListInterfaces();
    return std::any_of(paths.begin(), paths.end(), [this, &filter](const std::string& path) {
        const auto attributes = platform_.hid->GetAttributes(path);
        return attributes && Matches(filter, path, *attributes);
    });
}

DeviceFilter DeviceChannel::filter() const
{
    std::lock_guard guard(filterLock_);
    return filter_;
}

bool DeviceChannel::IsOpen() const { return currentHandle() != nullptr; }

Report DeviceChannel::response() const
{
    std::lock_guard guard(exchangeLock_);
    return response_;
}

std::shared_ptr<HidHandle> DeviceChannel::currentHandle() const
{
    std::lock_guard guard(handleLock_);
    return deviceHandle_;
}

void DeviceChannel::DispatchReport(const Report& report)
{
    switch (ClassifyReport(report)) {
    case ReportKind::Foreign:
        return;
    case ReportKind::PenTray:
        if (const auto callback = penTrayCallback.load()) {
            const auto s = PenTraySlots(report);
            callback(s[0], s[1], s[2], s[3], s[4], s[5]);
        }
        return;
    case ReportKind::Point:
        // Byte 4 selects the point layout; a report with any other value is dropped.
        if (report[4] == 0) {
            if (const auto callback = pointCallback0.load())
                callback(report[5], report[6], PointOfSelector0(report));
        } else if (report[4] == 1) {
            if (const auto callback = pointCallback1.load()) {
                const TouchPoint point = PointOfSelector1(report);
                // x goes in the low and y in the high 16 bits: x 0x0123 and y 0x0045 give
                // 0x00450123.
                callback(report[5], static_cast<std::uint32_t>(point.x) | (static_cast<std::uint32_t>(point.y) << 16));
            }
        }
        return;
    case ReportKind::Command:
        break;
    }
    {
        std::lock_guard guard(exchangeLock_);
        // response_ keeps every command report, matched or not.
        response_ = report;
        // Oldest first: a reply the frame still owes an earlier request is never a later one's answer.
        if (PayOwedReply(report))
            return;
        if (!pendingRequest_ || !IsReplyTo(report, pendingRequest_->request, pendingRequest_->echo))
            return;
        matchedReply_ = report;
        pendingRequest_.reset();  // no later report can answer the same request
        receiveSignalled_ = true;
    }
    receiveEvent_.notify_all();
}

void DeviceChannel::ReaderThread()
{
    Report buffer{};
    while (!readerStop_.load()) {
        const auto handle = accessSuspended_.load() ? nullptr : currentHandle();
        if (!handle) {
            std::this_thread::sleep_for(kIdlePoll);
            continue;
        }
        const ReadResult result = handle->Read(buffer, std::nullopt);
        // Short reads, time-outs and wakes are ignored; only whole 64-byte reports are routed.
        if (result.outcome == ReadOutcome::Data && result.length == kReportSize)
            DispatchReport(buffer);
        else if (result.outcome == ReadOutcome::Failed)
            handle->AwaitClose();  // the next failing transaction closes it and so wakes us
    }
}

void DeviceChannel::WatcherThread()
{
    // When this program is itself the watched one, it never suspends itself.
    const bool isWatchedProgram = platform_.ownExecutableName == kWatchedProgram;
    while (!watcherStop_.load()) {
        std::this_thread::sleep_for(kWatchCycle);
        if (isWatchedProgram)
            continue;
        // An unknown answer leaves the flag as it was.
        if (const auto running = platform_.processes->IsRunning(kWatchedProgram))
            accessSuspended_ = *running;
    }
}

namespace {

std::function<LinkPlatform()>& PlatformFactory()
{
    static std::function<LinkPlatform()> factory;
    return factory;
}

}  // namespace

void SetLinkPlatformFactory(std::function<LinkPlatform()> factory) { PlatformFactory() = std::move(factory); }

DeviceChannel& GetDeviceChannel()
{
    // The factory is called once, on first use. An unset factory is an empty std::function, and
    // calling it throws std::bad_function_call.
    static DeviceChannel channel(PlatformFactory()());
    return channel;
}

}  // namespace zorvane
