// The simulation view: the start button's caption and scale, the scan switches changing the beams drawn,
// the screen it covers, and Enter and Esc closing it when the advanced page runs it modally.

#include "LinkFixtures.h"
#include "PageControls.h"
#include "PixelProbes.h"
#include "TestApplication.h"

#include "pages/CAdvancecdDlg.h"
#include "pages/CSimulationDlg.h"
#include "paint/Palette.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace zorvane::testing {
namespace {

using View = CSimulationDlg;

class SimulationViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Widgets need an application object, so it is made before the owner and the view.
        TestApplication();
        owner = std::make_unique<QWidget>();
        // The owner gets a fixed size, so each test starts from the same parent.
        owner->resize(1006, 713);
        // The view is parented to the owner and built through OnInitDialog before any test looks
        // up its controls by id.
        view = std::make_unique<View>(owner.get());
        view->OnInitDialog();
    }

    // Looks the control up by its id and returns a reference into the view, so text and checked
    // state are read live.
    QPushButton& Button(int id) const { return ControlOf<QPushButton>(*view, id); }

    // Which directions' beams the picture shows: front red, middle green, back blue.
    std::array<bool, 3> BeamsDrawn() const
    {
        // A fresh picture on each call, so it reflects the switches as they stand after the last
        // click.
        const QImage picture = view->RenderPicture();
        // A direction counts as drawn if even one pixel of the picture has exactly its palette
        // colour.
        const auto drawn = [&](const QColor& colour) { return CountOf(picture, picture.rect(), colour.rgb()) > 0; };
        return {drawn(palette::kRed), drawn(palette::kGreen), drawn(palette::kBlue)};
    }

    std::unique_ptr<QWidget> owner;
    // Declared after the owner, so it is destroyed first; in the other order the owner would
    // delete its child view and the unique_ptr would then delete it a second time.
    std::unique_ptr<View> view;
};

TEST_F(SimulationViewTest, TheStartButtonTogglesTheRunAndItsCaption)
{
    EXPECT_EQ(Button(View::kStartButton).text(), QStringLiteral("开始"));
    EXPECT_FALSE(view->running());

    ClickControl(*view, View::kStartButton);
    EXPECT_TRUE(view->running());
    EXPECT_EQ(Button(View::kStartButton).text(), QStringLiteral("停止"));
    // Each scale is a fixed extent divided by the view's own size in pixels: a view 1552 pixels
    // wide gives an xScale of 6208 / 1552 = 4.
    EXPECT_FLOAT_EQ(view->xScale(), 6208.0f / static_cast<float>(view->width()));
    EXPECT_FLOAT_EQ(view->yScale(), 3520.0f / static_cast<float>(view->height()));

    ClickControl(*view, View::kStartButton);
    EXPECT_FALSE(view->running());
    EXPECT_EQ(Button(View::kStartButton).text(), QStringLiteral("开始"));
}

TEST_F(SimulationViewTest, TheSwitchesChooseTheDirectionsWhoseBeamsAreDrawn)
{
    using Drawn = std::array<bool, 3>;
    EXPECT_EQ(BeamsDrawn(), (Drawn{false, false, false})) << "nothing before the start";
    // Before the start the picture holds nothing but the page background.
    EXPECT_TRUE(AllOf(view->RenderPicture(), view->rect(), palette::kPageBackground));
    ClickControl(*view, View::kStartButton);
    EXPECT_EQ(BeamsDrawn(), (Drawn{true, true, true}));

    struct Case {
        int button;
        int direction;
        Drawn drawn;  // front, middle, back
    };
    // The cases run in order, and each click flips one switch from the state the previous case
    // left. Starting from all on: front off leaves middle and back, back off leaves middle, middle
    // off leaves none, and front on leaves front alone. The direction constants index the drawn
    // array as front, middle, back.
    const Case cases[] = {
        {View::kFrontScanButton, View::kFront, {false, true, true}},
        {View::kBackScanButton, View::kBack, {false, true, false}},
        {View::kMiddleScanButton, View::kMiddle, {false, false, false}},
        {View::kFrontScanButton, View::kFront, {true, false, false}},
    };
    for (const Case& c : cases) {
        ClickControl(*view, c.button);
        EXPECT_EQ(BeamsDrawn(), c.drawn) << c.button;
        EXPECT_EQ(view->scanOn(c.direction), c.drawn[c.direction]) << c.button;
        EXPECT_EQ(Button(c.button).isChecked(), c.drawn[c.direction]) << "a switch shows its state";
    }
}

TEST_F(SimulationViewTest, ItCoversTheOwnersScreenWithEveryButtonInReach)
{
    const QRect screen = owner->screen()->geometry();
    EXPECT_EQ(view->geometry(), screen);
    for (int id : {View::kStartButton, View::kFrontScanButton, View::kBackScanButton, View::kMiddleScanButton})
        EXPECT_TRUE(view->rect().contains(Button(id).geometry())) << id;
}

// SimulatedLink's own SetUp runs first, so the link exists before the page is built.
class SimulationFromTheAdvancedPage : public SimulatedLink {
protected:
    void SetUp() override
    {
        SimulatedLink::SetUp();
        TestApplication();
        window = std::make_unique<QWidget>();
        window->resize(1002, 584);
        page = new CAdvancecdDlg(window.get());
        page->OnInitDialog();
    }

    std::unique_ptr<QWidget> window;
    CAdvancecdDlg* page = nullptr;  // owned by the window
};

TEST_F(SimulationFromTheAdvancedPage, EnterAndEscCloseTheModalView)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        bool closedByKey = false;
        // A zero-delay timer only fires once an event loop runs. Here that is the modal loop
        // started by the click below, so the lambda finds the view already shown.
        QTimer::singleShot(0, [&] {
            auto* shown = dynamic_cast<View*>(QApplication::activeModalWidget());
            // A failed ASSERT here leaves only the lambda, not the test.
            ASSERT_NE(shown, nullptr);
            ClickControl(*shown, View::kStartButton);  // running makes no difference
            QTest::keyClick(shown, key);
            closedByKey = !shown->isVisible();
            // Ends the modal loop if the key did not, so the click below always returns.
            shown->reject();  // never left open if the key did not close it
        });
        // This button is hidden, but click() still fires it and blocks while the view runs
        // modally.
        CMybutton& hidden = page->button(CAdvancecdDlg::kNoSubPage);
        ASSERT_TRUE(hidden.isHidden());
        hidden.click();
        // Read only after the click returns, because the lambda ran inside that modal loop.
        EXPECT_TRUE(closedByKey) << key;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(hidden.pinned());
        EXPECT_TRUE(page->subPage(CAdvancecdDlg::kFirmwarePage).isHidden());
    }
}

}  // namespace
}  // namespace zorvane::testing
