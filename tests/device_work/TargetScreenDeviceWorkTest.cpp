// A target screen's run on the device thread: the screen never waits on the frame at Begin, takes no
// device input while a sequence runs, and gives the frame its settings back exactly once, whichever way
// the run ends. The screen is never put on a display (no painting on Qt's threads).

#include "DeviceWork.h"
#include "LinkFixtures.h"
#include "TestApplication.h"

#include "pages/CCalViewDlg.h"
#include "protocol/CommandTable.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace zorvane::testing {
namespace {

constexpr std::uint8_t kTechniciansTouchMode = touch_mode::kMultiTouch;
constexpr int kTickLimit = 2000;

// Public: the cases of a table reach it through a reference.
class TargetScreenOnTheDeviceThread : public SimulatedLink {
public:
    void SetUp() override
    {
        SimulatedLink::SetUp();
        TestApplication();
        found_ = State();
        found_.calibration.kind = CalibrationKind::TwoPoint;
        found_.settings.touchMode = kTechniciansTouchMode;
        NewScreen();
    }

    // The frame as the technician found it, and a screen that has not begun.
    void NewScreen()
    {
        backend->frame().SetState(found_);
        requestsBefore_ = backend->ReceivedRequests().size();
        screen = std::make_unique<CCalViewDlg>(nullptr);
        screen->setAttribute(Qt::WA_DontShowOnScreen);
        screen->SetSavePrompt([this] { return prompt(); });
    }

    // Keeps the device thread busy until the gate opens: what is posted meanwhile waits behind it.
    static void HoldDeviceThread(Gate& gate)
    {
        GetDeviceThread().Post([passage = gate.passage()] { passage.wait(); });
    }

    // A finger rests two pixels off the first target until the run has written a correction.
    void Change()
    {
        QTest::mousePress(screen.get(), Qt::LeftButton, {}, QPoint(152, 150));
        for (int tick = 0; tick < kTickLimit && !screen->calibration().changed(); ++tick) {
            screen->Tick();
            FinishDeviceWork();
        }
        ASSERT_TRUE(screen->calibration().changed());
        QTest::mouseRelease(screen.get(), Qt::LeftButton, {}, QPoint(152, 150));
    }

    // How many times the screen's frame received `command`.
    long CountOf(const Command& command) const
    {
        const std::vector<Report> requests = backend->ReceivedRequests();
        return std::count(requests.begin() + static_cast<std::ptrdiff_t>(requestsBefore_), requests.end(),
                          command.request);
    }
    // How many times the frame was told the screen closed.
    long Ends() const { return CountOf(commands::Command04(1)); }

    void ExpectTechniciansSettings() const
    {
        const FrameState::Settings settings = State().settings;
        EXPECT_EQ(settings.touchMode, kTechniciansTouchMode);
        EXPECT_EQ(settings.command04, std::optional<std::uint8_t>(1));
        EXPECT_EQ(settings.commandA212, std::optional<std::uint8_t>(1));
    }

