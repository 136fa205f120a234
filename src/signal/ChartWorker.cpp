/*
 * Runs the chart's draw-then-acquire loop on a thread started in the constructor. Stop and StopBy
 * both raise the chart's exit request and join the thread. StopBy first waits on ended_, under
 * endLock_, only until its deadline.
 */
#include "signal/ChartWorker.h"

#include "signal/AcquisitionStep.h"
#include "signal/ScanChart.h"

namespace zorvane {

ChartWorker::ChartWorker(ScanChart& chart, DrawStep draw) : chart_(chart), draw_(std::move(draw))
{
    // The thread starts in the body, after chart_ and draw_ are set, so Run never sees them unset.
    thread_ = std::thread([this] { Run(); });
}

ChartWorker::~ChartWorker() { Stop(); }

void ChartWorker::Stop()
{
    chart_.exitRequest().Raise();
    if (thread_.joinable())
        thread_.join();
}

bool ChartWorker::StopBy(std::chrono::steady_clock::time_point deadline)
{
    chart_.exitRequest().Raise();
    {
        std::unique_lock guard(endLock_);
        if (!endChanged_.wait_until(guard, deadline, [this] { return ended_; }))
            return false;
    }
    if (thread_.joinable())
        thread_.join();
    return true;
}

void ChartWorker::Run()
{
    while (!chart_.exitRequest().raised()) {
        draw_(chart_);
        AcquisitionStep(chart_);
    }
    // This runs once the loop exits, so requests raised during the last step still go out before
    // ended_ is set.
    SendPendingRequests(chart_);
    {
        std::lock_guard guard(endLock_);
        ended_ = true;
    }
    endChanged_.notify_all();
}

}  // namespace zorvane
