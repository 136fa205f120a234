// What the target screens and the save prompt are as windows: keys, pointer events, buttons, cursor
// shapes and pictures.

#include "PixelProbes.h"
#include "TargetScreenFixture.h"

#include "calibration/TargetScreenButtons.h"
#include "pages/CSaveCaldataDlg.h"
#include "paint/Palette.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace zorvane {
namespace {

using testing::HasInk;
using testing::TextPixels;

// Typed fixture over both target screens, adding a lookup of the screen's buttons by id.
template <typename Screen>
class TargetScreenWindow : public testing::OnTargetScreen<Screen> {
protected:
    CMybutton* Button(int id) const
    {
        // A button is found by its object name, "id" followed by the number, so id 1008 is looked
        // up as "id1008"; a missing child gives null, which the tests assert against before use.
        return this->screen->template findChild<CMybutton*>(QStringLiteral("id%1").arg(id));
    }
};
// Every TYPED_TEST below runs once for each screen type that `testing::BothScreens` lists.
TYPED_TEST_SUITE(TargetScreenWindow, testing::BothScreens);

TYPED_TEST(TargetScreenWindow, CoversTheScreenWithACrosshairAndArrowsOverItsButtonsWhereItsLayoutPutsThem)
{
    this->StartScreen();
    // `CCalViewDlg` is placed by the two-point button layout; any other screen type is checked
    // against the nine-point layout.
    const TargetScreenButtons places = std::is_same_v<TypeParam, CCalViewDlg> ? TwoPointScreenButtons(this->display)
                                                                               : NinePointScreenButtons(this->display);
    EXPECT_EQ(this->screen->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(this->screen->cursor().shape(), Qt::CrossCursor);
    // Id 1008 must sit at the layout's exit place and 1007 at its reset place, each 152 x 52 from
    // that top-left corner and showing an arrow over the crosshair screen.
    for (auto [id, place] : {std::pair{1008, places.exit}, std::pair{1007, places.reset}}) {
        CMybutton* button = this->Button(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->geometry(), QRect(place.x, place.y, 152, 52)) << id;
        EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor) << id;
    }
}

TYPED_TEST(TargetScreenWindow, EnterHelpAndAltF4KeepTheScreenAndEscapeFinishesIt)
{
    this->StartScreen();
    QTest::keyClick(this->screen.get(), Qt::Key_Return);
    QTest::keyClick(this->screen.get(), Qt::Key_Enter);
    QTest::keyClick(this->screen.get(), Qt::Key_F1);
    QTest::keyClick(this->screen.get(), Qt::Key_Help);
    QTest::keyClick(this->screen.get(), Qt::Key_F4, Qt::AltModifier);
    // `close()` returns false when the close event is ignored, so this checks that a window-system
    // close request is refused.
    EXPECT_FALSE(this->screen->close()) << "a close request of the window system";
    EXPECT_TRUE(this->screen->isVisible());

    // Only Escape ends the screen: it is then hidden, the fixture has counted exactly one refresh,
    // and the settings the screen changed are back.
    this->Key(Qt::Key_Escape);
    EXPECT_FALSE(this->screen->isVisible());
    EXPECT_EQ(this->refreshes, 1);
    this->ExpectSettingsRestored();
}

TYPED_TEST(TargetScreenWindow, TheExitButtonFinishesAndTheResetButtonResetsTheFrame)
{
    FrameState state = this->State();
    // Both current calibrations are moved off by 9 before the screen starts, so the reset's effect
    // shows as current matching factory again.
    state.calibration.current.twoPoint[0] += 9;
    state.calibration.current.ninePoint[0] += 9;
    this->backend->frame().SetState(state);
    this->StartScreen();

    QTest::mouseClick(this->Button(1007), Qt::LeftButton);
    // Lets the device work started by the click complete before the frame's state is read back.
    testing::FinishDeviceWork();
    const FrameState::Calibration kept = this->State().calibration;
    EXPECT_EQ(kept.current, kept.factory);
    // The screen's session record, converted to wire form by the screen kind, must equal the
    // factory calibration as that kind keeps it; the reset does not close the screen.
    EXPECT_EQ(TestFixture::Kind::OnTheWire(this->screen->calibration().session.record),
              testing::AsInts(TestFixture::Kind::Kept(kept.factory)));
    EXPECT_TRUE(this->screen->isVisible());

    QTest::mouseClick(this->Button(1008), Qt::LeftButton);
    testing::FinishDeviceWork();
    EXPECT_FALSE(this->screen->isVisible());
}

// Without a pointer factory the screen's own mouse events are the frame's touches.
TEST(TargetScreenPointer, OnlyAMoveWithTheLeftButtonAloneAndNoShiftOrCtrlMovesTheTouch)
{
    testing::TestApplication();
    struct Case {
        const char* what;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        bool moves;
    };
    // Only a move holding the left button alone moves the touch; Alt does not stop it, while
    // Shift, Ctrl, a second button or no button do.
    const Case cases[] = {
        {"left button", Qt::LeftButton, Qt::NoModifier, true},
        {"left button, Alt held", Qt::LeftButton, Qt::AltModifier, true},
        {"left and right buttons", Qt::LeftButton | Qt::RightButton, Qt::NoModifier, false},
        {"left button, Shift held", Qt::LeftButton, Qt::ShiftModifier, false},
        {"left button, Ctrl held", Qt::LeftButton, Qt::ControlModifier, false},
        {"no button", Qt::NoButton, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCalViewDlg screen(nullptr);
        // The press at (150, 150) sets the touch, so a move that is ignored leaves the pointer
        // there.
        QTest::mousePress(&screen, Qt::LeftButton, {}, QPoint(150, 150));
        // As for any move, the event's own button is NoButton; `c.buttons` carries the buttons
        // held during the move, which is what the screen checks.
        QMouseEvent move(QEvent::MouseMove, QPointF(160, 140), QPointF(160, 140), Qt::NoButton, c.buttons,
                         c.modifiers);
        QApplication::sendEvent(&screen, &move);
        const TouchHold& touch = screen.calibration().session.touch;
        EXPECT_TRUE(touch.pressed);
        // A move that counts takes the pointer to (160, 140); otherwise it stays at the press
        // point.
        EXPECT_EQ(touch.pointer, (c.moves ? ScreenPoint{160, 140} : ScreenPoint{150, 150}));
    }
}

// The demo's pointer shows where the frame reports the held finger, and gives nothing while the frame
// moves no pointer (before Start, the frame is in the technician's touch mode).
using DemoPointerOnTheTwoPointScreen = testing::OnTargetScreen<CCalViewDlg>;

TEST_F(DemoPointerOnTheTwoPointScreen, GivesTheFramesReportOfTheHeldFingerAndMarksIt)
{
    const QPoint finger(150, 150);
    QTest::mousePress(screen.get(), Qt::LeftButton, {}, finger);
    EXPECT_FALSE(Touch().pressed) << "no pointer outside touch mode 1";
    QTest::mouseRelease(screen.get(), Qt::LeftButton, {}, finger);

    StartScreen();
    QTest::mousePress(screen.get(), Qt::LeftButton, {}, finger);
    // The frame's report for a finger at (150, 150) must differ from that point, so the test can
    // tell the reported position apart from the raw one.
    const ScreenPoint reported = backend->frame().ReportTouch({150, 150}).value();
    ASSERT_NE(reported, (ScreenPoint{150, 150})) << "the delivered frame is off";
    EXPECT_TRUE(Touch().pressed);
    EXPECT_EQ(Touch().pointer, reported);
    // A 17 x 17 square centred on the reported point, 8 pixels each side, where the red marker
    // must appear while pressed and vanish after release.
    const QRect marker(reported.x - 8, reported.y - 8, 17, 17);
    EXPECT_GT(testing::CountOf(screen->RenderPicture(), marker, palette::kRed.rgb()), 0);

    QTest::mouseRelease(screen.get(), Qt::LeftButton, {}, finger);
    EXPECT_FALSE(Touch().pressed);
    EXPECT_EQ(testing::CountOf(screen->RenderPicture(), marker, palette::kRed.rgb()), 0);
}

// The colour of the cross lines drawn through each target.
const QColor kCrossColour(193, 213, 232);

// Whether `colour` is within a pixel of `p`.
bool Near(const QImage& picture, ScreenPoint p, const QColor& colour)
{
    // Searches a 3 x 3 box centred on `p`: for p = (10, 10) that is x and y from 9 to 11.
    return testing::CountOf(picture, QRect(p.x - 1, p.y - 1, 3, 3), colour.rgb()) > 0;
}

using TwoPointPicture = testing::OnTargetScreen<CCalViewDlg>;

TEST_F(TwoPointPicture, CrossesAndDiscsOnBothTargetsAndOneMoreRingAroundTheActiveOneAtEveryStep)
{
    StartScreen();
    const ScreenPoint topLeft = TargetCentre(TwoPointTarget::TopLeft, display);
    const ScreenPoint bottomRight = TargetCentre(TwoPointTarget::BottomRight, display);
    // The ring count climbs by one per `AdvanceAnimation` from 0 to 5, and the sixth advance
    // brings it back to 0.
    for (int rings = 0; rings <= 5; ++rings) {
        SCOPED_TRACE(rings);
        ASSERT_EQ(screen->ringCount(), rings);
        const QImage picture = screen->RenderPicture();
        for (ScreenPoint centre : {topLeft, bottomRight}) {
            EXPECT_EQ(picture.pixelColor(centre.x, centre.y), palette::kBlue);
            EXPECT_EQ(picture.pixelColor(centre.x - 140, centre.y), kCrossColour);
            EXPECT_EQ(picture.pixelColor(centre.x, centre.y + 140), kCrossColour);
        }
        for (int ring = 0; ring < 5; ++ring) {
            // Ring radii are 20, 35, 50, 65 and 80; with rings = 2 only radii 20 and 35 show above
            // the top-left target, and the bottom-right target never shows any.
            const int radius = 20 + 15 * ring;
            EXPECT_EQ(Near(picture, {topLeft.x, topLeft.y - radius}, palette::kBlue), ring < rings) << radius;
            EXPECT_FALSE(Near(picture, {bottomRight.x, bottomRight.y - radius}, palette::kBlue)) << radius;
        }
        screen->AdvanceAnimation();
    }
    EXPECT_EQ(screen->ringCount(), 0);
}

using NinePointPicture = testing::OnTargetScreen<CCal9ViewDlg>;

TEST_F(NinePointPicture, CrossesAndDiscsOnEveryTargetAndTheMarkerOnEverySecondPaint)
{
    StartScreen();
    const NinePointLayout layout(display);
    const QImage first = screen->RenderPicture();
    const QImage second = screen->RenderPicture();
    for (int target = 0; target < NinePointLayout::kTargetCount; ++target) {
        SCOPED_TRACE(target);
        const ScreenPoint centre = layout.Centre(target);
        EXPECT_EQ(first.pixelColor(centre.x, centre.y), palette::kBlue);
        // The cross is probed 100 pixels from each centre against the sign of the target's
        // `Direction`: a positive component gives -100, a zero or negative one +100.
        const ScreenVector inwards{NinePointLayout::Direction(target).x > 0 ? -100 : 100,
                                   NinePointLayout::Direction(target).y > 0 ? -100 : 100};
        EXPECT_TRUE(Near(first, {centre.x + inwards.x, centre.y}, kCrossColour));
        EXPECT_TRUE(Near(first, {centre.x, centre.y + inwards.y}, kCrossColour));
    }
    const ScreenPoint active = layout.Centre(0);
    const ScreenPoint onMarker{active.x + 10, active.y + 11};  // clear of the cross
    // The marker near target 0 shows on one of two successive renders but not the other, and a
    // third render matches the first, so it alternates with each paint.
    EXPECT_NE(Near(first, onMarker, palette::kBlue), Near(second, onMarker, palette::kBlue));
    EXPECT_EQ(Near(first, onMarker, palette::kBlue), Near(screen->RenderPicture(), onMarker, palette::kBlue));
}

class SavePrompt : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the application exists before the prompt
    // widget is built.
    QApplication& application = testing::TestApplication();  // before the prompt
    CSaveCaldataDlg prompt;
};

TEST_F(SavePrompt, ItsPictureIsAFramedPanelWithATitleBandAndTheQuestion)
{
    EXPECT_EQ(prompt.size(), QSize(372, 170));
    const QImage picture = prompt.RenderPicture();
    // The outer corners carry the dark frame colour; the blue title band ends at row 40 and the
    // page background starts at row 41.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(33, 33, 33));
    EXPECT_EQ(picture.pixelColor(371, 169), QColor(33, 33, 33));
    EXPECT_EQ(picture.pixelColor(300, 40), palette::kBlue) << "title band, beside its bitmap";
    EXPECT_EQ(picture.pixelColor(300, 41), palette::kPageBackground);
    EXPECT_EQ(picture.pixelColor(370, 168), palette::kPageBackground);
    EXPECT_NE(picture.pixelColor(100, 20), palette::kBlue) << "the title bitmap";
    const QRect question(50, 80, 180, 20);
    // The question area must hold ink, some of it as text pixels on white.
    EXPECT_TRUE(HasInk(picture, question));
    EXPECT_GT(TextPixels(picture, question, qRgb(255, 255, 255)), 0) << "on white";
}

TEST_F(SavePrompt, EachButtonEndsItWithItsResultAndEnterAndEscapeDoNot)
{
    // Each button is 75 x 25 on row 130, with left edges 99 pixels apart: 50, 149 and 248.
    const std::tuple<int, QRect> buttons[] = {
        {save_answer::kYes, {50, 130, 75, 25}},
        {save_answer::kNo, {149, 130, 75, 25}},
        {save_answer::kCancel, {248, 130, 75, 25}},
    };
    for (const auto& [id, place] : buttons) {
        SCOPED_TRACE(id);
        auto* button = prompt.findChild<CMybutton*>(QStringLiteral("id%1").arg(id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->geometry(), place);
        // The prompt is reopened on every pass because the previous button click closed it;
        // Return, Enter and Escape must leave it open, and the click closes it with the button's
        // id as the result.
        prompt.open();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(&prompt, key);
        EXPECT_TRUE(prompt.isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(prompt.isVisible());
        EXPECT_EQ(prompt.result(), id);
    }
}

}  // namespace
}  // namespace zorvane
