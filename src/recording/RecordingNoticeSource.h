#pragma once

#include "link/DeviceNotices.h"
#include "recording/Recorder.h"

#include <memory>

namespace zorvane::recording {

// The device-notice seam with a recorder in it: every notice of the wrapped source is recorded, then
// handed to the handler set here, on the thread the wrapped source delivers it. Notices are recorded
// from construction on, whether a handler is set or not.
class RecordingNoticeSource final : public DeviceNoticeSource {
public:
    RecordingNoticeSource(std::shared_ptr<DeviceNoticeSource> inner, std::shared_ptr<Recorder> recorder);
    ~RecordingNoticeSource() override;

    void SetHandler(Handler handler) override;

private:
    void Install(Handler handler);

    const std::shared_ptr<DeviceNoticeSource> inner_;
    const std::shared_ptr<Recorder> recorder_;
};

}  // namespace zorvane::recording
