// zorvanectl: the service tool without a window, on this machine's hidraw devices or, with
// --simulated, on the built-in simulated frame, kept between runs in the user's runtime folder.

#include "cli/Interrupt.h"
#include "cli/Zorvanectl.h"
#include "platform/linux/HidrawBackend.h"
#include "platform/linux/LogindSleepInhibitor.h"
#include "platform/linux/OwnExecutableName.h"
#include "platform/linux/ProcProcessList.h"
#include "platform/linux/RegularFileRead.h"
#include "platform/linux/SingleInstanceLock.h"
#include "sim/KeptSimulation.h"
#include "sim/SimulatedHidBackend.h"

#include <unistd.h>

#include <iostream>
#include <optional>

namespace {

using namespace zorvane;

// Nothing when there is no runtime folder: a folder every user can write to is no place for it.
std::optional<KeptSimulation> KeptSimulationOfThisUser()
{
    const std::string folder = RuntimeFolder();
    if (folder.empty())
        return std::nullopt;
    return KeptSimulation(std::filesystem::path(folder) / cli::kKeptSimulationFile);
}

std::vector<std::string> Keep(const std::optional<KeptSimulation>& kept)
{
    if (!kept)
        return {"XDG_RUNTIME_DIR is not set, so the simulated frame is not kept for the next run"};
    std::vector<std::string> warnings;
    if (!kept->warning().empty())
        warnings.push_back(kept->warning());
    if (!kept->Keep())
        warnings.push_back("cannot write " + kept->file().string() + "; the next run starts from the frame as it was");
    return warnings;
}

}  // namespace

int main(int argc, char** argv)
{
    cli::InstallInterruptHandler();
    std::optional<KeptSimulation> kept = KeptSimulationOfThisUser();
    cli::CliPlatforms platforms;
    platforms.hidraw = [] {
        return LinkPlatform{HidrawBackend::WithUdev(), std::make_shared<ProcProcessList>(), OwnExecutableName()};
    };
    platforms.simulated = [&kept] {
        auto frame = kept ? kept->Frame() : std::make_shared<SimulatedFrame>();
        return LinkPlatform{std::make_shared<SimulatedHidBackend>(std::move(frame)),
                            std::make_shared<ProcProcessList>(), OwnExecutableName()};
    };
    platforms.keepSimulated = [&kept] { return Keep(kept); };
    platforms.forgetSimulated = [&kept] { return !kept || kept->Forget(); };
    platforms.firmware = {ReadRegularFileWithoutBlocking, InhibitSleepDuringFirmwareUpdate};
    cli::CliIo io{std::cout, std::cerr, isatty(STDERR_FILENO) == 1, isatty(STDOUT_FILENO) == 1};
    return cli::RunZorvanectl({argv + 1, argv + argc}, io, platforms);
}
