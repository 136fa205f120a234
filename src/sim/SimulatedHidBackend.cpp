/*
 * Simulates the host's HID layer for one frame plus an unrelated keyboard. Path lookups, attribute
 * and descriptor queries and opens all answer from present_, which records which personality's
 * interfaces are on the bus. Restarts reported by the frame, unplugs and replugs change present_
 * under lock_, kill every open frame handle and collect arrival or removal notices. Announce sends
 * those notices only after lock_ is released, so a handler may query the backend. arrivalLock_
 * orders restarts, unplugs and the destructor around the single pending delayed arrival, and opens
 * keep only weak references to the handles they hand out.
 */
#include "sim/SimulatedHidBackend.h"

#include <algorithm>
#include <utility>

namespace zorvane {
namespace {

// The simulated devices' report descriptors, each top-level collection an application collection of one
// usage: usage page, usage, Collection (Application), End Collection.
const std::vector<std::uint8_t> kFrameDescriptor = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0xC0,        // mouse
    0x05, 0x0D, 0x09, 0x04, 0xA1, 0x01, 0xC0,        // touch screen
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0xC0,  // the vendor collection that takes the commands
};
const std::vector<std::uint8_t> kBootloaderDescriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0xC0};
const std::vector<std::uint8_t> kKeyboardDescriptor = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0xC0};

}  // namespace

SimulatedHidBackend::SimulatedHidBackend(std::shared_ptr<SimulatedFrame> frame)
    : frame_(std::move(frame))
    , endpoint_(std::make_shared<FrameEndpoint>(frame_))
    , present_(frame_->running())
{
    // The listener captures this; the destructor clears it first so the frame cannot call Restart
    // on a backend being destroyed.
    frame_->SetRestartListener([this](Personality personality) { Restart(personality); });
}

SimulatedHidBackend::~SimulatedHidBackend()
{
    frame_->SetRestartListener(nullptr);
    // Taken so that no Restart or Unplug is replacing arrival_ while it is destroyed; the pending
    // arrival's callback also captures this.
    std::lock_guard guard(arrivalLock_);
    arrival_.reset();
}

std::vector<std::string> SimulatedHidBackend::ListInterfaces()
{
    std::vector<std::string> paths;
    {
        std::lock_guard guard(lock_);
        paths = PresentPaths();
    }
    // The keyboard is listed whether or not the frame is plugged in. Sorted, a running frame gives
    // the three hidraw0 collections and then hidraw1; the bootloader gives hidraw1 and then
    // hidraw2.
    paths.emplace_back(kUnrelatedPath);
    std::sort(paths.begin(), paths.end());  // node order, as the hidraw backend lists them
    return paths;
}

std::optional<HidAttributes> SimulatedHidBackend::GetAttributes(const std::string& path)
{
    if (path == kUnrelatedPath)
        return kUnrelatedAttributes;
    std::lock_guard guard(lock_);
    const auto present = PresentPaths();
    // Paths of the other personality, and any frame path while unplugged or re-enumerating, have
    // no attributes.
    if (std::find(present.begin(), present.end(), path) == present.end())
        return std::nullopt;
    return path == kBootloaderPath ? frame_->bootloaderAttributes() : frame_->usbAttributes();
}

std::optional<std::vector<std::uint8_t>> SimulatedHidBackend::GetReportDescriptor(const std::string& path)
{
    if (path == kUnrelatedPath)
        return kKeyboardDescriptor;
    // GetAttributes takes lock_ itself, so this must run without lock_ held; it rejects paths that
    // are not on the bus.
    if (!GetAttributes(path))
        return std::nullopt;
    // Every normal-firmware collection path returns the same three-collection descriptor.
    return path == kBootloaderPath ? kBootloaderDescriptor : kFrameDescriptor;
}

OpenResult SimulatedHidBackend::Open(const std::string& path)
{
    // The keyboard opens regardless of injected faults and is not tracked, so unplugs never kill
    // it and OpenHandleCount ignores it.
    if (path == kUnrelatedPath)
        return {std::make_shared<SimulatedHidHandle>(nullptr)};
    std::lock_guard guard(lock_);
    const auto present = PresentPaths();
    if (std::find(present.begin(), present.end(), path) == present.end())
        return {};
    // Access denial wins: with both flags set the open is refused, while openFails_ alone gives a
    // plain failure.
    if (openFails_ || accessDenied_)
        return {nullptr, accessDenied_};
    // Only these paths get the endpoint; handles on the other two collections get none.
    const bool takesCommands = path == kCommandPath || path == kBootloaderPath;
    auto handle = std::make_shared<SimulatedHidHandle>(takesCommands ? endpoint_ : nullptr);
    // Prunes handles their owners have released, so the list holds little beyond handles still
    // alive.
    std::erase_if(frameHandles_, [](const auto& weak) { return weak.expired(); });
    frameHandles_.push_back(handle);
    return {std::move(handle)};
}

void SimulatedHidBackend::Unplug()
{
    // Held for the whole unplug so that a restart on another thread cannot schedule an arrival in
    // between.
    std::lock_guard arrival(arrivalLock_);
    arrival_.reset();  // an unplugged frame does not come back by itself
    std::vector<DeviceNotice> notices;
    {
        std::lock_guard guard(lock_);
        plugged_ = false;
        notices = RemoveInterfaces();
    }
    // One removal notice per path that was present, and none if the frame was already gone.
    Announce(notices);
}

