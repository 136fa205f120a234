// zorvane-demo: the tool on the built-in simulated frame. Without a display it writes screenshots of the
// window instead. `zorvane-demo --replay FILE [--loose] [--fast]` plays a recording as the frame.

#include "demo/DemoPenTray.h"
#include "demo/ReplayPlatform.h"
#include "demo/ScreenshotTour.h"
#include "demo/SimulatedPlatform.h"
#include "app/InterfaceLanguage.h"
#include "app/ZorvaneTestApp.h"
#include "platform/linux/LogindSleepInhibitor.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Writes the tour on the offscreen platform. The temporary folder is kept after exit so the shots
// stay there. The exit status is 1 when no file was written, and this includes a folder that could
// not be made.
int WriteScreenshotsInstead(int argc, char** argv, const zorvane::AppPlatform& platform,
                            zorvane::SimulatedHidBackend& frame)
{
    // This is set before QApplication is constructed, because Qt chooses its platform plugin at
    // that point.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    zorvane::InstallLocaleLanguage(application);
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zorvane-screenshots-XXXXXX"));
    folder.setAutoRemove(false);
    const QString path = folder.path();
    std::fprintf(stderr, "zorvane-demo: no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset).\n"
                         "Writing screenshots of the window to %s instead.\n", qPrintable(path));
    const QStringList files = folder.isValid() ? WriteScreenshotTour(path, platform, frame) : QStringList();
    for (const QString& file : files)
        std::fprintf(stderr, "  %s\n", qPrintable(file));
    return files.isEmpty() ? 1 : 0;
}

// --replay FILE and its two switches, taken out of the arguments Qt sees.
struct ReplayArguments {
    std::vector<char*> remaining;
    std::optional<std::string> file;
    zorvane::recording::ReplayOptions options;
    bool wrong = false;
};

// Switches are matched only after argv[0]. A "--replay" followed by anything takes that next
// argument as the file. A trailing "--replay" with nothing after it is wrong. Every other argument
// is kept in order for Qt. For example, `zorvane-demo --replay a.rec -style x` gives the file
// a.rec and leaves {argv[0], "-style", "x", null}.
ReplayArguments TakeReplayArguments(int argc, char** argv)
{
    ReplayArguments taken;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc)
            taken.file = argv[++i];
        else if (i > 0 && std::strcmp(argv[i], "--loose") == 0)
            taken.options.loose = true;
        else if (i > 0 && std::strcmp(argv[i], "--fast") == 0)
            taken.options.fast = true;
        else if (i > 0 && std::strcmp(argv[i], "--replay") == 0)
            taken.wrong = true;
        else
            taken.remaining.push_back(argv[i]);
    }
    // --loose and --fast only have a meaning for a replay, so either one without a file is a usage
    // error.
    taken.wrong = taken.wrong || (!taken.file && (taken.options.loose || taken.options.fast));
    // The closing null makes remaining look like argv. It is not counted: RunReplay passes size()
    // - 1 as argc.
    taken.remaining.push_back(nullptr);
    return taken;
}

// Plays the recording as the frame; what the replay has to say goes to standard error.
int RunReplay(ReplayArguments& arguments)
{
    using namespace zorvane;
    auto parsed = recording::LoadRecording(*arguments.file);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "zorvane-demo: %s\n", error->c_str());
        // Status 5 means a recording that could not be loaded, which is separate from usage errors
        // (2) and a missing display (1).
        return 5;
    }
    auto& played = std::get<recording::Recording>(parsed);
    // A cut-short line is only a warning, and the replay still runs.
    if (played.incompleteLine)
        std::fprintf(stderr, "zorvane-demo: warning: line %zu was cut short; replaying up to the line before\n",
                     *played.incompleteLine);
    const auto replay = std::make_shared<recording::ReplayHidBackend>(std::move(played), arguments.options);
    replay->SetDivergenceHandler(
        [](const std::string& message) { std::fprintf(stderr, "zorvane-demo: %s\n", message.c_str()); });
    const int status = RunZorvaneTestApp(static_cast<int>(arguments.remaining.size()) - 1,
                                         arguments.remaining.data(), ReplayPlatform(replay));
    // Once the window has closed, whatever the recording still held unplayed is reported. The
    // app's own status is returned regardless.
    if (const auto unfinished = replay->Unfinished())
        std::fprintf(stderr, "zorvane-demo: %s\n", unfinished->c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace zorvane;
    ReplayArguments replayArguments = TakeReplayArguments(argc, argv);
    if (replayArguments.wrong) {
        std::fprintf(stderr, "Usage: zorvane-demo [--replay FILE [--loose] [--fast]]\n");
        return 2;
    }
    // A replay uses its own platform rather than the simulated frame, and it has no screenshot
    // fallback.
    if (replayArguments.file) {
        if (!DisplayAvailable()) {
            std::fprintf(stderr, "zorvane-demo: a replay needs a display\n");
            return 1;
        }
        return RunReplay(replayArguments);
    }
    const auto frame = std::make_shared<SimulatedHidBackend>();
    AppPlatform platform = SimulatedPlatform(frame);
    // The sleep inhibitor is added only on the simulated path, so both the live window and the
    // screenshot run get it.
    platform.firmware.inhibitSleep = InhibitSleepDuringFirmwareUpdate;
    if (!DisplayAvailable())
        return WriteScreenshotsInstead(argc, argv, platform, *frame);
    // The tray is a const local, so it lives for the whole app run and is destroyed after
    // RunZorvaneTestApp returns.
    const DemoPenTray penTray(frame);
    return RunZorvaneTestApp(argc, argv, platform);
}
