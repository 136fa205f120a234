/*
 * Exercises the main window that the OnMainWindow fixture builds over a simulated frame: its
 * start-up state, navigation buttons, hot keys and Alt keys, the about box, the ways of closing,
 * and the chart, drawing-test and firmware flows that reach the frame. Most checks look at which
 * slots are shown, which page is pinned and the hook calls recorded in calls, which each case
 * clears first. A modal dialog blocks the call that opened it, so a zero-interval timer finds it
 * through activeModalWidget, notes what it needs and closes it. Device work is awaited with
 * FinishDeviceWork, and frame state the chart worker changes with qWaitFor.
 */
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "widgets/Artwork.h"
#include "app/CAboutDlg.h"
#include "pages/CAdvancecdDlg.h"
#include "pages/CDrawDlg.h"
#include "pages/ColumnSelectDlg.h"
#include "pages/CPenTestDlg.h"
#include "pages/CUpdateFirmDlg.h"
#include "protocol/FirmwareUpdater.h"
#include "sim/FirmwareImages.h"

#include <QApplication>
#include <QAbstractButton>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace zorvane::testing {
namespace {

using Slot = CZorvaneTestDlg::Slot;
using Strings = std::vector<std::string>;

// Slot numbers as ints, to compare with the lists ShownSlots returns.
constexpr int kHome = static_cast<int>(Slot::Home);
constexpr int kPenTest = static_cast<int>(Slot::PenTest);
constexpr int kAdvanced = static_cast<int>(Slot::Advanced);
constexpr int kChartView = static_cast<int>(Slot::ChartView);
constexpr int kSelectionPanel = static_cast<int>(Slot::SelectionPanel);

// Ends every drawing test with Esc as soon as it runs modally, noting where it opened and how.
class DrawingTestEnder {
public:
    // Where one drawing test opened and the settings it was given.
    struct Opened {
        QRect geometry;
        DrawSettings settings;
    };

    DrawingTestEnder()
    {
        // Runs on every turn of the event loop, also inside the drawing test's modal loop; while
        // no drawing test is the active modal widget it does nothing.
        timer_.callOnTimeout([this] {
            auto* drawing = dynamic_cast<CDrawDlg*>(QApplication::activeModalWidget());
            if (!drawing)
                return;
            opened.push_back({drawing->geometry(), drawing->settings()});
            // Esc ends the modal run, so the call that opened the drawing test returns and the
            // test goes on.
            QTest::keyClick(drawing, Qt::Key_Escape);
        });
        // A zero interval keeps the timer firing whenever the event loop is idle, for as long as
        // the ender lives.
        timer_.start(0);
    }

