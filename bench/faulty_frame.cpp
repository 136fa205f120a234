// The window program on a faulty simulated frame, each case in a child process of its own (offscreen,
// real time-outs): how long the interface thread goes without an event-loop turn. A 1 ms precise timer
// on the interface thread marks every turn; its longest gap from the first paint on is the longest
// block. Start cases report the time from the spawn to the first paint; "停止" reports how long it took
// to act once asked; the close cases report the time from the close to the process's end.
// Goals: first paint <= 150 ms; no block over 50 ms once painted; "停止" <= 100 ms; closing <= 1.2 s.

#include "ChildProcess.h"
#include "app/MainWindowRun.h"
#include "demo/SimulatedPlatform.h"
#include "pages/CAdvancecdDlg.h"
#include "pages/CCalViewDlg.h"
#include "pages/CColumnZoomDlg.h"
#include "pages/CCalibrationDlg.h"
#include "pages/CDeviceSetUpDlg.h"
#include "pages/CUpdateFirmDlg.h"
#include "sim/FirmwareImages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace zorvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kChildFlag = "--faulty-frame-child";

enum class FrameFault { Answering, Silent, Late, Garbage };

// What the child does once its window is up; every case measures the gaps from the first paint on.
enum Case : int {
    kStartAnswering,
    kStartSilent,
    kStartLate,
    kStartGarbage,
    kRedetect,
    kFetchCalibration,
    kRotationClick,
    kChartStart,
    kSettingsPage,
    kFirmwareSearch,
    kCloseWhileReading,
    kCloseAfterInitialise,
    kTwoPointBeginSilent,
    kTwoPointBeginLate,
    kZoomSilent,
    kZoomLate,
    kCaseCount,
};

const char* const kCaseNames[kCaseCount] = {
    "start, frame answering",  "start, silent frame",      "start, late frame",        "start, garbage frame",
    "重新检测, silent",        "获取校准数据, silent",     "rotation click, silent",   "chart 开始, silent",
    "功能设置, silent",        "firmware search + 停止, silent", "close, frame just died", "close 0.5 s after 初始化",
    "two-point Begin, silent", "two-point Begin, late",    "zoom view open + Esc, silent", "zoom view open + Esc, late",
};

std::int64_t NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

Fault FaultOf(FrameFault fault)
{
    switch (fault) {
    case FrameFault::Answering:
    case FrameFault::Silent:
        return Fault::NoReply();
    case FrameFault::Late:
        return Fault::LateReply(410ms);  // 10 ms after an ordinary command's time-out
    case FrameFault::Garbage:
        return Fault::Garbage();
    }
    return Fault::NoReply();
}

// The frame as the case starts it.
void Inject(SimulatedHidBackend& frame, FrameFault fault)
{
    if (fault != FrameFault::Answering)
        frame.FailAll(FaultOf(fault));
}

// The longest time between two turns of the interface thread's event loop since the last Reset().
class GapMeter {
public:
    GapMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void Reset()
    {
        last_ = Clock::now();
        longest_ = {};
        timer_.start();
    }
    double LongestMs() const { return std::chrono::duration<double, std::milli>(longest_).count(); }

private:
    QTimer timer_;
    Clock::time_point last_;
    Clock::duration longest_{};
};

// Runs `then` once the window's first paint has ended.
class FirstPaint : public QObject {
public:
    FirstPaint(QObject* window, std::function<void()> then) : window_(window), then_(std::move(then)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && then_)
            QTimer::singleShot(0, std::exchange(then_, {}));
        return false;
    }

private:
    QObject* const window_;
    std::function<void()> then_;
};

void Report(const char* key, double value)
{
    std::printf("%s %.3f\n", key, value);
    std::fflush(stdout);
}

CAdvancecdDlg& Advanced(CZorvaneTestDlg& window)
{
    return dynamic_cast<CAdvancecdDlg&>(window.page(CZorvaneTestDlg::Slot::Advanced));
}

void Later(std::chrono::milliseconds after, std::function<void()> action)
{
    QTimer::singleShot(after, std::move(action));
}

// The frame turns faulty, `action` runs, and the gaps are watched for the time-outs it meets.
void ActionOnFaultyFrame(SimulatedHidBackend& frame, GapMeter& meter, FrameFault fault, std::function<void()> action,
                         std::chrono::milliseconds watched = 2500ms)
{
    Later(1500ms, [&frame, &meter, fault, action, watched] {
        frame.FailAll(FaultOf(fault));
        meter.Reset();
        action();
        Later(watched, [&meter] {
            Report("gap_ms", meter.LongestMs());
            QCoreApplication::exit();  // every loop, a modal view's too
        });
    });
}

