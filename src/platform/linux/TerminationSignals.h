#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace zorvane {

// SIGTERM, SIGHUP and SIGINT (a logout, `kill`, Ctrl+C in the starting terminal) reach the event loop:
// the handler only writes the signal's number into a pipe, and a socket notifier on the pipe's other
// end calls `onSignal` on the thread that made this object, from its event loop. The first signal
// puts every one of the three back to its default, so a second one ends the process at once.
//
// One per process, made on the UI thread once the application object exists; the handlers stay
// installed when it goes (they only write to a pipe that then has no reader).
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the pipe and the handlers are in place; without them the signals keep their defaults.
    bool watching() const { return notifier_ != nullptr; }

private:
    void Read();

    const std::function<void(int)> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace zorvane
