/*
 * Loads and saves one SimulatedFrame through a file. Frame() builds the frame once, from the kept
 * text when it reads and applies, otherwise from the default FrameState, and caches it. Keep()
 * writes that cached frame's state back.
 */
#include "sim/KeptSimulation.h"

#include "files/WholeFile.h"
#include "sim/KeptState.h"

#include <system_error>
#include <utility>

namespace zorvane {
namespace {

// Far more than a kept state takes; a larger file is not one.
constexpr std::size_t kLargestKeptState = 16 * 1024;

}  // namespace

KeptSimulation::KeptSimulation(std::filesystem::path file)
    : file_(std::move(file))
{
}

std::shared_ptr<SimulatedFrame> KeptSimulation::Frame()
{
    if (frame_)
        return frame_;
    FrameState state;
    std::error_code error;
    if (std::filesystem::exists(file_, error)) {
        // Reading one byte past the limit shows whether the file is too large: bytes->size() then
        // exceeds kLargestKeptState, and the file counts as unreadable.
        const auto bytes = ReadWholeFile(file_, kLargestKeptState + 1);
        const bool read = bytes && bytes->size() <= kLargestKeptState;
        // A failed apply leaves `state` as the default FrameState, so the frame starts as the
        // factory's and only warning_ records why.
        if (!read || !ApplyKeptStateText({reinterpret_cast<const char*>(bytes->data()), bytes->size()}, state))
            warning_ = file_.string() + " holds no simulated frame; starting from a new one";
    }
    frame_ = std::make_shared<SimulatedFrame>(std::move(state));
    return frame_;
}

bool KeptSimulation::Keep() const
{
    // Without a cached frame there is nothing to write, and this reports success without touching
    // the file.
    if (!frame_)
        return true;
    const std::string text = KeptStateText(frame_->state()) + "\n";
    return ReplaceWholeFile(file_, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, 0600);
}

bool KeptSimulation::Forget() const
{
    std::error_code error;
    std::filesystem::remove(file_, error);
    return !error;
}

}  // namespace zorvane
