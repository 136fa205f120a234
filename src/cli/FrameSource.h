#pragma once

#include "cli/Command.h"
#include "cli/Zorvanectl.h"

#include <memory>
#include <variant>

namespace zorvane::cli {

// Where a command's frame comes from: this machine's hidraw devices or the simulated frame, with a
// recorder at the HID seam for --record FILE; or, for --replay FILE, a recording played as the frame.
// Made before the command runs and plugged into the link as its platform; once the command has run it
// turns a replay that left its recording into the command's outcome.
class FrameSource {
public:
    virtual ~FrameSource() = default;

    // The source, or the outcome of a recording that cannot be created or a replay file that cannot be
    // read or is not a recording this program plays (exit status 5).
    static std::variant<std::unique_ptr<FrameSource>, Outcome> Plug(const Invocation& invocation, CliIo& io,
                                                                    const CliPlatforms& platforms);

    // The name of the cross-process lock of the frame, or empty when no frame is touched (a replay).
    virtual std::string lockName() const = 0;
    // The command's outcome, unless the source has something graver to say.
    virtual Outcome Finish(Outcome outcome, CliIo& io) = 0;
};

}  // namespace zorvane::cli
