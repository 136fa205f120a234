#include "pages/DeviceOperation.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

#include <atomic>
#include <mutex>
#include <utility>

namespace zorvane {
namespace {

// Results posted to a page that has neither had them nor gone.
std::atomic<int> undeliveredResults{0};

}  // namespace

// Where the device thread posts a result. It is detached under its lock before the page's members
// go, so no post can reach a deleted object, and deleting `target` discards a post already made.
struct DeviceOperation::Receiver {
    std::mutex lock;
    std::unique_ptr<QObject> target = std::make_unique<QObject>();  // guarded by lock
    int posted = 0;                                                  // guarded by lock: not delivered yet

    void Post(std::function<void()> finish)
    {
        std::lock_guard guard(lock);
        if (!target)
            return;
        ++posted;
        ++undeliveredResults;
        QMetaObject::invokeMethod(
            target.get(),
            [this, finish = std::move(finish)] {
                {
                    std::lock_guard delivered(lock);
                    --posted;
                    --undeliveredResults;
                }
                finish();
            },
            Qt::QueuedConnection);
    }

    // The posts not delivered yet are discarded with the target.
    std::unique_ptr<QObject> Detach()
    {
        std::lock_guard guard(lock);
        undeliveredResults -= std::exchange(posted, 0);
        return std::move(target);
    }
};

DeviceOperation::DeviceOperation(QWidget& page, DeviceThread* thread)
    : page_(page), thread_(thread), receiver_(std::make_shared<Receiver>())
{
    busyTimer_.setSingleShot(true);
    busyTimer_.setInterval(kBusyCursorMs);
    QObject::connect(&busyTimer_, &QTimer::timeout, &page_, [this] {
        cursorBefore_ = page_.testAttribute(Qt::WA_SetCursor) ? std::optional(page_.cursor()) : std::nullopt;
        busyShown_ = true;
        page_.setCursor(Qt::BusyCursor);
    });
}

DeviceOperation::~DeviceOperation()
{
    // A page goes while its operation runs only when the program ends without the close sequence (or
    // in a test): the work may use what lives only as long as the process's statics, so it ends first.
    if (running_)
        thread_->WaitIdle();
    receiver_->Detach();
}

bool DeviceOperation::StartJob(Job job, DeviceThread::OnClose onClose)
{
    if (running_)
        return false;
    running_ = true;
    busyTimer_.start();
    if (!thread_)
        thread_ = &GetDeviceThread();
    thread_->Post([job = std::move(job), receiver = receiver_, this]() mutable {
        std::function<void()> finish = job();
        // `this` is dereferenced only on the interface thread, through a post the page's end discards.
        receiver->Post([this, finish = std::move(finish)] {
            Finish();
            finish();
        });
    }, onClose);
    return true;
}

void DeviceOperation::Finish()
{
    running_ = false;
    busyTimer_.stop();
    if (busyShown_) {
        busyShown_ = false;
        if (cursorBefore_)
            page_.setCursor(*cursorBefore_);
        else
            page_.unsetCursor();
    }
}

void FinishDeviceWork()
{
    DeviceThread& thread = GetDeviceThread();
    do {
        thread.WaitIdle();
        QCoreApplication::sendPostedEvents();
    } while (!thread.idle() || undeliveredResults > 0);  // a result posted after the last delivery
}

}  // namespace zorvane