    std::vector<Opened> opened;

private:
    QTimer timer_;
};

// The first detection still runs on the device thread when the home page is shown, so showing it starts
// no second one.
TEST_F(OnMainWindow, StartShowsTheHomePagePinnedAfterOneDetection)
{
    // One identity query only: the start-up detection, and none more for showing the home page.
    EXPECT_EQ(IdentityQueries(), 1);
    EXPECT_EQ(ShownSlots(), std::vector<int>{kHome});
    EXPECT_EQ(PinnedPage(), CZorvaneTestDlg::kHomePage);
    EXPECT_EQ(window->deviceConnected(), 1);
    EXPECT_EQ(window->size(), QSize(1006, 713));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(OnMainWindow, EachNavigationButtonShowsItsPageAloneAndStopsAcquisition)
{
    // Per case: the button clicked, the page it must pin, the slots left visible and how many
    // identity queries it adds.
    struct Case {
        int button;
        int page;
        std::vector<int> shown;
        int newQueries;
    };
    const Case cases[] = {
        {CZorvaneTestDlg::kColumnsButton, CZorvaneTestDlg::kColumnCharts, {kChartView, kSelectionPanel}, 0},
        {CZorvaneTestDlg::kPenTestButton, CZorvaneTestDlg::kPenTestPage, {kPenTest}, 0},
        {CZorvaneTestDlg::kAdvancedButton, CZorvaneTestDlg::kAdvancedPage, {kAdvanced}, 0},
        {CZorvaneTestDlg::kHomeButton, CZorvaneTestDlg::kHomePage, {kHome}, 1},
        {CZorvaneTestDlg::kHomeButton, CZorvaneTestDlg::kHomePage, {kHome}, 1},  // again: detects again
    };
    // calls is cleared per case, so each click must record exactly one stopAcquisition and nothing
    // else.
    for (const Case& c : cases) {
        const int queriesBefore = IdentityQueries();
        calls.clear();
        window->button(c.button)->click();
        FinishDeviceWork();
        EXPECT_EQ(ShownSlots(), c.shown) << c.button;
        EXPECT_EQ(PinnedPage(), c.page) << c.button;
        EXPECT_EQ(calls, Strings{"stopAcquisition"}) << c.button;
        // Only the home button detects, and it does so on every click, even with the home page
        // already shown.
        EXPECT_EQ(IdentityQueries() - queriesBefore, c.newQueries) << c.button;
    }
}

TEST_F(OnMainWindow, PageTwoIsNotAssigned)
{
    // Starting from the pen test page, so any change made by page 2 would show.
    window->ShowPage(CZorvaneTestDlg::kPenTestPage);
    calls.clear();
    window->ShowPage(2);
    EXPECT_EQ(ShownSlots(), std::vector<int>{kPenTest});
    EXPECT_EQ(PinnedPage(), CZorvaneTestDlg::kPenTestPage);
    // An unassigned page number makes no hook call, not even stopAcquisition.
    EXPECT_TRUE(calls.empty());
}

TEST_F(OnMainWindow, HotKeysRunTheirActions)
{
    struct Case {
        const char* name;
        int startPage;
        int id;
        int page;
        Strings calls;
    };
    // Each case starts on its own page, so the expected calls show when leaving a page adds
    // stopAcquisition: starting on the target page leaves it out (Alt+D on the charts, Alt+X on
    // the advanced page).
    const Case cases[] = {
        {"Alt+D", CZorvaneTestDlg::kHomePage, 1025, CZorvaneTestDlg::kColumnCharts, {"stopAcquisition", "startAcquisition"}},
        {"Alt+D on the charts", CZorvaneTestDlg::kColumnCharts, 1025, CZorvaneTestDlg::kColumnCharts, {"startAcquisition"}},
        {"Alt+S", CZorvaneTestDlg::kPenTestPage, 1026, CZorvaneTestDlg::kColumnCharts,
         {"stopAcquisition", "requestChartInitialise"}},
        {"Alt+A", CZorvaneTestDlg::kAdvancedPage, 1027, CZorvaneTestDlg::kColumnCharts, {"stopAcquisition", "runDrawingTest"}},
        {"Alt+F", CZorvaneTestDlg::kHomePage, 1028, CZorvaneTestDlg::kColumnCharts, {"stopAcquisition", "stopAcquisition"}},
        {"Alt+X", CZorvaneTestDlg::kHomePage, 1045, CZorvaneTestDlg::kAdvancedPage,
         {"stopAcquisition", "showAdvancedSubPage 0", "startFirmwareUpdate"}},
        {"Alt+X on the advanced page", CZorvaneTestDlg::kAdvancedPage, 1045, CZorvaneTestDlg::kAdvancedPage,
         {"startFirmwareUpdate"}},
        {"Alt+Z", CZorvaneTestDlg::kColumnCharts, 1046, CZorvaneTestDlg::kAdvancedPage,
         {"stopAcquisition", "showAdvancedSubPage 0", "browseFirmware"}},
        {"Alt+E", CZorvaneTestDlg::kHomePage, 1055, CZorvaneTestDlg::kPenTestPage, {"stopAcquisition"}},
        {"Alt+Q", CZorvaneTestDlg::kAdvancedPage, 1056, CZorvaneTestDlg::kHomePage, {"stopAcquisition"}},
        {"Alt+F4", CZorvaneTestDlg::kPenTestPage, 83, CZorvaneTestDlg::kPenTestPage, {}},
        {"unknown id", CZorvaneTestDlg::kPenTestPage, 1022, CZorvaneTestDlg::kPenTestPage, {}},
    };
    // Closes any drawing test that opens modally, so OnHotKey returns to the loop.
    const DrawingTestEnder drawingTests;
    for (const Case& c : cases) {
        window->ShowPage(c.startPage);
        calls.clear();
        window->OnHotKey(c.id);
        EXPECT_EQ(PinnedPage(), c.page) << c.name;
        // The case name is streamed, so a failure names the hot key.
        EXPECT_EQ(calls, c.calls) << c.name;
    }
}

TEST_F(OnMainWindow, AltKeysArriveAsHotKeys)
{
    // The window must be shown and active before key clicks reach it as key events.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(PinnedPage(), CZorvaneTestDlg::kPenTestPage);
    QTest::keyClick(window.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(PinnedPage(), CZorvaneTestDlg::kColumnCharts);
    // Alt+E from the home page stops acquisition once; Alt+D from the pen test page stops it again
    // and then starts it.
    EXPECT_EQ(calls, (Strings{"stopAcquisition", "stopAcquisition", "startAcquisition"}));
}

TEST_F(OnMainWindow, EscapeAltF4AndMessage3011DoNothing)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // Escape goes both to the window and to the home page inside it; neither may close or change
    // anything.
    QTest::keyClick(&window->homePage(), Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_F4, Qt::AltModifier);
    QEvent message(CZorvaneTestDlg::kMessage3011);
    // sendEvent returns true only if the window accepted the message event.
    EXPECT_TRUE(QCoreApplication::sendEvent(window.get(), &message));
    // Lets anything posted by the keys and the message run before the checks.
    QCoreApplication::processEvents();

    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(PinnedPage(), CZorvaneTestDlg::kHomePage);
    EXPECT_TRUE(calls.empty());
}

TEST_F(OnMainWindow, F1AndTheAboutButtonRunTheAboutBox)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const std::function<void()> ways[] = {
        [this] { QTest::keyClick(window.get(), Qt::Key_F1); },
        [this] { window->button(CZorvaneTestDlg::kAboutButton)->click(); },
    };
    for (const auto& open : ways) {
        QString shown;
        // The about box runs modally, so this single shot, queued before open(), reads the label
        // and accepts the box from inside its modal loop.
        QTimer::singleShot(0, [&shown] {
            auto* about = dynamic_cast<CAboutDlg*>(QApplication::activeModalWidget());
            if (!about)
                return;
            shown = about->findChild<QLabel*>(QStringLiteral("id2057"))->text();
            about->accept();
        });
        open();
        // shown stays empty if no about box was the active modal widget when the shot fired.
        EXPECT_EQ(shown, QStringLiteral("Pindaro_SL(1.10.0603)"));
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(OnMainWindow, EveryWayOfClosingStopsTheChartWorkerFirst)
{
    // Three ways of closing, each on a fresh window from NewWindow, so the fixture's window stays
    // open.
    const std::function<void(CZorvaneTestDlg&)> closes[] = {
        [](CZorvaneTestDlg& w) { w.button(CZorvaneTestDlg::kCloseButton)->click(); },
        [](CZorvaneTestDlg& w) { w.reject(); },  // the cancel command
        [](CZorvaneTestDlg& w) { w.close(); },   // the system's close request
    };
    for (const auto& close : closes) {
        auto closing = NewWindow();
        closing->show();
        bool visibleWhileStopping = true;
        // The hook stands in for stopping the worker; it records that it ran and whether the
        // window was still visible at that moment.
        closing->hooks().stopChartWorker = [&](std::chrono::steady_clock::time_point) {
            calls.push_back("stopChartWorker");
            visibleWhileStopping = closing->isVisible();
            return true;
        };
        close(*closing);
        // Exactly one stop per way of closing, none for the fixture's own window.
        EXPECT_EQ(calls, Strings{"stopChartWorker"});
        EXPECT_FALSE(visibleWhileStopping) << "the window goes before the frame is put back";
        EXPECT_FALSE(closing->isVisible());
        calls.clear();
    }
}

// The page's callback is registered at start-up and hears the frame whichever page is shown.
TEST_F(OnMainWindow, ThePenTrayPageHearsReportsWhileAnotherPageIsShown)
{
    auto& penTest = dynamic_cast<CPenTestDlg&>(window->page(Slot::PenTest));
    ASSERT_TRUE(backend->SendPenTray({0, 1, 0, 1, 0, 1}));
    // Polls OnTimer for up to 30 s until the first slot turns dark, while the home page is still
    // the one shown.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        penTest.OnTimer();
        return penTest.slotBitmaps()[0] == CPenTestDlg::kDarkPencil;
    }, 30000));
    // Only then is the pen test page shown, so it cannot have caught the report while visible.
    window->OnHotKey(CZorvaneTestDlg::kHotKeyPenTest);
    EXPECT_EQ(ShownSlots(), std::vector<int>{kPenTest});
    constexpr int L = CPenTestDlg::kLightPencil;
    constexpr int D = CPenTestDlg::kDarkPencil;
    // A 0 in the report shows the dark pencil and a 1 the light one.
    EXPECT_EQ(penTest.slotBitmaps(), (std::array<int, 6>{D, L, D, L, D, L}));
}

