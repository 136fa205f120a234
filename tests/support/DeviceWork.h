#pragma once

#include "pages/DeviceOperation.h"

#include <future>

namespace zorvane::testing {

// Lets the device thread finish every page operation started so far and hands the pages their results,
// as the event loop would. Waits on the thread, never sleeps.
using zorvane::FinishDeviceWork;

// A job that runs until the test lets it go.
class Gate {
public:
    void Open() { opened_.set_value(); }
    void Pass() { gate_.wait(); }
    // What a job keeps to wait at the gate, so that the gate may go before the job has passed.
    std::shared_future<void> passage() const { return gate_; }

private:
    std::promise<void> opened_;
    std::shared_future<void> gate_ = opened_.get_future().share();
};

}  // namespace zorvane::testing
