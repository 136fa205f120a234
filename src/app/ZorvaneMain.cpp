// zorvane: the tool on this machine's hidraw devices; `zorvane --record FILE` records what crosses the
// HID seam into FILE while it runs.

#include "app/RecordOption.h"
#include "app/ZorvaneTestApp.h"
#include "platform/linux/HidrawBackend.h"
#include "platform/linux/LogindSleepInhibitor.h"
#include "platform/linux/OwnExecutableName.h"
#include "platform/linux/ProcProcessList.h"
#include "platform/linux/RegularFileRead.h"
#include "platform/linux/UdevMonitor.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace zorvane;
    // Taken before QApplication exists, so Qt never sees --record.
    RecordOption option = TakeRecordOption(argc, argv);
    if (option.error) {
        std::fprintf(stderr, "zorvane: %s\nUsage: zorvane [--record FILE]\n", option.error->c_str());
        // Exit codes: 2 for a bad option, 1 for no display, 5 when the recording cannot be
        // created; otherwise the result of RunZorvaneTestApp.
        return 2;
    }
    // Checked before any Qt object exists, so a machine without a display ends with a message on
    // stderr.
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "zorvane: no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset).\n");
        return 1;
    }
    AppPlatform platform;
    // This factory runs only when the window run sets the link platform, and RecordedPlatform may
    // wrap it first.
    platform.link = [] {
        return LinkPlatform{HidrawBackend::WithUdev(), std::make_shared<ProcProcessList>(), OwnExecutableName()};
    };
    platform.notices = [] { return std::make_shared<UdevMonitor>(); };
    platform.firmware = {ReadRegularFileWithoutBlocking, InhibitSleepDuringFirmwareUpdate};
    if (option.file) {
        // The first call takes the single-instance lock. RunZorvaneTestApp asks again later and
        // gets the same answer.
        if (AnotherCopyRuns())
            return 0;  // as the program would, and before the recording exists
        auto recorded = RecordedPlatform(std::move(platform), *option.file, "zorvane");
        if (const auto* error = std::get_if<std::string>(&recorded)) {
            std::fprintf(stderr, "zorvane: %s\n", error->c_str());
            return 5;
        }
        platform = std::get<AppPlatform>(std::move(recorded));
    }
    // remaining ends in a null pointer, which the argc passed here does not count.
    return RunZorvaneTestApp(static_cast<int>(option.remaining.size()) - 1, option.remaining.data(), platform);
}