TEST_F(OnMainWindow, TheLightFollowsTheConnectionCallback)
{
    const QPoint lightCentre(985, 110);
    // Probes the light at its centre in a grab of the whole window.
    const auto light = [&] { return window->grab().toImage().pixel(lightCentre); };
    const QRgb connected = Artwork::Bitmap(542).pixel(10, 10);
    const QRgb notConnected = Artwork::Bitmap(543).pixel(10, 10);
    // The two bitmaps must differ at the probe point, or the test could not tell the states apart.
    ASSERT_NE(connected, notConnected);

    EXPECT_EQ(light(), connected);
    // Each change of the backend is followed by a detection, whose callback sets the light.
    backend->Unplug();
    window->homePage().Redetect();
    FinishDeviceWork();
    EXPECT_EQ(window->deviceConnected(), 0);
    EXPECT_EQ(light(), notConnected);
    backend->Replug();
    window->homePage().Redetect();
    FinishDeviceWork();
    EXPECT_EQ(window->deviceConnected(), 1);
    EXPECT_EQ(light(), connected);
}

// The hot keys reach the real panel and chart view: the frame goes into scan mode and out again, and
// closing while acquiring leaves it out of scan mode (in scan mode a frame reports no touches).
TEST_F(OnMainWindow, TheChartHotKeysDriveThePanelAndTheFrame)
{
    const auto& panel = dynamic_cast<ColumnSelectDlg&>(window->page(Slot::SelectionPanel));
    // Reads the frame's settings anew on each call, since the chart worker changes them on its own
    // thread.
    const auto frame = [this] { return backend->frame().state().settings; };
    // Waits are long, since the frame's state follows the hot keys on the worker's thread.
    constexpr int kGenerousMs = 10000;

    window->OnHotKey(CZorvaneTestDlg::kHotKeyStartAcquisition);
    FinishDeviceWork();
    // The panel counts as running as soon as the device work is done; the frame's scan mode
    // follows later.
    EXPECT_TRUE(panel.running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame().scanMode; }, kGenerousMs));
    window->OnHotKey(CZorvaneTestDlg::kHotKeyInitialiseChart);
    // Initialising the chart must reach the frame exactly once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame().initialiseCount == 1; }, kGenerousMs));
    window->OnHotKey(CZorvaneTestDlg::kHotKeyStopAcquisition);
    EXPECT_FALSE(panel.running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame().scanMode; }, kGenerousMs));

    window->OnHotKey(CZorvaneTestDlg::kHotKeyStartAcquisition);
    FinishDeviceWork();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame().scanMode; }, kGenerousMs));
    // Second round: leaving the charts for another page must also take the frame out of scan mode.
    window->ShowPage(CZorvaneTestDlg::kPenTestPage);
    EXPECT_FALSE(panel.running()) << "a page switch stops acquisition";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame().scanMode; }, kGenerousMs));

    window->OnHotKey(CZorvaneTestDlg::kHotKeyStartAcquisition);
    FinishDeviceWork();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame().scanMode; }, kGenerousMs));
    // Third round: no qWaitFor here, the frame must already be out of scan mode when CloseSequence
    // returns.
    window->CloseSequence();
    EXPECT_FALSE(frame().scanMode) << "closed only once the chart worker has switched scan mode off";
    EXPECT_EQ(frame().led, 1);
}

