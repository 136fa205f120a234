// How a run ends: the window system's close request (sent through the platform, as a window manager's
// Alt+F4 or close button arrives) and the termination signals, on the main window and on the windows
// it opens, each leaving the frame as the technician found it.

#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "pages/CCalViewDlg.h"
#include "pages/CCalibrationDlg.h"
#include "pages/CColumnZoomDlg.h"
#include "pages/CDrawDlg.h"
#include "pages/CSaveCaldataDlg.h"
#include "paint/Palette.h"
#include "platform/linux/TerminationSignals.h"
#include "protocol/FirmwareUpdater.h"
#include "sim/FirmwareImages.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <signal.h>

namespace zorvane::testing {
namespace {

using Slot = CZorvaneTestDlg::Slot;

constexpr int kGenerousMs = 60000;

// What a window manager does on Alt+F4 or its close button: a close request through the platform.
void RequestClose(QWidget& window) { window.windowHandle()->close(); }

class EndingARun : public OnMainWindow {
protected:
    void SetUp() override
    {
        OnMainWindow::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    FrameState Frame() const { return backend->frame().state(); }
    CAdvancecdDlg& Advanced() { return dynamic_cast<CAdvancecdDlg&>(window->page(Slot::Advanced)); }
    CUpdateFirmDlg& Firmware() { return Advanced().firmwarePage(); }
    QString ResultLine() { return Firmware().findChild<QLabel*>(QStringLiteral("id2054"))->text(); }

    // A firmware update started by its hot keys, from an image the frame takes.
    void StartFirmwareUpdate()
    {
        backend->SetReenumerationDelay(std::chrono::milliseconds(50));
        image_.emplace(ImageForFrame(Frame(), 0x0320));
        Firmware().SetOpenDialog([this](QWidget*) { return QString::fromStdString(image_->path().string()); });
        window->OnHotKey(CZorvaneTestDlg::kHotKeyBrowseFirmware);
        window->OnHotKey(CZorvaneTestDlg::kHotKeyStartFirmware);
    }

    // The two-point screen over its run, the frame in its calibration settings.
    CCalViewDlg& StartTwoPointScreen()
    {
        CCalViewDlg& screen = Advanced().calibrationPage().twoPointScreen();
        screen.Start();
        FinishDeviceWork();
        return screen;
    }

    void ExpectTechniciansSettings() const
    {
        const FrameState::Settings settings = Frame().settings;
        EXPECT_EQ(settings.touchMode, FrameState{}.settings.touchMode);
        EXPECT_EQ(settings.command04, std::optional<std::uint8_t>(1));
        EXPECT_EQ(settings.commandA212, std::optional<std::uint8_t>(1));
    }

    std::optional<ImageFile> image_;
};

TEST_F(EndingARun, ACloseRequestRunsTheCloseSequence)
{
    window->OnHotKey(CZorvaneTestDlg::kHotKeyStartAcquisition);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frame().settings.scanMode; }, kGenerousMs));
    RequestClose(*window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(Frame().settings.scanMode);
    EXPECT_EQ(Frame().settings.led, 1);
}

// From "开始" until the frame is back, a close request would leave the frame in its bootloader: it is
// refused, the firmware page says why, and the update goes on to its end.
TEST_F(EndingARun, ACloseRequestDuringAFirmwareUpdateIsRefusedAndTheUpdateCompletes)
{
    backend->SetReplyLatency(std::chrono::milliseconds::zero());  // some two thousand packets
    StartFirmwareUpdate();
    RequestClose(*window);  // while the page searches for the bootloader
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ResultLine(), QStringLiteral("正在更新固件, 更新结束后才能关闭。"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Firmware().transferRunning(); }, kGenerousMs));
    RequestClose(*window);  // mid-transfer
    EXPECT_TRUE(window->isVisible());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !Firmware().holdsNormalTraffic(); }, kGenerousMs));
    EXPECT_EQ(ResultLine(), QStringLiteral("固件更新完成  . . ."));
    EXPECT_EQ(Frame().running, Personality::NormalFirmware);
    RequestClose(*window);
    EXPECT_FALSE(window->isVisible());
}

// These answer only their own keys and buttons. The save prompt is drawn inside its target screen, so
// a close request can only reach the screen.
TEST_F(EndingARun, TargetScreensTheSavePromptTheZoomViewAndTheDrawingTestIgnoreCloseRequests)
{
    CCalViewDlg& targets = StartTwoPointScreen();
    ASSERT_TRUE(targets.isVisible());
    CSaveCaldataDlg prompt(&targets);
    prompt.show();
    EXPECT_FALSE(prompt.isWindow());
    window->OnHotKey(CZorvaneTestDlg::kHotKeyStartAcquisition);
    CColumnZoomDlg zoom(window.get());
    zoom.OnInitDialog();
    CDrawDlg drawing(DrawSettings{.lineWidth = 3, .gridOn = 0, .gridSpacing = 20, .penColour = palette::kRed},
                     window.get());
    drawing.OnInitDialog();
    for (QDialog* shown : std::initializer_list<QDialog*>{&targets, &zoom, &drawing}) {
        SCOPED_TRACE(shown->metaObject()->className() + std::string(" ") + shown->objectName().toStdString());
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        RequestClose(*shown);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown->isVisible());
    }
    EXPECT_TRUE(prompt.isVisible());
    drawing.accept();
    zoom.accept();
    prompt.done(save_answer::kNo);
}

