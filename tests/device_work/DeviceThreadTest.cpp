// The window program's device thread and a page's operation on it: order, one operation per page, results
// back on the interface thread, nothing for a page that is gone, and closing.

#include "DeviceWork.h"
#include "LinkFixtures.h"
#include "TestApplication.h"

#include "pages/DeviceOperation.h"
#include "pages/DeviceThread.h"

#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace zorvane::testing {
namespace {

using namespace std::chrono_literals;

// Job 1 signals that it began and then blocks at the gate, so jobs 2 and 5 are still queued when
// DropPending runs. Only job 5, posted with OnClose::Run, survives the drop. Jobs 3 and 4 are
// posted after it and run in post order, which gives 1, 5, 3, 4.
TEST(DeviceThread, RunsJobsInTheOrderPostedAndDropsOnlyThoseNotBegunThatClosingMayDrop)
{
    DeviceThread thread;
    std::mutex lock;
    std::vector<int> ran;
    // Each recorded job appends under the mutex, because the jobs run on the device thread while
    // the test thread reads `ran` at the end.
    const auto record = [&](int job) {
        return [&, job] {
            std::lock_guard guard(lock);
            ran.push_back(job);
        };
    };
    Gate gate;
    // Waiting on this promise makes sure job 1 is under way, not pending, when DropPending runs.
    // Otherwise job 1 could be dropped as well and the expected order would not hold.
    std::promise<void> entered;
    thread.Post([&] {
        entered.set_value();
        gate.Pass();
        record(1)();
    });
    thread.Post(record(2));
    thread.Post(record(5), DeviceThread::OnClose::Run);
    entered.get_future().wait();
    // With a 10 ms limit WaitIdle gives up and returns false, since job 1 is held at the gate.
    EXPECT_FALSE(thread.WaitIdle(10ms)) << "a job under way";

    thread.DropPending();
    thread.Post(record(3));
    thread.Post(record(4));
    gate.Open();
    ASSERT_TRUE(thread.WaitIdle());
    std::lock_guard guard(lock);
    EXPECT_EQ(ran, (std::vector<int>{1, 5, 3, 4})) << "a job that must run on closing is kept";
}

// The simulated link and the test application are both set up before any test body makes a
// QWidget.
class PageOperation : public SimulatedLink {
protected:
    void SetUp() override
    {
        SimulatedLink::SetUp();
        TestApplication();
    }
};

// The gate holds the first work on the device thread, so the second Start comes while it runs and
// must return false.
TEST_F(PageOperation, RunsOffTheInterfaceThreadOneAtATimeAndHandsTheResultBackQueued)
{
    QWidget page;
    DeviceOperation operation(page);
    Gate gate;
    QThread* ranOn = nullptr;
    std::vector<int> results;
    ASSERT_TRUE(operation.Start(
        [&] {
            ranOn = QThread::currentThread();
            gate.Pass();
            return 7;
        },
        [&](int result) { results.push_back(result); }));
    EXPECT_TRUE(operation.running());
    EXPECT_FALSE(operation.Start([] { return 8; }, [&](int result) { results.push_back(result); }))
        << "a second click while one runs starts nothing";

    gate.Open();
    // After WaitIdle the device thread is done, yet the result has not arrived; it is queued for
    // the interface thread, and FinishDeviceWork is what delivers it here.
    GetDeviceThread().WaitIdle();
    EXPECT_TRUE(results.empty()) << "the result waits for the interface thread's event loop";
    FinishDeviceWork();
    EXPECT_EQ(results, std::vector<int>{7});
    EXPECT_NE(ranOn, QThread::currentThread());
    EXPECT_FALSE(operation.running());
    // Work that returns nothing pairs with a result callback that takes no argument; once the
    // first result is in, a new Start is accepted.
    EXPECT_TRUE(operation.Start([] {}, [&] { results.push_back(9); }));
    FinishDeviceWork();
    EXPECT_EQ(results, (std::vector<int>{7, 9}));
}

// Without an event loop, a result that starts more work gets that work's result too, however fast the
// device thread was done with it.
TEST_F(PageOperation, FinishingTheWorkAlsoFinishesWhatAResultStarted)
{
    QWidget page;
    DeviceOperation first(page);
    DeviceOperation second(page);
    std::vector<int> results;
    // Twenty rounds, because whether the second work is already done when the first result runs
    // depends on timing.
    for (int round = 0; round < 20; ++round) {
        results.clear();
        first.Start([] { return 1; }, [&](int result) {
            results.push_back(result);
            second.Start([] { return 2; }, [&](int next) { results.push_back(next); });
        });
        FinishDeviceWork();
        ASSERT_EQ(results, (std::vector<int>{1, 2})) << "round " << round;
    }
}

// Destroying the operation must block until its work has passed the gate, since workEnded is
// checked right after. Only then does the page go, and FinishDeviceWork afterwards delivers
// nothing to it.
TEST_F(PageOperation, APageThatGoesGetsNoResultAndWaitsForItsWork)
{
    bool delivered = false;
    bool workEnded = false;
    Gate gate;
    auto page = std::make_unique<QWidget>();
    auto operation = std::make_unique<DeviceOperation>(*page);
    operation->Start(
        [&] {
            gate.Pass();
            workEnded = true;
            return 1;
        },
        [&](int) { delivered = true; });
    gate.Open();
    operation.reset();
    EXPECT_TRUE(workEnded) << "the operation's end waited for its work";
    page.reset();
    FinishDeviceWork();
    EXPECT_FALSE(delivered);
}

// The busy cursor is waited for with qWaitFor for up to 5000 ms rather than checked at once. After
// the result, the page's own CrossCursor must be back.
TEST_F(PageOperation, ASlowOperationShowsTheBusyCursorUntilItsResult)
{
    QWidget page;
    page.setCursor(Qt::CrossCursor);
    DeviceOperation operation(page);
    Gate gate;
    operation.Start([&] { gate.Pass(); }, [] {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.cursor().shape() == Qt::BusyCursor; }, 5000));
    gate.Open();
    FinishDeviceWork();
    EXPECT_EQ(page.cursor().shape(), Qt::CrossCursor) << "the page's own cursor comes back";
}

}  // namespace
}  // namespace zorvane::testing