// A frame that stops answering while the chart reads keeps the close sequence waiting longer than its
// allowance: the process is ended then (the window went at once); a frame that answers never is.
TEST_F(OnMainWindow, OnlyAFrameThatKeepsTheCloseWaitingEndsTheProcessEarly)
{
    // The answering frame runs first, then the silent one, each on a window of its own.
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent frame" : "answering frame");
        auto closing = NewWindow();
        bool overrun = false;
        // The overrun callback stands in for ending the process, so the test sees it as a flag.
        closing->SetCloseOverrun([&] { overrun = true; });
        closing->OnHotKey(CZorvaneTestDlg::kHotKeyStartAcquisition);
        FinishDeviceWork();
        ASSERT_TRUE(QTest::qWaitFor([&] { return backend->frame().state().settings.scanMode; }, 10000));
        // From here every request to the frame gets no reply.
        if (silent)
            backend->FailAll(Fault::NoReply());
        closing->CloseSequence();
        // In both rounds the window is hidden by the time CloseSequence returns.
        EXPECT_FALSE(closing->isVisible());
        EXPECT_EQ(overrun, silent);
        // Faults are cleared before the next round and before the fixture's teardown.
        backend->ClearFaults();
    }
}

// The draw button and Alt+A stop acquisition and open the drawing test over the main window's screen
// with the panel's settings; Esc brings the technician back to the charts, not acquiring.
TEST_F(OnMainWindow, TheDrawButtonAndAltAOpenTheDrawingTest)
{
    auto& panel = dynamic_cast<ColumnSelectDlg&>(window->page(Slot::SelectionPanel));
    window->show();
    // Two ways in: the panel's draw button on the charts, and the hot key from the home page.
    const std::function<void()> ways[] = {
        [&] { window->ShowPage(CZorvaneTestDlg::kColumnCharts); panel.findChild<QAbstractButton*>("id1012")->click(); },
        [&] { window->ShowPage(CZorvaneTestDlg::kHomePage); window->OnHotKey(CZorvaneTestDlg::kHotKeyDrawingTest); },
    };
    DrawingTestEnder drawingTests;
    for (const auto& open : ways) {
        // Acquisition is started before each way, so both show that opening the drawing test stops
        // it.
        window->OnHotKey(CZorvaneTestDlg::kHotKeyStartAcquisition);
        FinishDeviceWork();
        ASSERT_TRUE(panel.running());
        open();
        EXPECT_FALSE(panel.running());
        // By here the ender has closed the drawing test with Esc and its modal run has returned.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(PinnedPage(), CZorvaneTestDlg::kColumnCharts);
    }
    // One record per way; each must cover the window's whole screen and carry the panel's
    // settings.
    ASSERT_EQ(drawingTests.opened.size(), 2u);
    for (const DrawingTestEnder::Opened& opened : drawingTests.opened) {
        EXPECT_EQ(opened.geometry, window->screen()->geometry());
        EXPECT_EQ(opened.settings, (DrawSettings{.lineWidth = 3, .gridOn = 0, .gridSpacing = 20, .penColour = QColor(240, 64, 30)}));
    }
}

