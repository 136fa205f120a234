#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace zorvane {

// The window program's one thread for talking to the frame: pages hand it whole operations of their
// window-free models, which run one after the other in the order they were posted, so the interface
// thread never waits on the frame. A job knows nothing of windows; how its result gets back is the
// poster's (DeviceOperation). Closing drops the jobs not yet begun, except those that give the frame
// back what the program changed; the destructor drops every one, then waits for the job under way
// and joins.
class DeviceThread {
public:
    using Job = std::function<void()>;
    // Whether closing drops the job while it waits.
    enum class OnClose { Drop, Run };

    DeviceThread();
    ~DeviceThread();
    DeviceThread(const DeviceThread&) = delete;
    DeviceThread& operator=(const DeviceThread&) = delete;

    // Any thread. Ignored once the thread is stopping.
    void Post(Job job, OnClose onClose = OnClose::Drop);
    // The jobs not begun yet are forgotten, but for those posted with OnClose::Run; the one under
    // way runs to its end.
    void DropPending();
    // Returns once no job runs or waits, or false when `within` passes first.
    bool WaitIdle(std::optional<std::chrono::milliseconds> within = std::nullopt);
    bool idle() const;

private:
    void Run();

    mutable std::mutex lock_;
    std::condition_variable changed_;
    struct Waiting {
        Job job;
        OnClose onClose;
    };

    std::deque<Waiting> jobs_;  // guarded by lock_
    bool busy_ = false;     // guarded by lock_: a job is under way
    bool stopping_ = false; // guarded by lock_
    std::thread thread_;    // last: started once everything it uses exists
};

// The process-wide device thread. It is made after the device channel, so at process end it is
// stopped (its job under way finished) before the channel goes.
DeviceThread& GetDeviceThread();

}  // namespace zorvane