void ActionOnSilentFrame(SimulatedHidBackend& frame, GapMeter& meter, std::function<void()> action)
{
    ActionOnFaultyFrame(frame, meter, FrameFault::Silent, std::move(action));
}

// Esc to the zoom view as soon as it is open (looked for every 50 ms), and how long after the double-click.
std::int64_t zoomAskedNs = 0;

void EscapeOnceOpen()
{
    auto* zoom = dynamic_cast<CColumnZoomDlg*>(QApplication::activeModalWidget());  // the window is modal too
    if (!zoom)
        return Later(50ms, EscapeOnceOpen);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(zoom, &escape);
    Report("zoom_closed", zoom->isVisible() ? 0 : 1);
    Report("zoom_open_ms", static_cast<double>(NowNs() - zoomAskedNs) / 1e6);
}

// Acquisition runs on a healthy frame; the frame turns faulty, a double-click on the chart opens the
// zoom view, and Esc closes it a second later.
void ZoomWhileAcquiring(SimulatedHidBackend& frame, CZorvaneTestDlg& window, GapMeter& meter, FrameFault fault)
{
    Later(500ms, [&, fault] {
        window.OnHotKey(CZorvaneTestDlg::kHotKeyStartAcquisition);
        ActionOnFaultyFrame(frame, meter, fault, [&] {
            QWidget& chart = window.page(CZorvaneTestDlg::Slot::ChartView);
            QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(300, 200), chart.mapToGlobal(QPointF(300, 200)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            zoomAskedNs = NowNs();
            QApplication::sendEvent(&chart, &click);
            Later(1000ms, EscapeOnceOpen);
        }, 10000ms);
    });
}

void SearchAndStop(SimulatedHidBackend& frame, CZorvaneTestDlg& window, GapMeter& meter)
{
    static const std::filesystem::path image =
        std::filesystem::temp_directory_path() / ("zorvane-bench-" + std::to_string(getpid()) + ".bin");
    const std::vector<std::uint8_t> bytes = ImageForFrame(frame.frame().state(), 0x0320);
    std::ofstream(image, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    CUpdateFirmDlg& firmware = Advanced(window).firmwarePage();
    firmware.SetOpenDialog([](QWidget*) { return QString::fromStdString(image.string()); });
    Later(1500ms, [&] {
        frame.FailAll(Fault::NoReply());
        firmware.BrowseImage();
        meter.Reset();
        firmware.StartUpdate();
        Later(3000ms, [&] {
            const std::int64_t asked = NowNs();
            QTimer::singleShot(0, [&, asked] {
                firmware.StopSearch();
                Report("stop_ms", static_cast<double>(NowNs() - asked) / 1e6);
                Report("gap_ms", meter.LongestMs());
                Report("stopped", firmware.searchTimerActive() ? 0 : 1);
                std::filesystem::remove(image);
                QCoreApplication::exit();
            });
        });
    });
}

// Acquisition runs; then the frame dies (or 初始化 is pressed) and the window is closed after `wait`.
void CloseWhileAcquiring(SimulatedHidBackend& frame, CZorvaneTestDlg& window, bool initialise,
                         std::chrono::milliseconds wait)
{
    Later(1500ms, [&, initialise, wait] {
        window.OnHotKey(CZorvaneTestDlg::kHotKeyStartAcquisition);
        Later(1000ms, [&, initialise, wait] {
            if (initialise)
                window.OnHotKey(CZorvaneTestDlg::kHotKeyInitialiseChart);
            else
                frame.FailAll(Fault::NoReply());
            Later(wait, [&] {
                Report("close_ns", static_cast<double>(NowNs()));
                window.CloseSequence();
            });
        });
    });
}

int RunChild(int argc, char** argv, Case which)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::int64_t started = std::atoll(argv[3]);
    auto frame = std::make_shared<SimulatedHidBackend>();
    const FrameFault startFault = which <= kStartGarbage ? static_cast<FrameFault>(which) : FrameFault::Answering;
    Inject(*frame, startFault);
    MainWindowRun run(SimulatedPlatform(frame));
    CZorvaneTestDlg& window = run.window();
    window.SetCloseOverrun([] { std::_Exit(0); });
    GapMeter meter;
    FirstPaint firstPaint(&window, [&] {
        Report("first_paint_ms", static_cast<double>(NowNs() - started) / 1e6);
        meter.Reset();
        switch (which) {
        case kStartAnswering:
        case kStartSilent:
        case kStartLate:
        case kStartGarbage:
            return Later(4000ms, [&] {
                Report("gap_ms", meter.LongestMs());
                QCoreApplication::exit();
            });
        case kRedetect:
            return ActionOnSilentFrame(*frame, meter, [&] { window.homePage().redetectButton().click(); });
        case kFetchCalibration:
            return ActionOnSilentFrame(*frame, meter, [&] {
                window.ShowPage(CZorvaneTestDlg::kAdvancedPage);
                Advanced(window).calibrationPage().FetchDeviceData();
            });
        case kRotationClick:
            return ActionOnSilentFrame(*frame, meter, [&] { Advanced(window).setupPage().ApplyRotation(1); });
        case kChartStart:
            return ActionOnSilentFrame(*frame, meter,
                                       [&] { window.OnHotKey(CZorvaneTestDlg::kHotKeyStartAcquisition); });
        case kSettingsPage:
            return ActionOnSilentFrame(*frame, meter, [&] {
                window.ShowPage(CZorvaneTestDlg::kAdvancedPage);
                Advanced(window).button(CAdvancecdDlg::kSetupPage).click();
            });
        case kFirmwareSearch:
            return SearchAndStop(*frame, window, meter);
        case kCloseWhileReading:
            return CloseWhileAcquiring(*frame, window, false, 50ms);
        case kCloseAfterInitialise:
            return CloseWhileAcquiring(*frame, window, true, 500ms);
        case kTwoPointBeginSilent:
        case kTwoPointBeginLate:
            return ActionOnFaultyFrame(*frame, meter, which == kTwoPointBeginSilent ? FrameFault::Silent : FrameFault::Late,
                                       [&] { Advanced(window).calibrationPage().twoPointScreen().Start(); });
        case kZoomSilent:
        case kZoomLate:
            return ZoomWhileAcquiring(*frame, window, meter, which == kZoomSilent ? FrameFault::Silent : FrameFault::Late);
        case kCaseCount:
            return;
        }
    });
    application.installEventFilter(&firstPaint);
    return window.exec();  // as the program runs it: the close ends this loop
}

// Runs one case in a child; its reports by key, "end_ns" the moment it was seen to end.
std::map<std::string, double> RunCase(Case which)
{
    const std::string output = RunSelf({kChildFlag, std::to_string(which), std::to_string(NowNs())});
    std::map<std::string, double> reports{{"end_ns", static_cast<double>(NowNs())}};
    std::istringstream lines(output);
    for (std::string key; lines >> key;)
        lines >> reports[key];
    return reports;
}

void BM_FaultyFrame(benchmark::State& state)
{
    const auto which = static_cast<Case>(state.range(0));
    double longestGap = 0, firstPaint = 0, stop = 0, closing = 0;
    for (auto _ : state) {
        std::map<std::string, double> reports = RunCase(which);
        if (!reports.contains("first_paint_ms")) {
            state.SkipWithError("the child reported nothing");
            return;
        }
        firstPaint = std::max(firstPaint, reports["first_paint_ms"]);
        longestGap = std::max(longestGap, reports["gap_ms"]);
        stop = std::max(stop, reports["stop_ms"]);
        if ((which == kZoomSilent || which == kZoomLate) && reports["zoom_closed"] != 1) {
            state.SkipWithError("the zoom view did not open and close");
            return;
        }
        if (reports.contains("close_ns"))
            closing = std::max(closing, (reports["end_ns"] - reports["close_ns"]) / 1e6);
        state.SetIterationTime(std::max({reports["gap_ms"], reports["stop_ms"], closing}) / 1e3);
    }
    state.counters["first_paint_ms"] = firstPaint;
    state.counters["longest_block_ms"] = longestGap;
    if (which == kFirmwareSearch)
        state.counters["stop_ms"] = stop;
    if (which == kCloseWhileReading || which == kCloseAfterInitialise)
        state.counters["close_ms"] = closing;
    state.SetLabel(kCaseNames[which]);
}
BENCHMARK(BM_FaultyFrame)->DenseRange(0, kCaseCount - 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zorvane

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], zorvane::kChildFlag) == 0)
        return zorvane::RunChild(argc, argv, static_cast<zorvane::Case>(std::atoi(argv[2])));
    return zorvane::RunBenchmarks(argc, argv);
}
