/*
 * Wraps a HidBackend and its handles so that scans, attribute queries, opens, writes, reads and
 * closes are written to a shared Recorder around the calls to the wrapped objects. A scan also
 * records each newly seen interface's report descriptor. An attribute query for the frame's vendor
 * records a Reenumeration when the product switches between bootloader and normal. Opened handles
 * get a number from the recorder and are wrapped in RecordingHidHandle.
 */
#include "recording/RecordingHidBackend.h"

#include "link/DeviceFilter.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace zorvane::recording {
namespace {

// An event of one kind on one handle, with every other field at its default.
RecordedEvent EventOn(EventKind kind, std::int64_t handle)
{
    RecordedEvent event;
    event.kind = kind;
    event.handle = handle;
    return event;
}

// Copies min(length, report size) bytes, so a length past the report's end is clipped.
std::vector<std::uint8_t> BytesOf(const Report& report, std::size_t length)
{
    return {report.begin(), report.begin() + static_cast<std::ptrdiff_t>(std::min(length, report.size()))};
}

class RecordingHidHandle final : public HidHandle {
public:
    RecordingHidHandle(std::shared_ptr<HidHandle> inner, std::shared_ptr<Recorder> recorder, std::int64_t number)
        : inner_(std::move(inner))
        , recorder_(std::move(recorder))
        , number_(number)
    {
    }

    // The request is recorded before the write, so it appears even if the write blocks; a failure
    // adds a WriteFailed line after it.
    bool Write(const Report& report, std::chrono::milliseconds timeout) override
    {
        RecordedEvent request = EventOn(EventKind::Write, number_);
        request.bytes.assign(report.begin(), report.end());
        recorder_->Record(std::move(request));
        const bool written = inner_->Write(report, timeout);
        if (!written)
            recorder_->Record(EventOn(EventKind::WriteFailed, number_));
        return written;
    }

    ReadResult Read(Report& into, std::optional<std::chrono::milliseconds> timeout) override
    {
        const ReadResult result = inner_->Read(into, timeout);
        // Outcomes other than Data and Failed leave no line.
        if (result.outcome == ReadOutcome::Data) {
            RecordedEvent read = EventOn(EventKind::Read, number_);
            read.bytes = BytesOf(into, result.length);
            recorder_->Record(std::move(read));
        } else if (result.outcome == ReadOutcome::Failed) {
            RecordedEvent failed = EventOn(EventKind::ReadFailed, number_);
            failed.error = result.error;
            recorder_->Record(std::move(failed));
        }
        return result;
    }

    void Close() override
    {
        // The exchange lets only the first call record Close, even across threads; the inner Close
        // is still forwarded on every call.
        if (!closed_.exchange(true))
            recorder_->Record(EventOn(EventKind::Close, number_));
        inner_->Close();
    }

    void AwaitClose() override { inner_->AwaitClose(); }

private:
    const std::shared_ptr<HidHandle> inner_;
    const std::shared_ptr<Recorder> recorder_;
    const std::int64_t number_;
    std::atomic<bool> closed_{false};
};

}  // namespace

RecordingHidBackend::RecordingHidBackend(std::shared_ptr<HidBackend> inner, std::shared_ptr<Recorder> recorder)
    : inner_(std::move(inner))
    , recorder_(std::move(recorder))
{
}

std::vector<std::string> RecordingHidBackend::ListInterfaces()
{
    std::vector<std::string> paths = inner_->ListInterfaces();
    RecordedEvent scan;
    scan.kind = EventKind::Scan;
    scan.interfaces = paths;
    recorder_->Record(std::move(scan));
    // Runs after the scan line, so descriptors follow the scan that found them.
    RecordNewDescriptors(paths);
    return paths;
}

void RecordingHidBackend::RecordNewDescriptors(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        {
            std::lock_guard guard(lock_);
            // The path is claimed under the lock and fetched outside it; it stays claimed even
            // when its descriptor can't be read, so it is not tried again.
            if (!described_.insert(path).second)
                continue;
        }
        if (auto descriptor = inner_->GetReportDescriptor(path)) {
            RecordedEvent event;
            event.kind = EventKind::Descriptor;
            event.path = path;
            event.bytes = std::move(*descriptor);
            recorder_->Record(std::move(event));
        }
    }
}

std::optional<HidAttributes> RecordingHidBackend::GetAttributes(const std::string& path)
{
    std::optional<HidAttributes> attributes = inner_->GetAttributes(path);
    RecordedEvent event;
    event.kind = EventKind::Attributes;
    event.path = path;
    event.attributes = attributes;
    recorder_->Record(std::move(event));
    if (attributes)
        RecordReenumeration(*attributes);
    return attributes;
}

void RecordingHidBackend::RecordReenumeration(const HidAttributes& attributes)
{
    if (attributes.vendorId != kFrameVendorId)
        return;
    const bool bootloader = attributes.productId == kBootloaderProductId;
    {
        std::lock_guard guard(lock_);
        // No Reenumeration on the first sighting: a known earlier state must differ. Example:
        // normal and then the bootloader product records one event with bootloader true.
        const bool changed = frameInBootloader_ && *frameInBootloader_ != bootloader;
        frameInBootloader_ = bootloader;
        if (!changed)
            return;
    }
    RecordedEvent event;
    event.kind = EventKind::Reenumeration;
    event.bootloader = bootloader;
    recorder_->Record(std::move(event));
}

OpenResult RecordingHidBackend::Open(const std::string& path)
{
    OpenResult result = inner_->Open(path);
    RecordedEvent event;
    event.kind = EventKind::Open;
    event.path = path;
    // The handle number comes from the recorder, and the caller gets the wrapping handle.
    if (result.handle) {
        event.handle = recorder_->NewHandle();
        result.handle = std::make_shared<RecordingHidHandle>(std::move(result.handle), recorder_, event.handle);
    } else {
        event.accessDenied = result.accessDenied;
        event.error = result.error;
    }
    recorder_->Record(std::move(event));
    return result;
}

std::optional<std::vector<std::uint8_t>> RecordingHidBackend::GetReportDescriptor(const std::string& path)
{
    // Not recorded here; descriptors are recorded by the scan.
    return inner_->GetReportDescriptor(path);
}

}  // namespace zorvane::recording
