// The drawing setup dialog: the limits of its arrow buttons and the two-digit texts, the grid buttons
// inert while the grid is off, the colour radio chosen from the given colour, what OK and cancel hand
// back, Enter and Escape, and its painting and control colours.

#include "PageControls.h"
#include "PixelProbes.h"
#include "TestApplication.h"

#include "pages/CDrawSetupDlg.h"
#include "paint/Palette.h"

#include <QApplication>
#include <QCheckBox>
#include <QPixmap>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace zorvane::testing {
namespace {

using Dialog = CDrawSetupDlg;

// Dialogs are built directly in most tests. Only the OK, cancel and key tests run them modally
// through Run.
class DrawSetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }

    // Clicks a bitmap button `times` times.
    static void Press(const Dialog& dialog, int id, int times = 1)
    {
        // With times 0 it clicks nothing.
        for (int click = 0; click < times; ++click)
            ClickControl(dialog, id);
    }
    // On the indicator: a caption covers only part of the control.
    static void Tick(const Dialog& dialog, int id)
    {
        auto& control = ControlOf<QAbstractButton>(dialog, id);
        // 8 pixels from the left edge, halfway down: on the indicator.
        QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(8, control.height() / 2));
    }

    // RunDrawSetup on `settings`, the open dialog worked by `work` once its loop runs.
    static std::optional<DrawSettings> Run(const DrawSettings& settings, std::function<void(Dialog&)> work)
    {
        // A zero-delay timer fires only once the event loop runs, which is inside RunDrawSetup's
        // modal loop, so the dialog is then the active modal widget.
        QTimer::singleShot(0, [work] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            work(*dialog);
            // A dialog still open would hold the test in its loop for ever.
            EXPECT_FALSE(dialog->isVisible());
            // Ending the dialog with -1 leaves the loop, so a work step that failed to close it
            // fails the test instead of hanging it.
            if (dialog->isVisible())
                dialog->done(-1);
        });
        // Gives the settings when OK ended the dialog and nullopt otherwise, as the OK and cancel
        // tests expect.
        return RunDrawSetup(nullptr, settings);
    }
};

