/*
 * Runs posted jobs one at a time, in the order they were posted, on a single worker thread that
 * sleeps on a condition variable. Every change to the queue, `busy_` or `stopping_` is made under
 * `lock_` and announced through `changed_`, which both the worker and `WaitIdle` wait on. The
 * destructor empties the queue and stops the worker; a job already under way finishes first.
 */
#include "pages/DeviceThread.h"

#include "link/DeviceChannel.h"

namespace zorvane {

DeviceThread::DeviceThread() : thread_([this] { Run(); }) {}

DeviceThread::~DeviceThread()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        // Every waiting job is cleared here, whatever its `OnClose`; only `DropPending` spares
        // `OnClose::Run` jobs.
        jobs_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

void DeviceThread::Post(Job job, OnClose onClose)
{
    {
        std::lock_guard guard(lock_);
        if (stopping_)
            return;
        jobs_.push_back({std::move(job), onClose});
    }
    changed_.notify_all();
}

void DeviceThread::DropPending()
{
    std::lock_guard guard(lock_);
    std::erase_if(jobs_, [](const Waiting& waiting) { return waiting.onClose == OnClose::Drop; });
    changed_.notify_all();
}

bool DeviceThread::WaitIdle(std::optional<std::chrono::milliseconds> within)
{
    std::unique_lock guard(lock_);
    // A popped job still counts as work through `busy_`, so an empty queue alone is not idle.
    const auto isIdle = [this] { return !busy_ && jobs_.empty(); };
    if (!within) {
        changed_.wait(guard, isIdle);
        return true;
    }
    return changed_.wait_for(guard, *within, isIdle);
}

bool DeviceThread::idle() const
{
    std::lock_guard guard(lock_);
    return !busy_ && jobs_.empty();
}

void DeviceThread::Run()
{
    std::unique_lock guard(lock_);
    while (true) {
        changed_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_)
            return;
        Job job = std::move(jobs_.front().job);
        jobs_.pop_front();
        // `busy_` is set before the lock is released, so `WaitIdle` never sees an idle moment
        // between pop and run.
        busy_ = true;
        guard.unlock();
        job();
        job = nullptr;  // what the job holds goes before it counts as done
        guard.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

DeviceThread& GetDeviceThread()
{
    GetDeviceChannel();
    static DeviceThread thread;
    return thread;
}

}  // namespace zorvane
