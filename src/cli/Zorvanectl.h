#pragma once

#include "cli/Command.h"
#include "link/DeviceChannel.h"
#include "protocol/FirmwarePlatform.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::cli {

// The kept simulated frame's file in the user's runtime folder.
inline constexpr std::string_view kKeptSimulationFile = "ZORVANE-FRAME-SIMULATED.json";

// How zorvanectl reaches a frame: this machine's hidraw devices, or the built-in simulated frame
// (--simulated). Only the chosen one is made; `firmware` serves either. The simulated frame may be kept
// between runs: `keepSimulated` runs after every --simulated command, with the frame's lock still held,
// and returns what to warn of (nothing when all went well); `forgetSimulated` (reset-simulation) drops
// what is kept and returns false when it cannot. Either may be empty: the frame is then not kept.
struct CliPlatforms {
    std::function<LinkPlatform()> hidraw;
    std::function<LinkPlatform()> simulated;
    std::function<std::vector<std::string>()> keepSimulated;
    std::function<bool()> forgetSimulated;
    FirmwarePlatform firmware = {};
};

// The whole program after its name: parses `args`, answers --help and --version, otherwise takes the
// frame's lock (FrameLock) and runs the command while holding it. Returns the exit status. Once per
// process: the link platform can be chosen only once.
int RunZorvanectl(const std::vector<std::string>& args, CliIo& io, const CliPlatforms& platforms);

}  // namespace zorvane::cli
