/*
 * Drives the home page of the main window that the OnMainWindow fixture builds over a simulated
 * HID backend: detections, removal and arrival notices, and what its rendered picture shows in
 * each state of the frame. A test changes the backend (unplug, refused access, bootloader, failing
 * open), starts a detection through Redetect or OnDeviceChange, then calls FinishDeviceWork before
 * it checks, because the detection runs as device work. Pictures are probed at fixed coordinates
 * of RenderPicture's image. The last test builds its own window with a notice source that calls
 * from a thread of its own, to show that notices still reach the page.
 */
#include "MainWindowFixture.h"
#include "PixelProbes.h"
#include "widgets/Artwork.h"
#include "app/MainWindowRun.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTest>
#include <QThread>

#include <mutex>
#include <thread>

namespace zorvane::testing {
namespace {

// Removal and Arrival build the notice for one path, so each test can name the path it sends.
DeviceNotice Removal(const std::string& path) { return {DeviceNotice::Kind::Removal, path}; }
DeviceNotice Arrival(const std::string& path) { return {DeviceNotice::Kind::Arrival, path}; }

class HomePage : public OnMainWindow {
protected:
    // The page every test here checks, taken from the fixture's window.
    CHomeDlg& home() { return window->homePage(); }

    // A detection on the open interface names no path; one on a closed handle opens the interface and
    // names it.
    void DetectOnAFreshHandle()
    {
        GetDeviceChannel().CloseDeviceHandle();
        home().Redetect();
        FinishDeviceWork();
        // The recorded path is what later removal notices are compared against.
        ASSERT_EQ(home().deviceInfo().interfacePath, SimulatedHidBackend::kCommandPath);
    }
};

TEST_F(HomePage, RemovalOfTheOpenedInterfaceShowsNotConnectedAtOnceWhateverTheCase)
{
    DetectOnAFreshHandle();
    // Identity queries counted before the notice, so that any query made while the removal is
    // handled would show.
    const int queries = IdentityQueries();
    window->ShowPage(CZorvaneTestDlg::kPenTestPage);  // notices reach the home page whatever page shows
    // The path is the opened one in upper case, so the match must not depend on letter case.
    window->OnDeviceChange(Removal(QString::fromLatin1(SimulatedHidBackend::kCommandPath).toUpper().toStdString()));
    FinishDeviceWork();
    EXPECT_FALSE(home().connected());
    EXPECT_EQ(window->deviceConnected(), 0);
    EXPECT_FALSE(GetDeviceChannel().IsOpen());
    EXPECT_EQ(IdentityQueries(), queries);  // no query on the way
}

TEST_F(HomePage, OtherRemovalsChangeNothing)
{
    DetectOnAFreshHandle();
    // Three near misses: a frame path, an unrelated path, and the command path with one character
    // more, which rules out matching by prefix.
    const std::string others[] = {SimulatedHidBackend::kFramePaths[0], SimulatedHidBackend::kUnrelatedPath,
                                  std::string(SimulatedHidBackend::kCommandPath) + "0"};
    for (const std::string& path : others) {
        window->OnDeviceChange(Removal(path));
        FinishDeviceWork();
        // Each path is streamed with its failure, so a wrong match names the path that caused it.
        EXPECT_TRUE(home().connected()) << path;
        EXPECT_EQ(window->deviceConnected(), 1) << path;
        EXPECT_TRUE(GetDeviceChannel().IsOpen()) << path;
    }
}

TEST_F(HomePage, AfterADetectionOnTheOpenInterfaceNoRemovalMatches)
{
    // Detects on the handle that is already open, so no path is recorded and the removal below has
    // nothing to match.
    home().Redetect();
    FinishDeviceWork();
    ASSERT_EQ(home().deviceInfo().interfacePath, "");
    window->OnDeviceChange(Removal(SimulatedHidBackend::kCommandPath));
    FinishDeviceWork();
    EXPECT_TRUE(home().connected());
}

TEST_F(HomePage, EveryArrivalDetectsAgain)
{
    // Related or not, each arrival path starts a detection of its own.
    const std::string arrivals[] = {SimulatedHidBackend::kUnrelatedPath, SimulatedHidBackend::kCommandPath};
    int queries = IdentityQueries();
    for (const std::string& path : arrivals) {
        window->OnDeviceChange(Arrival(path));
        FinishDeviceWork();
        // ++queries expects exactly one new identity query per arrival.
        EXPECT_EQ(IdentityQueries(), ++queries) << path;
        EXPECT_TRUE(home().connected()) << path;
    }
    // With the frame unplugged, the detection an arrival starts finds nothing, and both the page
    // and the window turn to not connected.
    backend->Unplug();
    window->OnDeviceChange(Arrival(SimulatedHidBackend::kUnrelatedPath));
    FinishDeviceWork();
    EXPECT_FALSE(home().connected());
    EXPECT_EQ(window->deviceConnected(), 0);
}

TEST_F(HomePage, TheInformationTableShowsOnlyWhileConnected)
{
    // Fixed coordinates in the page's picture: the table's title, the whole table, the probe point
    // of the state picture and the top of each of the seven rows.
    const QRect title(370, 250, 100, 20);
    const QRect table(310, 240, 420, 250);
    const QPoint statePicture(390 + 115, 110 + 20);
    const int rowYs[] = {280, 310, 340, 370, 400, 430, 460};

    const QImage connected = home().RenderPicture();
    EXPECT_TRUE(HasInk(connected, title));
    for (const int y : rowYs) {
        // Every row must draw ink both in its label column and in its value column.
        EXPECT_TRUE(HasInk(connected, QRect(370, y, 140, 16))) << "label of row " << y;
        EXPECT_TRUE(HasInk(connected, QRect(515, y, 210, 16))) << "value of row " << y;
    }
    // The table's top band must have this exact colour while connected.
    EXPECT_EQ(connected.pixel(500, 243), QColor(216, 224, 230).rgb());
    // The state picture lies at (390, 110), so its point (115, 20) lands at (505, 130) in the
    // page; both sides must show the same pixel.
    EXPECT_EQ(connected.pixel(statePicture), Artwork::Bitmap(554).pixel(115, 20));

    backend->Unplug();
    home().Redetect();
    FinishDeviceWork();
    const QImage notConnected = home().RenderPicture();
    // Not connected, every pixel of the table area has the background colour, so no part of the
    // table is drawn.
    EXPECT_TRUE(AllOf(notConnected, table, QColor(241, 248, 252)));
    EXPECT_EQ(notConnected.pixel(statePicture), Artwork::Bitmap(555).pixel(115, 20));
}

// A frame left in its bootloader by an unfinished update is not connected, and the page says where to
// finish the update; the line goes once the frame is back in its normal firmware.
TEST_F(HomePage, AFrameWaitingInItsBootloaderGetsALineThatSendsToTheFirmwarePage)
{
    const QRect hintLine(150, 192, 700, 24);
    backend->SetReenumerationDelay(std::chrono::milliseconds::zero());
    // Switches only the firmware the simulated frame runs, keeping the rest of its state.
    const auto runs = [this](Personality personality) {
        FrameState state = backend->frame().state();
        state.running = personality;
        backend->frame().SetState(state);
    };
    runs(Personality::Bootloader);
    // The bootloader's arrival starts the detection that finds the frame waiting.
    window->OnDeviceChange(Arrival(SimulatedHidBackend::kBootloaderPath));
    FinishDeviceWork();
    EXPECT_FALSE(home().connected());
    EXPECT_TRUE(home().waitsInBootloader());
    EXPECT_TRUE(HasInk(home().RenderPicture(), hintLine));

    runs(Personality::NormalFirmware);
    home().Redetect();
    FinishDeviceWork();
    EXPECT_TRUE(home().connected());
    EXPECT_FALSE(home().waitsInBootloader());
    // Unplugging afterwards shows that the bootloader flag does not return when no frame is found
    // at all.
    backend->Unplug();
    home().Redetect();
    FinishDeviceWork();
    EXPECT_FALSE(home().waitsInBootloader());
    EXPECT_FALSE(HasInk(home().RenderPicture(), hintLine)) << "no frame at all: no line";
}

// A frame that is plugged in but refuses this user is not connected, and the page says how to fix it;
// every other state shows no such line.
TEST_F(HomePage, AFrameThisUserMayNotOpenGetsALineWithTheFix)
{
    const QRect hintLine(150, 192, 700, 24);
    // Closes the handle before each detection so that the interface is opened afresh, and returns
    // the picture once the device work is done.
    const auto detect = [this] {
        GetDeviceChannel().CloseDeviceHandle();
        home().Redetect();
        FinishDeviceWork();
        return home().RenderPicture();
    };
    backend->SetAccessDenied(true);
    const QImage refused = detect();
    EXPECT_FALSE(home().connected());
    EXPECT_EQ(window->deviceConnected(), 0);
    EXPECT_TRUE(home().accessRefused());
    EXPECT_TRUE(HasInk(refused, hintLine));
    // The same probe as the not-connected state picture: a refused frame looks like no frame.
    EXPECT_EQ(refused.pixel(390 + 115, 110 + 20), Artwork::Bitmap(555).pixel(115, 20));

    // The cases run in order on the same backend, each from the state the last one left: access
    // granted, then unplugged, then plugged back with opening failing.
    const struct {
        const char* state;
        void (*change)(SimulatedHidBackend&);
        bool connected;
    } others[] = {
        {"access granted", [](SimulatedHidBackend& b) { b.SetAccessDenied(false); }, true},
        {"unplugged", [](SimulatedHidBackend& b) { b.Unplug(); }, false},
        {"fails to open", [](SimulatedHidBackend& b) { b.Replug(); b.SetOpenFails(true); }, false},
    };
    for (const auto& c : others) {
        c.change(*backend);
        const QImage picture = detect();
        EXPECT_EQ(home().connected(), c.connected) << c.state;
        EXPECT_FALSE(home().accessRefused()) << c.state;
        EXPECT_FALSE(HasInk(picture, hintLine)) << c.state;
    }
}

// A notice source that speaks on a thread of its own, as a hot-plug monitor may.
class ThreadedNotices : public DeviceNoticeSource {
public:
    void SetHandler(Handler handler) override
    {
        // The lock keeps a handler set on the UI thread from racing a notice sent from the worker
        // thread.
        std::lock_guard guard(lock_);
        handler_ = std::move(handler);
    }
    void SendFromAnotherThread(const DeviceNotice& notice)
    {
        // A fresh thread calls the handler and is joined, so the call runs off the caller's thread
        // yet is over before this returns.
        std::thread([this, notice] {
            std::lock_guard guard(lock_);
            if (handler_)
                handler_(notice);
        }).join();
    }

private:
    std::mutex lock_;
    Handler handler_;
};

// Builds its window with MainWindowRun instead of the fixture, so that this test's notice source
// can be put into the platform.
TEST(DeviceNotices, ReachTheHomePageOnTheUiThread)
{
    TestApplication();
    auto backend = std::make_shared<SimulatedHidBackend>();
    auto notices = std::make_shared<ThreadedNotices>();
    // The platform's two factories hand out the backend without throttle and the threaded notice
    // source.
    AppPlatform platform{[backend] { return PlatformWithoutThrottle(backend); }, [notices] { return notices; }};
    MainWindowRun run(platform);
    FinishDeviceWork();
    // The start-up detection must have found the frame, or the change below would prove nothing.
    ASSERT_TRUE(run.window().homePage().connected());

    backend->Unplug();
    notices->SendFromAnotherThread(Arrival(SimulatedHidBackend::kUnrelatedPath));
    // The handler was called on another thread, so the test turns the event loop for up to 5 s
    // until the page shows not connected.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !run.window().homePage().connected(); }, 5000));
    EXPECT_EQ(run.window().deviceConnected(), 0);
}

}  // namespace
}  // namespace zorvane::testing
