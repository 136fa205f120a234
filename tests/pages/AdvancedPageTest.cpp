// The advanced page on the simulated frame: which sub-page each index shows with which button pinned,
// the calibration and settings buttons reading the frame each time, and Escape kept from the window.

#include "DeviceWork.h"
#include "LinkFixtures.h"
#include "PixelProbes.h"
#include "TestApplication.h"

#include "pages/CAdvancecdDlg.h"
#include "pages/CCalibrationDlg.h"
#include "pages/CDeviceSetUpDlg.h"
#include "protocol/CommandTable.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zorvane::testing {
namespace {

using Page = CAdvancecdDlg;

// Each test builds a fresh window with the advanced page as its child; the window is held by
// unique_ptr and the page by raw pointer, so the page is destroyed with the window.
class AdvancedPageTest : public SimulatedLink {
protected:
    void SetUp() override
    {
        SimulatedLink::SetUp();
        TestApplication();
        window = std::make_unique<QDialog>();
        window->resize(1002, 584);
        page = new Page(window.get());
        page->OnInitDialog();
        // Finishes the device work started by OnInitDialog, so every test starts after the one
        // calibration-kind query and one rotation query that creating the sub-pages makes.
        FinishDeviceWork();
    }

    // The sub-pages that show and the buttons that are pinned, both by SubPage.
    std::vector<int> Shown() const
    {
        // Lists the visible sub-pages in enum order; kNoSubPage is left out because it has no
        // sub-page of its own.
        std::vector<int> shown;
        for (Page::SubPage sub : {Page::kFirmwarePage, Page::kCalibrationPage, Page::kSetupPage})
            if (!page->subPage(sub).isHidden())
                shown.push_back(sub);
        return shown;
    }
    std::vector<int> Pinned() const
    {
        // Unlike Shown, this includes kNoSubPage, because its button is still pinned when no
        // sub-page shows.
        std::vector<int> pinned;
        for (Page::SubPage sub : {Page::kFirmwarePage, Page::kCalibrationPage, Page::kSetupPage, Page::kNoSubPage})
            if (page->button(sub).pinned())
                pinned.push_back(sub);
        return pinned;
    }

    // Counts received requests whose first three bytes match the command's request, so any bytes
    // after the third do not affect the count.
    int Queries(const Command& command) const
    {
        const Report query = command.request;
        const auto requests = backend->ReceivedRequests();
        return static_cast<int>(std::ranges::count_if(
            requests, [&](const Report& request) { return std::equal(request.begin(), request.begin() + 3, query.begin()); }));
    }

    int KindQueries() const { return Queries(commands::GetCalibrationKind()); }
    int RotationQueries() const { return Queries(commands::GetRotation()); }

    void Click(Page::SubPage sub)
    {
        // The device work has to finish before the next query count, or requests sent by the click
        // would not be counted yet.
        QTest::mouseClick(&page->button(sub), Qt::LeftButton);
        FinishDeviceWork();
    }

    std::unique_ptr<QDialog> window;
    Page* page = nullptr;  // owned by the window
};

TEST_F(AdvancedPageTest, EachIndexShowsItsSubPageAloneWithItsButtonPinned)
{
    EXPECT_EQ(Shown(), std::vector<int>{Page::kFirmwarePage});
    EXPECT_EQ(Pinned(), std::vector<int>{Page::kFirmwarePage});
    // The kNoSubPage button stays hidden even though Pinned() can report it.
    EXPECT_TRUE(page->button(Page::kNoSubPage).isHidden());
    EXPECT_FALSE(page->button(Page::kSetupPage).isHidden());

    // Stepping through the indexes in reverse order means each call switches away from a different
    // sub-page.
    for (int index : {Page::kSetupPage, Page::kCalibrationPage, Page::kFirmwarePage}) {
        page->ShowSubPage(index);
        EXPECT_EQ(Shown(), std::vector<int>{index}) << index;
        EXPECT_EQ(Pinned(), std::vector<int>{index}) << index;
    }
    // With no sub-page, none shows and only the kNoSubPage button is pinned.
    page->ShowSubPage(Page::kNoSubPage);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Pinned(), std::vector<int>{Page::kNoSubPage});
}

