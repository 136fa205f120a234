// The target screens calibrate a real frame on a scaled screen. The frame works in the screen's
// pixels: it moves the system pointer there, and its record is in raw units of about one pixel. The
// window system hands the screen that pointer in the window's own coordinates (a fraction of a pixel
// at 150 %), and the screen measures, corrects and places its targets there. The loop must still
// reach every target, and the stored record must report each target on its centre.

#include "DeviceWork.h"
#include "LinkFixtures.h"
#include "ScaledScreen.h"
#include "TestApplication.h"

#include "calibration/NinePointTargets.h"
#include "calibration/TwoPointTargets.h"
#include "pages/CCal9ViewDlg.h"
#include "pages/CCalViewDlg.h"
#include "sim/TouchModel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace zorvane::testing {
namespace {

template <typename Screen>
struct TargetsOf;

template <>
struct TargetsOf<CCalViewDlg> {
    static constexpr CalibrationKind kKind = CalibrationKind::TwoPoint;
    static std::vector<ScreenPoint> On(ScreenSize screen)
    {
        return {TargetCentre(TwoPointTarget::TopLeft, screen), TargetCentre(TwoPointTarget::BottomRight, screen)};
    }
};

template <>
struct TargetsOf<CCal9ViewDlg> {
    static constexpr CalibrationKind kKind = CalibrationKind::NinePoint;
    static std::vector<ScreenPoint> On(ScreenSize screen)
    {
        const auto centres = NinePointLayout(screen).Centres();
        return {centres.begin(), centres.end()};
    }
};

template <typename Screen>
class OnScaledTargetScreen : public SimulatedLink {
protected:
    static constexpr int kTickLimit = 2000;  // per held touch; a converging run needs far fewer

    void SetUp() override
    {
        SimulatedLink::SetUp();
        TestApplication();
        FrameState state = State();
        state.calibration.kind = TargetsOf<Screen>::kKind;
        backend->frame().SetState(state);
        // Delivered for the screen's pixels, so a little off where its targets will be.
        backend->frame().DeliverFor({kScreenPixels.width(), kScreenPixels.height()});
        screen = std::make_unique<Screen>(nullptr, TargetPointerFactory{});  // the system pointer
        screen->SetSavePrompt([] { return save_answer::kYes; });
    }

    // Where the finger on `target` (window coordinates) rests on the glass, in the screen's pixels.
    static FingerPosition FingerOn(ScreenPoint target)
    {
        return {target.x * ScreenScale(), target.y * ScreenScale()};
    }

    std::optional<ScreenPoint> Reported(FingerPosition finger) const { return backend->frame().ReportTouch(finger); }

    // The frame moves the system pointer to `pixel`; the window system tells the screen's window.
    void PointerEvent(ScreenPoint pixel, QEvent::Type type, Qt::MouseButton button)
    {
        const QPointF at = QPointF(pixel.x, pixel.y) / ScreenScale();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        qt_handleMouseEvent(screen->windowHandle(), at, at, held, button, type, Qt::NoModifier, ++timestamp_);
    }

    // A finger rests on `finger` until the screen has used the touch up; false if it never did.
    bool Hold(FingerPosition finger)
    {
        std::optional<ScreenPoint> shown = Reported(finger);
        if (!shown)
            return false;
        PointerEvent(*shown, QEvent::MouseButtonPress, Qt::LeftButton);
        for (int tick = 0; tick < kTickLimit; ++tick) {
            if (!screen->isVisible() || !screen->calibration().session.touch.pressed)
                return true;
            screen->Tick();
            FinishDeviceWork();  // a correction written
            const std::optional<ScreenPoint> now = Reported(finger);
            if (now && *now != *shown) {
                shown = now;
                PointerEvent(*shown, QEvent::MouseMove, Qt::NoButton);
            }
        }
        return false;
    }

    std::unique_ptr<Screen> screen;

private:
    int timestamp_ = 0;
};

using BothScreens = ::testing::Types<CCalViewDlg, CCal9ViewDlg>;
TYPED_TEST_SUITE(OnScaledTargetScreen, BothScreens);

TYPED_TEST(OnScaledTargetScreen, CalibratesAFrameThatWorksInTheScreensPixels)
{
    const QSize logical = QGuiApplication::primaryScreen()->size();
    ASSERT_EQ(logical, (QSizeF(kScreenPixels) / ScreenScale()).toSize());

    this->screen->Start();
    FinishDeviceWork();
    ASSERT_TRUE(this->screen->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(this->screen.get()));
    const ScreenSize size = this->screen->screenSize();
    EXPECT_EQ(QSize(size.width, size.height), logical);

    const std::vector<ScreenPoint> targets = TargetsOf<TypeParam>::On(size);
    for (std::size_t target = 0; target < targets.size(); ++target)
        ASSERT_TRUE(this->Hold(this->FingerOn(targets[target]))) << "target " << target;
    EXPECT_FALSE(this->screen->isVisible());

    // The frame keeps what the loop found: every target reports within a pixel of its centre.
    for (const ScreenPoint target : targets) {
        FrameState measured = this->State();
        measured.settings.touchMode = 1;  // the pointer as the target screens see it
        measured.calibration.current = measured.calibration.stored;
        const std::optional<ScreenPoint> kept = ReportedPointer(measured, this->FingerOn(target));
        ASSERT_TRUE(kept);
        EXPECT_NEAR(kept->x / ScreenScale(), target.x, 1) << "target at " << target.x << ", " << target.y;
        EXPECT_NEAR(kept->y / ScreenScale(), target.y, 1) << "target at " << target.x << ", " << target.y;
    }
}

}  // namespace
}  // namespace zorvane::testing