TEST_F(DrawSetupDialogTest, ArrowsStopAtTheirLimitsAndTheTextsShowTwoDigits)
{
    struct Case {
        const char* name;
        DrawSettings start;
        int button;
        int presses;
        int lineWidth, gridSpacing;
        const char* widthText;
        const char* gridText;
    };
    DrawSettings grid;
    grid.gridOn = 1;
    // wide starts near the upper limits and narrow near the lower ones, both with the grid on so
    // that the spacing arrows act.
    DrawSettings wide = grid;
    wide.lineWidth = 8;
    wide.gridSpacing = 97;
    DrawSettings narrow = grid;
    narrow.lineWidth = 3;
    narrow.gridSpacing = 12;
    // Traced: width 8 plus four presses stops at 10; 3 minus four stops at 1, shown as "01";
    // spacing 97 plus five stops at 100, shown in three digits; 12 minus four stops at 10.
    const Case cases[] = {
        {"width up", wide, Dialog::kWidthUpButton, 4, 10, 97, "线宽( 10 )", "网格( 97 )"},
        {"width down", narrow, Dialog::kWidthDownButton, 4, 1, 12, "线宽( 01 )", "网格( 12 )"},
        {"spacing up", wide, Dialog::kSpacingUpButton, 5, 8, 100, "线宽( 08 )", "网格( 100 )"},
        {"spacing down", narrow, Dialog::kSpacingDownButton, 4, 3, 10, "线宽( 03 )", "网格( 10 )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog dialog(c.start);

        Press(dialog, c.button, c.presses);

        EXPECT_EQ(dialog.settings().lineWidth, c.lineWidth);
        EXPECT_EQ(dialog.settings().gridSpacing, c.gridSpacing);
        EXPECT_EQ(dialog.LineWidthText(), QString::fromUtf8(c.widthText));
        EXPECT_EQ(dialog.GridText(), QString::fromUtf8(c.gridText));
    }
}

TEST_F(DrawSetupDialogTest, GridButtonsDoNothingWhileTheGridIsOff)
{
    // The grid is off, so the three spacing presses leave 40 untouched.
    Dialog dialog(DrawSettings{.gridOn = 0, .gridSpacing = 40});
    Press(dialog, Dialog::kSpacingUpButton);
    Press(dialog, Dialog::kSpacingDownButton, 2);
    EXPECT_EQ(dialog.settings().gridSpacing, 40);
    EXPECT_EQ(dialog.GridText(), QStringLiteral("网格( 40 )"));

    // Ticking the grid box turns the grid on, and one press then raises 40 to 41, a step of 1.
    Tick(dialog, Dialog::kGridBox);
    Press(dialog, Dialog::kSpacingUpButton);
    EXPECT_EQ(dialog.settings().gridOn, 1);
    EXPECT_EQ(dialog.settings().gridSpacing, 41);
}

TEST_F(DrawSetupDialogTest, TheGivenColourSelectsItsRadio)
{
    struct Case {
        QColor colour;
        int radio;  // 0: none
    };
    const Case cases[] = {
        {palette::kRed, Dialog::kRedRadio},
        {palette::kGreen, Dialog::kGreenRadio},
        {palette::kOrange, Dialog::kYellowRadio},
        {palette::kBlue, Dialog::kBlueRadio},
        {QColor(1, 2, 3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour.name().toStdString());
        const Dialog dialog(DrawSettings{.penColour = c.colour});
        for (int id : {Dialog::kRedRadio, Dialog::kGreenRadio, Dialog::kYellowRadio, Dialog::kBlueRadio})
            EXPECT_EQ(ControlOf<QRadioButton>(dialog, id).isChecked(), id == c.radio) << id;
        // The index is the radio's offset from kRedRadio, which assumes the four radio ids follow
        // one another from it.
        EXPECT_EQ(dialog.colourIndex(), c.radio ? c.radio - Dialog::kRedRadio : -1);
    }
}

TEST_F(DrawSetupDialogTest, OkHandsBackTheEditsAndCancelNothing)
{
    const DrawSettings start;
    const auto edit = [](Dialog& dialog) {
        Tick(dialog, Dialog::kBlueRadio);
        Tick(dialog, Dialog::kGridBox);
        Press(dialog, Dialog::kSpacingUpButton, 3);
        Press(dialog, Dialog::kWidthDownButton);
    };
    // Blue, grid on, spacing up three and width down one, then OK.
    const std::optional<DrawSettings> edited = Run(start, [&](Dialog& dialog) {
        edit(dialog);
        Press(dialog, Dialog::kOkButton);
    });
    ASSERT_TRUE(edited);
    EXPECT_EQ(*edited, (DrawSettings{.lineWidth = start.lineWidth - 1,
                                     .gridOn = 1,
                                     .gridSpacing = start.gridSpacing + 3,
                                     .penColour = palette::kBlue}));

    // Cancel after the same edits hands back nothing.
    EXPECT_FALSE(Run(start, [&](Dialog& dialog) {
        edit(dialog);
        Press(dialog, Dialog::kCancelButton);
    }));
}

TEST_F(DrawSetupDialogTest, EnterIsOkAndEscapeIsCancel)
{
    // Builds a work step that picks green and then presses the given key on the dialog.
    const auto pressing = [](Qt::Key key) {
        return [key](Dialog& dialog) {
            Tick(dialog, Dialog::kGreenRadio);
            QTest::keyClick(&dialog, key);
        };
    };
    // Return accepts the dialog, so the green pen comes back.
    const std::optional<DrawSettings> entered = Run({}, pressing(Qt::Key_Return));
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->penColour, palette::kGreen);
    // Escape cancels, so nothing comes back.
    EXPECT_FALSE(Run({}, pressing(Qt::Key_Escape)));
}

TEST_F(DrawSetupDialogTest, PaintsItsFrameTitleLinesTextsAndControlColours)
{
    Dialog dialog(DrawSettings{.gridOn = 1});
    const QImage picture = dialog.RenderPicture();
    const int w = Dialog::kWidth;
    const int h = Dialog::kHeight;
    // The picture is exactly the dialog's size, so the edge rows and columns below are its frame.
    EXPECT_EQ(picture.size(), QSize(w, h));
    EXPECT_TRUE(AllOf(picture, {0, 0, w, 1}, palette::kBlue));
    EXPECT_TRUE(AllOf(picture, {0, h - 1, w, 1}, palette::kBlue));
    EXPECT_TRUE(AllOf(picture, {w - 1, 0, 1, h}, palette::kBlue));
    // The title band runs from x 201 to the inner edge, rows 1 to 40.
    EXPECT_TRUE(AllOf(picture, {201, 1, w - 202, 40}, palette::kBlue)) << "the band right of the title";
    // More than 20 white pixels in the title's area count as its text.
    EXPECT_GT(TextPixels(picture, {1, 1, 200, 39}, qRgb(255, 255, 255)), 20) << "the white title";
    EXPECT_TRUE(AllOf(picture, {5, 100, w - 11, 1}, palette::kLine));
    EXPECT_TRUE(AllOf(picture, {230, 45, 1, 50}, palette::kLine));
    EXPECT_TRUE(AllOf(picture, {5, 170, w - 11, 1}, palette::kLine));
    // The pixel just below the band's left end shows the page background.
    EXPECT_EQ(picture.pixelColor(1, 41), palette::kPageBackground);
    EXPECT_TRUE(HasInk(picture, {40, 60, 100, 20}));
    EXPECT_TRUE(HasInk(picture, {250, 60, 100, 20}));

    const QImage shown = dialog.grab().toImage();
    for (int id :
         {Dialog::kRedRadio, Dialog::kGreenRadio, Dialog::kYellowRadio, Dialog::kBlueRadio, Dialog::kGridBox}) {
        const auto& control = ControlOf<QWidget>(dialog, id);
        // Each control must be painted in its own palette's Window colour, checked one pixel
        // inside its top-right corner.
        const QColor expected = control.palette().color(QPalette::Window);
        EXPECT_EQ(shown.pixelColor(control.geometry().right() - 1, control.geometry().top() + 1), expected) << id;
    }
    // The yellow radio's colour is orange, and the grid box's is green.
    EXPECT_EQ(ControlOf<QWidget>(dialog, Dialog::kYellowRadio).palette().color(QPalette::Window), palette::kOrange);
    EXPECT_EQ(ControlOf<QWidget>(dialog, Dialog::kGridBox).palette().color(QPalette::Window), palette::kGreen);
}

}  // namespace
}  // namespace zorvane::testing
