/*
 * The constructor stamps the start time and writes the header; Record stamps each event and writes
 * it while holding the lock.
 */
#include "recording/Recorder.h"

#include <string>
#include <utility>

namespace zorvane::recording {

Recorder::Recorder(Sink sink, const RecordingHeader& header, Clock now)
    : sink_(std::move(sink))
    , now_(std::move(now))
    , start_(now_())
{
    // A failed header write ends the recording before any event.
    if (!sink_(EncodeHeader(header) + '\n'))
        failed_ = true;
}

void Recorder::Record(RecordedEvent event)
{
    std::lock_guard guard(lock_);
    if (failed_.load())
        return;
    // Stamped inside the lock, so no later-stamped line can be written ahead of this one.
    event.time = std::chrono::duration_cast<std::chrono::microseconds>(now_() - start_).count();
    std::string line = EncodeEvent(event);
    line += '\n';
    if (!sink_(line))
        failed_ = true;
}

}  // namespace zorvane::recording
