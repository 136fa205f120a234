#pragma once

#include "link/HidBackend.h"
#include "recording/Recorder.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorvane::recording {

// The HID seam with a recorder in it: every call goes to the backend it wraps, and what crosses the seam
// is recorded on the way. A scan is recorded with the interfaces it found and, the first time an
// interface is seen, its report descriptor; attributes and opens with their results; each handle opened
// records the reports written (before they go out, so that a request always comes before its reply),
// failed writes, the reports read, failed reads and the close. When the frame's attributes show it back
// on the bus as the other personality (its bootloader, product 0xFFFF, or its normal firmware) a
// re-enumeration line says so. The handles are shared-owned as the wrapped ones are; thread-safe.
class RecordingHidBackend final : public HidBackend {
public:
    RecordingHidBackend(std::shared_ptr<HidBackend> inner, std::shared_ptr<Recorder> recorder);

    std::vector<std::string> ListInterfaces() override;
    std::optional<HidAttributes> GetAttributes(const std::string& path) override;
    OpenResult Open(const std::string& path) override;
    std::optional<std::vector<std::uint8_t>> GetReportDescriptor(const std::string& path) override;

private:
    void RecordNewDescriptors(const std::vector<std::string>& paths);
    void RecordReenumeration(const HidAttributes& attributes);

    const std::shared_ptr<HidBackend> inner_;
    const std::shared_ptr<Recorder> recorder_;
    std::mutex lock_;
    std::set<std::string> described_;             // guarded by lock_
    std::optional<bool> frameInBootloader_;       // guarded by lock_; as the last attributes showed it
};

}  // namespace zorvane::recording
