#include "FirmwarePlatform.h"

#include <mutex>
#include <utility>

namespace zorvane {
namespace {

// Plugged in before first use; read by the page's thread and the transfer worker.
struct PluggedPlatform {
    std::mutex lock;
    FirmwarePlatform platform;  // guarded by lock
};

PluggedPlatform& Plugged()
{
    static PluggedPlatform plugged;
    return plugged;
}

FirmwarePlatform Current()
{
    std::lock_guard guard(Plugged().lock);
    return Plugged().platform;
}

}  // namespace

void SetFirmwarePlatform(FirmwarePlatform platform)
{
    std::lock_guard guard(Plugged().lock);
    Plugged().platform = std::move(platform);
}

RegularFileContents ReadRegularFile(const std::filesystem::path& path, const FileSizeCheck& sizeWanted)
{
    const RegularFileReader read = Current().readFile;
    return read ? read(path, sizeWanted) : RegularFileContents{};
}

std::unique_ptr<SleepInhibition> InhibitSleep()
{
    const SleepInhibitor inhibit = Current().inhibitSleep;
    return inhibit ? inhibit() : nullptr;
}

}  // namespace zorvane
