#pragma once

#include "sim/SimulatedFrame.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zorvane {

// The simulated frame of `zorvanectl --simulated`, kept in a file between runs (KeptState.h says
// what is kept), so that a walk-through of several commands behaves like one frame plugged in all
// along. The file lives in the user's runtime folder, which a reboot clears; Forget() brings the
// factory's frame back before that. Callers hold the simulated frame's lock around Frame() and
// Keep(), so no two runs mix their states.
class KeptSimulation {
public:
    explicit KeptSimulation(std::filesystem::path file);

    // The frame as the last run left it, made on the first call: the factory's when nothing is kept,
    // and also when the file is not a kept state (warning() then says so).
    std::shared_ptr<SimulatedFrame> Frame();
    // Writes the state of the frame Frame() made, replacing the file in one step; nothing to do when
    // no frame was made. False when the file cannot be written (an older one stays as it was).
    bool Keep() const;
    // Removes the file. False when it is there and cannot be removed.
    bool Forget() const;

    // What went wrong when the kept state was read; empty when all went well.
    const std::string& warning() const { return warning_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::shared_ptr<SimulatedFrame> frame_;
    std::string warning_;
};

}  // namespace zorvane
