/*
 * Routes termination signals through a self-pipe: the handler writes the signal number to a
 * process-wide pipe, and a Qt socket notifier on the read end drains it and calls the stored
 * callback from the event loop. The pipe is made by the first object and reused by any later one.
 */
#include "platform/linux/TerminationSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <utility>

namespace zorvane {
namespace {

constexpr std::array kTerminating{SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, for the handler; -1 while nobody listens.
std::atomic<int> signalWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free value");
int signalReadEnd = -1;  // UI thread

void Restore(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Async-signal-safe: a write, and sigaction.
void OnTerminatingSignal(int signal)
{
    // Saving and restoring errno keeps the interrupted code from seeing a value changed by the
    // write or sigaction.
    const int savedErrno = errno;
    for (const int each : kTerminating)
        Restore(each);
    // One byte goes into the pipe, so the number is cut to unsigned char; SIGTERM, SIGHUP and
    // SIGINT all fit.
    const auto number = static_cast<unsigned char>(signal);
    if (const int fd = signalWriteEnd.load(); fd >= 0)
        [[maybe_unused]] const ssize_t written = write(fd, &number, 1);
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int signal)> onSignal)
    : onSignal_(std::move(onSignal))
{
    if (signalReadEnd < 0) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        signalReadEnd = ends[0];
        signalWriteEnd = ends[1];
    }
    notifier_ = std::make_unique<QSocketNotifier>(signalReadEnd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Read(); });
    struct sigaction action {};
    action.sa_handler = OnTerminatingSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kTerminating)
        sigaddset(&action.sa_mask, signal);  // one handler at a time restores the defaults
    for (const int signal : kTerminating)
        sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::Read()
{
    unsigned char number = 0;
    // The read end is non-blocking, so the loop stops once the pipe is empty instead of stalling
    // the UI thread.
    while (read(signalReadEnd, &number, 1) == 1)
        onSignal_(number);
}

}  // namespace zorvane
