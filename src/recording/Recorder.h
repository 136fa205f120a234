#pragma once

#include "recording/RecordingFormat.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>

namespace zorvane::recording {

// Writes a recording line by line as the events happen: the header first, then each event stamped with
// the microseconds since the recording began. Each line goes to the sink whole, newline included, at
// once (a file sink writes it to the file before the event's caller goes on), so whatever happens to the
// program later the file holds every line up to the last event. A sink that fails ends the recording:
// later events are dropped and the program goes on. Thread-safe: lines are written in time order.
class Recorder {
public:
    using Sink = std::function<bool(std::string_view line)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    Recorder(Sink sink, const RecordingHeader& header, Clock now = std::chrono::steady_clock::now);

    void Record(RecordedEvent event);
    // A number for a newly opened handle: 1, 2, 3 ...
    std::int64_t NewHandle() { return ++handles_; }
    // Whether the sink failed, so that the recording ends before the program did.
    bool failed() const { return failed_.load(); }

private:
    const Sink sink_;
    const Clock now_;
    const std::chrono::steady_clock::time_point start_;
    std::mutex lock_;  // keeps the lines in the order of their times
    std::atomic<bool> failed_{false};
    std::atomic<std::int64_t> handles_{0};
};

}  // namespace zorvane::recording
