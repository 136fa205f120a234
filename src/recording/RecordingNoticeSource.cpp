/*
 * Wraps the inner source's handler with one that records each notice, then forwards it. The
 * constructor installs a recording-only wrapper, SetHandler reinstalls it around the new handler,
 * and the destructor clears the inner handler.
 */
#include "recording/RecordingNoticeSource.h"

#include <utility>

namespace zorvane::recording {

RecordingNoticeSource::RecordingNoticeSource(std::shared_ptr<DeviceNoticeSource> inner,
                                             std::shared_ptr<Recorder> recorder)
    : inner_(std::move(inner))
    , recorder_(std::move(recorder))
{
    Install({});
}

// Cleared so that the inner source stops recording and forwarding notices once this wrapper is
// destroyed.
RecordingNoticeSource::~RecordingNoticeSource() { inner_->SetHandler({}); }

void RecordingNoticeSource::SetHandler(Handler handler) { Install(std::move(handler)); }

void RecordingNoticeSource::Install(Handler handler)
{
    inner_->SetHandler([recorder = recorder_, handler = std::move(handler)](const DeviceNotice& notice) {
        RecordedEvent event;
        event.kind = EventKind::Notice;
        event.notice = notice.kind;
        event.path = notice.interfacePath;
        recorder->Record(std::move(event));
        if (handler)
            handler(notice);
    });
}

}  // namespace zorvane::recording