// The cable carries the frame's power: a re-plug is a power cycle.
void SimulatedHidBackend::Replug()
{
    std::vector<DeviceNotice> notices;
    {
        std::lock_guard guard(lock_);
        // A frame that is already plugged in is left alone, with no power cycle and no notices.
        if (!plugged_) {
            frame_->PowerCycle();
            plugged_ = true;
            // Arrival is immediate here, without the re-enumeration delay.
            notices = AddInterfaces(frame_->running());
        }
    }
    Announce(notices);
}

void SimulatedHidBackend::SetReenumerationDelay(std::chrono::milliseconds delay)
{
    std::lock_guard guard(lock_);
    reenumerationDelay_ = delay;
}

void SimulatedHidBackend::SetOpenFails(bool fails)
{
    std::lock_guard guard(lock_);
    openFails_ = fails;
}

void SimulatedHidBackend::SetAccessDenied(bool denied)
{
    std::lock_guard guard(lock_);
    accessDenied_ = denied;
}

bool SimulatedHidBackend::SendInputReport(const Report& report, std::size_t length)
{
    std::lock_guard guard(lock_);
    bool delivered = false;
    // lock_ stays held while delivering, so no restart or unplug kills a handle midway.
    for (const auto& handle : LiveHandles()) {
        // Only command-taking handles receive the report; the result is true if any of them
        // accepts it.
        if (handle->acceptsCommands() && handle->Deliver({report, length}))
            delivered = true;
    }
    return delivered;
}

std::size_t SimulatedHidBackend::OpenHandleCount() const
{
    std::lock_guard guard(lock_);
    const auto handles = LiveHandles();
    return static_cast<std::size_t>(
        std::count_if(handles.begin(), handles.end(), [](const auto& handle) { return !handle->closed(); }));
}

std::vector<std::string> SimulatedHidBackend::PresentPaths() const
{
    // Empty while unplugged and between a restart and its arrival.
    if (!present_)
        return {};
    if (*present_ == Personality::Bootloader)
        return {kBootloaderPath};
    return {kFramePaths.begin(), kFramePaths.end()};
}

std::vector<std::shared_ptr<SimulatedHidHandle>> SimulatedHidBackend::LiveHandles() const
{
    std::vector<std::shared_ptr<SimulatedHidHandle>> live;
    for (const auto& weak : frameHandles_) {
        // Strong references keep each handle alive while the caller uses it.
        if (auto handle = weak.lock())
            live.push_back(std::move(handle));
    }
    return live;
}

// Runs on the thread whose request (or SetState) restarted the frame, inside its write: the reply
// the frame sent before restarting is already on its way and stays readable on the dying handle.
void SimulatedHidBackend::Restart(Personality personality)
{
    // Restarts and unplugs queue on arrivalLock_, so two quick restarts leave only the second
    // personality's arrival scheduled.
    std::lock_guard arrival(arrivalLock_);
    arrival_.reset();  // a restart overtakes an arrival still due
    std::chrono::milliseconds delay;
    std::vector<DeviceNotice> notices;
    {
        std::lock_guard guard(lock_);
        notices = RemoveInterfaces();
        delay = reenumerationDelay_;
    }
    // Removal notices always go out before any arrival, even with a zero delay.
    Announce(notices);
    // With zero delay the new interfaces arrive before Restart returns; otherwise a DelayedCall
    // brings them after the delay.
    if (delay == std::chrono::milliseconds::zero())
        Arrive(personality);
    else
        arrival_ = std::make_unique<DelayedCall>(delay, [this, personality] { Arrive(personality); });
}

void SimulatedHidBackend::Arrive(Personality personality)
{
    std::vector<DeviceNotice> notices;
    {
        std::lock_guard guard(lock_);
        // If the frame was unplugged in the meantime, present_ stays empty until Replug brings the
        // frame back as whatever it runs then.
        if (plugged_)
            notices = AddInterfaces(personality);
    }
    Announce(notices);
}

std::vector<DeviceNotice> SimulatedHidBackend::AddInterfaces(Personality personality)
{
    // Set before the notices are built, because they come from PresentPaths.
    present_ = personality;
    return NoticesForPresentPaths(DeviceNotice::Kind::Arrival);
}

std::vector<DeviceNotice> SimulatedHidBackend::RemoveInterfaces()
{
    // Built before present_ is cleared, since clearing it would leave PresentPaths empty.
    std::vector<DeviceNotice> notices = NoticesForPresentPaths(DeviceNotice::Kind::Removal);
    present_.reset();
    // Every live frame handle dies; the keyboard's handles are not in frameHandles_.
    for (const auto& handle : LiveHandles())
        handle->Unplug();
    return notices;
}

std::vector<DeviceNotice> SimulatedHidBackend::NoticesForPresentPaths(DeviceNotice::Kind kind) const
{
    std::vector<DeviceNotice> notices;
    for (std::string& path : PresentPaths())
        notices.push_back({kind, std::move(path)});
    return notices;
}

void SimulatedHidBackend::SetHandler(Handler handler)
{
    std::lock_guard guard(noticeLock_);
    // Waits for any Announce in progress, so the old handler does not run again after this
    // returns.
    noticeHandler_ = std::move(handler);
}

void SimulatedHidBackend::Announce(const std::vector<DeviceNotice>& notices)
{
    std::lock_guard guard(noticeLock_);
    // Notices made before a handler is set are dropped, not kept.
    if (!noticeHandler_)
        return;
    for (const DeviceNotice& notice : notices)
        noticeHandler_(notice);
}

}  // namespace zorvane