TEST_F(AdvancedPageTest, TheCalibrationButtonReadsTheFrameEachTime)
{
    // Each click sends its own kind query, even when the sub-page already shows: 1 from creation
    // plus 2 clicks gives 3.
    EXPECT_EQ(KindQueries(), 1) << "while the sub-page is created";
    Click(Page::kCalibrationPage);
    Click(Page::kCalibrationPage);
    EXPECT_EQ(KindQueries(), 3);
    EXPECT_EQ(Shown(), std::vector<int>{Page::kCalibrationPage});

    // Switching to the other sub-pages sends no further kind queries, so the count stays at 3.
    Click(Page::kSetupPage);
    EXPECT_EQ(Shown(), std::vector<int>{Page::kSetupPage});
    Click(Page::kFirmwarePage);
    EXPECT_EQ(Shown(), std::vector<int>{Page::kFirmwarePage});
    EXPECT_EQ(KindQueries(), 3);
}

TEST_F(AdvancedPageTest, TheSettingsButtonReadsTheFrameEachTimeAndShowsThePageWithoutOne)
{
    EXPECT_EQ(RotationQueries(), 1) << "while the sub-page is created";
    Click(Page::kSetupPage);
    Click(Page::kSetupPage);
    EXPECT_EQ(RotationQueries(), 3);
    EXPECT_EQ(Shown(), std::vector<int>{Page::kSetupPage});

    // Rotation 2 is written into the frame before unplugging, so any value the page read would be
    // 2; kUnknown therefore proves nothing was read.
    FrameState state = backend->frame().state();
    state.settings.rotation = 2;
    backend->frame().SetState(state);
    backend->Unplug();
    // Leaving the setup sub-page and coming back makes the settings button do its read again, this
    // time with no frame attached.
    Click(Page::kFirmwarePage);
    Click(Page::kSetupPage);
    EXPECT_EQ(Shown(), std::vector<int>{Page::kSetupPage});
    EXPECT_EQ(page->setupPage().model().rotation(), DeviceSetupModel::kUnknown) << "nothing read, nothing shown";
}

TEST_F(AdvancedPageTest, TabAndSpaceReachTheSetupPage)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    CMybutton& calibration = page->button(Page::kCalibrationPage);
    // Focus set from code leaves the button's picture normal; only focus moved by the keyboard
    // draws the hover picture.
    calibration.setFocus();
    EXPECT_EQ(calibration.PictureToShow(), CMybutton::kNormal) << "focus not moved by the keyboard shows nothing";
    page->button(Page::kFirmwarePage).setFocus();
    // Two Tabs from the firmware button are expected to land on the settings button, which the
    // ASSERT below checks.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    CMybutton& settings = page->button(Page::kSetupPage);
    ASSERT_TRUE(settings.hasFocus());
    EXPECT_EQ(settings.PictureToShow(), CMybutton::kHover) << "the focus shows";

    QTest::keyClick(&settings, Qt::Key_Space);
    FinishDeviceWork();

    EXPECT_EQ(Shown(), std::vector<int>{Page::kSetupPage});
    // Two rotation queries in total: one from creation and one from the Space press.
    EXPECT_EQ(RotationQueries(), 2);
}

TEST_F(AdvancedPageTest, EscapeOnThePageOrItsButtonsLeavesTheWindowOpen)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Escape goes to the page, to a button and to the calibration sub-page. The window stays
    // visible, so none of them reaches the QDialog, which would otherwise close on Escape.
    QTest::keyClick(page, Qt::Key_Escape);
    QTest::keyClick(&page->button(Page::kCalibrationPage), Qt::Key_Escape);
    QTest::keyClick(&page->calibrationPage(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(AdvancedPageTest, ThePaintingHasItsButtonBarAndLine)
{
    const QImage picture = page->RenderPicture();
    // Columns 0 to 174 are the button bar, column 175 is a one-pixel line, and the page colour
    // starts at column 176.
    EXPECT_TRUE(AllOf(picture, {0, 0, 175, 584}, QColor(215, 231, 246)));
    EXPECT_TRUE(AllOf(picture, {175, 0, 1, 584}, QColor(193, 213, 232)));
    EXPECT_TRUE(AllOf(picture, {176, 0, 828, 584}, QColor(241, 248, 252)));
}

}  // namespace
}  // namespace zorvane::testing
