#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace zorvane {

// A whole regular file as read, or why not.
struct RegularFileContents {
    enum class Outcome {
        Read,         // `bytes` holds the whole file
        Unreadable,   // missing, no regular file (a folder, a FIFO, a device node), or opening or reading failed
        SizeRefused,  // a regular file of a size the caller does not take; its contents were not read
    };
    Outcome outcome = Outcome::Unreadable;
    std::vector<std::uint8_t> bytes;
};

// Whether the caller takes a file of this many bytes.
using FileSizeCheck = std::function<bool(std::uintmax_t)>;
// Opens `path` without ever waiting on what is not a regular file, even one swapped in after a check,
// and reads it whole when its size passes the check.
using RegularFileReader = std::function<RegularFileContents(const std::filesystem::path&, const FileSizeCheck&)>;

// Keeps the machine from sleeping and shutting down for as long as it lives.
class SleepInhibition {
public:
    virtual ~SleepInhibition() = default;
};
// Takes an inhibition while the frame is flashed; null when the machine offers none.
using SleepInhibitor = std::function<std::unique_ptr<SleepInhibition>()>;

// What a firmware update needs of the operating system. `main` (or a test) plugs it in before the first
// image is read.
struct FirmwarePlatform {
    RegularFileReader readFile;   // without one no image file can be read
    SleepInhibitor inhibitSleep;  // may be left out: the machine may then sleep during a transfer
};

void SetFirmwarePlatform(FirmwarePlatform platform);
// Through the reader plugged in; Unreadable when there is none.
RegularFileContents ReadRegularFile(const std::filesystem::path& path, const FileSizeCheck& sizeWanted);
// Through the inhibitor plugged in; null when there is none.
std::unique_ptr<SleepInhibition> InhibitSleep();

}  // namespace zorvane