// What a logout, `kill` or Ctrl+C sends reaches the event loop.
class OnSignal : public EndingARun {
protected:
    void SetUp() override
    {
        EndingARun::SetUp();
        signals_.emplace([this](int) { window->OnTerminationSignal(); });
        ASSERT_TRUE(signals_->watching());
    }

    void Raise(int signal)
    {
        ASSERT_EQ(::raise(signal), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kGenerousMs));
    }

    std::optional<TerminationSignals> signals_;
};

TEST_F(OnSignal, WhileAcquiringTheFrameLeavesScanModeAndTheLedIsOn)
{
    window->OnHotKey(CZorvaneTestDlg::kHotKeyStartAcquisition);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frame().settings.scanMode; }, kGenerousMs));
    Raise(SIGTERM);
    EXPECT_FALSE(Frame().settings.scanMode);
    EXPECT_EQ(Frame().settings.led, 1);
}

// The run's own settings go back; what it wrote is neither committed nor reset.
TEST_F(OnSignal, OnATargetScreenTheFrameGetsItsSettingsBackAndKeepsItsStoredRecord)
{
    const FrameState::CalibrationRecords stored = Frame().calibration.stored;
    CCalViewDlg& targets = StartTwoPointScreen();
    ASSERT_EQ(Frame().settings.touchMode, touch_mode::kMouse);
    Raise(SIGHUP);
    EXPECT_FALSE(targets.isVisible());
    ExpectTechniciansSettings();
    EXPECT_EQ(Frame().calibration.stored, stored);
}

// The prompt is answered with nothing: neither "是" (commit) nor "否" (reset).
TEST_F(OnSignal, OnTheSavePromptNothingIsCommittedOrResetAndTheSettingsGoBack)
{
    const FrameState::CalibrationRecords stored = Frame().calibration.stored;
    CCalViewDlg& targets = StartTwoPointScreen();
    // A finger two pixels off the first target: once it has rested, the run writes a correction.
    QTest::mousePress(&targets, Qt::LeftButton, {}, QPoint(152, 150));
    for (int tick = 0; tick < 200 && !targets.calibration().changed(); ++tick) {
        targets.Tick();
        FinishDeviceWork();
    }
    ASSERT_TRUE(targets.calibration().changed());
    const FrameState::CalibrationRecords written = Frame().calibration.current;
    ASSERT_NE(written, stored);
    QTimer::singleShot(0, [] { ::raise(SIGINT); });  // while the prompt's loop runs
    targets.Finish();
    EXPECT_FALSE(targets.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kGenerousMs));
    ExpectTechniciansSettings();
    EXPECT_EQ(Frame().calibration.stored, stored);
    EXPECT_EQ(Frame().calibration.current, written);
}

// The transfer stops after the packet under way; the frame waits in its bootloader, which the home
// page of the next run reports.
TEST_F(OnSignal, MidTransferTheUpdateStopsAtAPacketAndTheNextRunFindsTheFrameInItsBootloader)
{
    backend->SetReplyLatency(std::chrono::milliseconds(1));
    StartFirmwareUpdate();
    ASSERT_TRUE(QTest::qWaitFor([] { return GetFirmwareUpdater().progress.load() >= 5.0f; }, kGenerousMs));
    Raise(SIGTERM);
    window.reset();  // the pages go: the transfer's worker stops and is joined
    EXPECT_EQ(Frame().running, Personality::Bootloader);
    ASSERT_TRUE(Frame().bootloader.transfer.has_value());
    EXPECT_GT(Frame().bootloader.transfer->packets, 0u);

    auto next = NewWindow();
    FinishDeviceWork();
    EXPECT_FALSE(next->homePage().connected());
    EXPECT_TRUE(next->homePage().waitsInBootloader());
}

TEST(TerminationSignalsTest, TheFirstSignalReachesTheLoopAndPutsEveryDefaultBack)
{
    TestApplication();
    std::vector<int> heard;
    const TerminationSignals signals([&heard](int signal) { heard.push_back(signal); });
    ASSERT_TRUE(signals.watching());
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(heard.empty()) << "nothing runs in the handler itself";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.empty(); }, kGenerousMs));
    EXPECT_EQ(heard, std::vector<int>{SIGTERM});
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << "a second signal " << signal << " ends the process at once";
    }
}

}  // namespace
}  // namespace zorvane::testing