    std::unique_ptr<CCalViewDlg> screen;
    std::function<int()> prompt = [] { return save_answer::kYes; };
    FrameState found_;

private:
    std::size_t requestsBefore_ = 0;
};

// The old screen read the record before it showed: a silent frame held the window for the time-outs.
TEST_F(TargetScreenOnTheDeviceThread, ASilentFrameAtBeginLeavesTheScreenShownAndDeafUntilItReportsFailure)
{
    backend->FailAll(Fault::NoReply());
    Gate gate;
    HoldDeviceThread(gate);
    screen->Start();
    EXPECT_TRUE(screen->isVisible()) << "shown while Begin waits for the frame";
    EXPECT_TRUE(screen->ticking());
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    screen->Reset();
    screen->Tick();
    EXPECT_TRUE(screen->isVisible()) << "no End, reset or tick while Begin runs";

    gate.Open();
    FinishDeviceWork();
    backend->ClearFaults();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_FALSE(screen->ticking());
    EXPECT_EQ(Ends(), 0);
    EXPECT_EQ(CountOf(commands::ResetCalibration()), 0);
    EXPECT_EQ(State().settings.touchMode, kTechniciansTouchMode);
    EXPECT_EQ(State().settings.commandA212, std::nullopt);
}

// Every way out: End goes out once, after what the screen asked before, and the close sequence (which
// drops the device work still waiting) never drops it.
TEST_F(TargetScreenOnTheDeviceThread, EveryWayOutGivesTheSettingsBackOnceAndCommitsOnlyOnYes)
{
    using Run = TargetScreenOnTheDeviceThread;
    struct Case {
        const char* way;
        bool begun;   // Begin has finished before the way out is taken
        bool change;  // and a correction was written
        int answer;
        std::function<void(Run&)> end;
        bool commits;
    };
    const auto closeSequence = [] { GetDeviceThread().DropPending(); };
    const auto escape = [](Run& t) { QTest::keyClick(t.screen.get(), Qt::Key_Escape); };
    const Case cases[] = {
        {"Esc, nothing changed", true, false, save_answer::kYes, escape, false},
        {"the exit button, 是", true, true, save_answer::kYes,
         [](Run& t) { t.screen->findChild<QAbstractButton*>(QStringLiteral("id1008"))->click(); }, true},
        {"Esc, 否", true, true, save_answer::kNo, escape, false},
        {"Esc, 取消, Esc, 是", true, true, save_answer::kCancel,
         [escape](Run& t) {
             escape(t);
             EXPECT_TRUE(t.screen->isVisible()) << "取消 goes on";
             t.prompt = [] { return save_answer::kYes; };
             escape(t);
         },
         true},
        {"Esc behind busy device work, then the close sequence", true, true, save_answer::kYes,
         [escape, closeSequence](Run& t) {
             Gate gate;
             HoldDeviceThread(gate);
             escape(t);
             closeSequence();
             gate.Open();
         },
         true},
        {"a signal on the shown screen", true, true, save_answer::kYes,
         [closeSequence](Run& t) {
             t.screen->Abandon();
             closeSequence();
         },
         false},
        {"a signal while the prompt is open", true, true, save_answer::kYes,
         [escape, closeSequence](Run& t) {
             t.prompt = [&t, closeSequence] {
                 t.screen->Abandon();
                 closeSequence();
                 return save_answer::kNotAsked;  // what the prompt answers once abandoned
             };
             escape(t);
         },
         false},
        {"a signal while Begin waits for the device thread", false, false, save_answer::kYes,
         [](Run& t) {
             Gate gate;
             HoldDeviceThread(gate);
             t.screen->Start();
             t.screen->Abandon();
             gate.Open();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        NewScreen();
        if (c.begun) {
            screen->Start();
            FinishDeviceWork();
            ASSERT_TRUE(screen->isVisible());
        }
        if (c.change)
            Change();
        const FrameState::CalibrationRecords written = State().calibration.current;
        prompt = [answer = c.answer] { return answer; };

        c.end(*this);
        FinishDeviceWork();
        GetDeviceThread().WaitIdle();

        EXPECT_FALSE(screen->isVisible());
        EXPECT_EQ(Ends(), 1);
        ExpectTechniciansSettings();
        const FrameState::Calibration after = State().calibration;
        EXPECT_EQ(after.stored != found_.calibration.stored, c.commits) << "committed";
        if (c.answer == save_answer::kNo)
            EXPECT_EQ(after.current, after.factory) << "reset";
        else
            EXPECT_EQ(after.current, written);
    }
}

// Closing drops a Begin that has not reached the frame: the frame keeps what it had, and nothing is
// given back that was never taken.
TEST_F(TargetScreenOnTheDeviceThread, ASignalBeforeBeginReachedTheFrameLeavesTheFrameUntouched)
{
    Gate gate;
    HoldDeviceThread(gate);
    screen->Start();
    screen->Abandon();
    GetDeviceThread().DropPending();
    gate.Open();
    FinishDeviceWork();
    GetDeviceThread().WaitIdle();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(CountOf(commands::SetTouchMode(touch_mode::kMouse)), 0);
    EXPECT_EQ(State().settings.touchMode, kTechniciansTouchMode);
    EXPECT_EQ(State().settings.command04, std::nullopt);
    EXPECT_EQ(State().settings.commandA212, std::nullopt);
}

}  // namespace
}  // namespace zorvane::testing
