#pragma once

#include "pages/DeviceThread.h"

#include <QCursor>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;

namespace zorvane {

// One page's device work: Start() runs a whole operation of a window-free model on the device thread
// and hands its result, by value, to `done` on the interface thread, queued. While it runs the page
// starts no other (Start returns false; the buttons stay as they are), and after kBusyCursorMs the page
// shows a busy cursor. A page that is gone gets no result: the result is posted under a lock to an
// object that dies with this one, and Qt discards the events of an object it deletes. A page that goes
// while its operation runs waits for the device thread first.
//
// Interface thread, apart from what `work` does on the device thread. `work` must not touch the page.
class DeviceOperation {
public:
    static constexpr int kBusyCursorMs = 150;

    // `thread` defaults to the process-wide one, taken at the first Start.
    explicit DeviceOperation(QWidget& page, DeviceThread* thread = nullptr);
    ~DeviceOperation();
    DeviceOperation(const DeviceOperation&) = delete;
    DeviceOperation& operator=(const DeviceOperation&) = delete;

    bool running() const { return running_; }

    // `onClose` tells whether the close sequence may drop the work while it waits for the thread.
    template <typename Work, typename Done>
    bool Start(Work work, Done done, DeviceThread::OnClose onClose = DeviceThread::OnClose::Drop)
    {
        return StartJob([work = std::move(work), done = std::move(done)]() mutable -> std::function<void()> {
            if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
                work();
                return [done] { done(); };
            } else {
                return [done, result = work()]() mutable { done(std::move(result)); };
            }
        }, onClose);
    }

private:
    struct Receiver;
    // Runs on the device thread and returns what finishes the operation on the interface thread.
    using Job = std::function<std::function<void()>()>;

    bool StartJob(Job job, DeviceThread::OnClose onClose);
    void Finish();

    QWidget& page_;
    DeviceThread* thread_;
    QTimer busyTimer_;
    bool running_ = false;
    bool busyShown_ = false;
    std::optional<QCursor> cursorBefore_;  // the page's own cursor, if it set one
    std::shared_ptr<Receiver> receiver_;
};

// Interface thread, where no event loop runs (the screenshot tour, tests): waits until the device thread
// has run every operation started so far and hands the pages their results; work a result starts
// finishes too.
void FinishDeviceWork();

}  // namespace zorvane