// The firmware hot keys bring the firmware sub-page forward only with the advanced page; an advanced
// page in front keeps the sub-page the technician chose.
// Global hot keys still reach the main window under the drawing test: Alt+A there opens no second one.
TEST_F(OnMainWindow, AltAWhileTheDrawingTestRunsOpensNoSecondOne)
{
    window->show();
    std::vector<QWidget*> seen;
    QTimer ender;
    // The first sighting sends the hot key again from inside the running drawing test; the next
    // one closes whatever drawing test is active, so the two are the same dialog only if no second
    // one opened.
    ender.callOnTimeout([&] {
        auto* drawing = dynamic_cast<CDrawDlg*>(QApplication::activeModalWidget());
        if (!drawing)
            return;
        seen.push_back(drawing);
        if (seen.size() == 1)
            window->OnHotKey(CZorvaneTestDlg::kHotKeyDrawingTest);
        else
            QTest::keyClick(drawing, Qt::Key_Escape);
    });
    ender.start(0);
    window->OnHotKey(CZorvaneTestDlg::kHotKeyDrawingTest);
    // Exactly two sightings: one before the nested hot key and one after it.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]) << "the hot key under the drawing test opened another";
}

TEST_F(OnMainWindow, FirmwareHotKeysKeepTheSubPageOfAShownAdvancedPage)
{
    // Calibration is chosen first, so a firmware hot key switching away from it would show.
    auto& advanced = dynamic_cast<CAdvancecdDlg&>(window->page(Slot::Advanced));
    window->ShowPage(CZorvaneTestDlg::kAdvancedPage);
    advanced.ShowSubPage(CAdvancecdDlg::kCalibrationPage);
    // With the advanced page in front, the start hot key leaves the chosen sub-page in place.
    window->OnHotKey(CZorvaneTestDlg::kHotKeyStartFirmware);
    EXPECT_TRUE(advanced.subPage(CAdvancecdDlg::kFirmwarePage).isHidden());
    EXPECT_FALSE(advanced.subPage(CAdvancecdDlg::kCalibrationPage).isHidden());

    // From another page, the browse hot key pins the advanced page and brings the firmware
    // sub-page forward.
    window->ShowPage(CZorvaneTestDlg::kHomePage);
    window->OnHotKey(CZorvaneTestDlg::kHotKeyBrowseFirmware);
    EXPECT_EQ(PinnedPage(), CZorvaneTestDlg::kAdvancedPage);
    EXPECT_FALSE(advanced.subPage(CAdvancecdDlg::kFirmwarePage).isHidden());
    EXPECT_TRUE(advanced.subPage(CAdvancecdDlg::kCalibrationPage).isHidden());
}

// Alt+Z chooses the image and Alt+X starts it; with AutoJump on, the window goes home once the bar is full.
TEST_F(OnMainWindow, FirmwareUpdateByHotKeysJumpsHomeWhenDone)
{
    // A short re-enumeration delay and no reply latency keep the whole transfer quick.
    backend->SetReenumerationDelay(std::chrono::milliseconds(50));
    backend->SetReplyLatency(std::chrono::milliseconds::zero());  // some two thousand packets
    // An image made for this frame with 0x0320, which the home page must later show as 0320.
    const ImageFile file(ImageForFrame(backend->frame().state(), 0x0320));
    CUpdateFirmDlg& firmware = dynamic_cast<CAdvancecdDlg&>(window->page(Slot::Advanced)).firmwarePage();
    // Browsing returns the image's path at once instead of asking the user.
    firmware.SetOpenDialog([&](QWidget*) { return QString::fromStdString(file.path().string()); });
    firmware.ToggleAutoJump();
    window->OnHotKey(CZorvaneTestDlg::kHotKeyBrowseFirmware);
    window->OnHotKey(CZorvaneTestDlg::kHotKeyStartFirmware);
    // Right after the start the window stays on the advanced page while the transfer runs.
    EXPECT_EQ(PinnedPage(), CZorvaneTestDlg::kAdvancedPage);
    // Up to 60 s for the transfer to finish and the window to go home.
    ASSERT_TRUE(QTest::qWaitFor([&] { return PinnedPage() == CZorvaneTestDlg::kHomePage; }, 60000));
    // Waits for the device work, so connected and the version reflect the frame after the update.
    FinishDeviceWork();
    EXPECT_EQ(firmware.shownProgress(), 100.0f);
    EXPECT_TRUE(window->homePage().connected());
    EXPECT_EQ(window->homePage().deviceInfo().firmwareVersionText, "0320");
}

// Late udev notices mid-transfer (the normal interface's removal, the bootloader's arrival) make the
// home page re-detect and close what it opened; neither may reach the bootloader's open interface.
TEST_F(OnMainWindow, DeviceNoticesDuringAFirmwareTransferDoNotDisturbIt)
{
    GetDeviceChannel().CloseDeviceHandle();
    window->homePage().Redetect();  // on a fresh handle, so the home page knows the interface it opened
    FinishDeviceWork();
    // The removal sent below carries this path, so it matches the interface the page opened.
    ASSERT_EQ(window->homePage().deviceInfo().interfacePath, SimulatedHidBackend::kCommandPath);
    backend->SetReenumerationDelay(std::chrono::milliseconds(50));
    backend->SetReplyLatency(std::chrono::milliseconds(1));  // so that the notices come mid-transfer
    const ImageFile file(ImageForFrame(backend->frame().state(), 0x0320));
    CUpdateFirmDlg& firmware = dynamic_cast<CAdvancecdDlg&>(window->page(Slot::Advanced)).firmwarePage();
    firmware.SetOpenDialog([&](QWidget*) { return QString::fromStdString(file.path().string()); });
    firmware.ToggleAutoJump();
    window->OnHotKey(CZorvaneTestDlg::kHotKeyBrowseFirmware);
    window->OnHotKey(CZorvaneTestDlg::kHotKeyStartFirmware);
    // Waits until more than a tenth of the image has gone, so both notices arrive while the
    // transfer runs.
    ASSERT_TRUE(QTest::qWaitFor([] { return GetFirmwareUpdater().progress.load() > 10.0f; }, 60000));

    window->OnDeviceChange({DeviceNotice::Kind::Removal, SimulatedHidBackend::kCommandPath});
    window->OnDeviceChange({DeviceNotice::Kind::Arrival, SimulatedHidBackend::kBootloaderPath});

    // Despite both notices the transfer must reach its end and the window jump home.
    ASSERT_TRUE(QTest::qWaitFor([&] { return PinnedPage() == CZorvaneTestDlg::kHomePage; }, 60000));
    FinishDeviceWork();
    // A full bar and the new version show that neither notice broke the transfer.
    EXPECT_EQ(firmware.shownProgress(), 100.0f);
    EXPECT_TRUE(window->homePage().connected());
    EXPECT_EQ(window->homePage().deviceInfo().firmwareVersionText, "0320");
}

}  // namespace
}  // namespace zorvane::testing
