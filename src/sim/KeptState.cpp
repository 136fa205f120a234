/*
 * Turns the persisted part of a FrameState into one JSON object and back. KeptStateText writes the
 * format number, the running personality, the firmware version, the calibration kind, the stored
 * and current records, and three settings. ApplyKeptStateText reads every one of those fields back
 * with range checks into a copy of the state. It replaces the caller's state only when all of them
 * pass, so any bad field leaves the caller's state untouched.
 */
#include "sim/KeptState.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace zorvane {
namespace {

using nlohmann::json;

// Every text is written with this value, and reading accepts only this exact value.
constexpr int kFormat = 1;

// Both writing and Running use these names, so a written name always reads back as the same
// personality.
const char* RunningName(Personality running) { return running == Personality::Bootloader ? "bootloader" : "firmware"; }

json Records(const FrameState::CalibrationRecords& records)
{
    return {{"twoPoint", records.twoPoint}, {"ninePoint", records.ninePoint}};
}

// A member that is a whole number within [lowest, highest]; nothing otherwise.
std::optional<unsigned> Number(const json& object, const char* name, unsigned lowest, unsigned highest)
{
    const auto member = object.find(name);
    // is_number_unsigned is false for negative, fractional, string and boolean members, so each of
    // those counts as missing.
    if (member == object.end() || !member->is_number_unsigned())
        return std::nullopt;
    const auto value = member->get<std::uint64_t>();
    // For example, with the touch-mode bounds a stored 0 is refused, and so is any value past
    // kMultiTouch.
    if (value < lowest || value > highest)
        return std::nullopt;
    return static_cast<unsigned>(value);
}

// The array must have exactly N entries, each 0..65535. Values are written into `out` as they
// pass, so a failure can leave `out` partly changed, and callers read into a copy.
template <std::size_t N>
bool ReadValues(const json& object, const char* name, std::array<std::uint16_t, N>& out)
{
    const auto member = object.find(name);
    if (member == object.end() || !member->is_array() || member->size() != N)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        const json& value = (*member)[i];
        if (!value.is_number_unsigned() || value.get<std::uint64_t>() > 0xFFFF)
            return false;
        out[i] = static_cast<std::uint16_t>(value.get<std::uint64_t>());
    }
    return true;
}

// Both arrays must be present and valid for the record to be taken.
bool ReadRecords(const json& calibration, const char* name, FrameState::CalibrationRecords& out)
{
    const auto member = calibration.find(name);
    return member != calibration.end() && member->is_object() && ReadValues(*member, "twoPoint", out.twoPoint) &&
           ReadValues(*member, "ninePoint", out.ninePoint);
}

const json* Object(const json& parent, const char* name)
{
    const auto member = parent.find(name);
    return member != parent.end() && member->is_object() ? &*member : nullptr;
}

std::optional<Personality> Running(const json& root)
{
    const auto member = root.find("running");
    if (member == root.end() || !member->is_string())
        return std::nullopt;
    for (const Personality each : {Personality::NormalFirmware, Personality::Bootloader})
        if (member->get<std::string>() == RunningName(each))
            return each;
    return std::nullopt;
}

}  // namespace

std::string KeptStateText(const FrameState& state)
{
    // The nested braces build JSON objects. dump() with no indent yields a single line, which
    // KeptSimulation ends with a newline.
    const json text = {
        {"format", kFormat},
        {"running", RunningName(state.running)},
        {"firmwareVersion", state.identity.firmwareVersion},
        {"calibration",
         {{"kind", static_cast<unsigned>(state.calibration.kind)},
          {"stored", Records(state.calibration.stored)},
          {"current", Records(state.calibration.current)}}},
        {"settings",
         {{"rotation", state.settings.rotation},
          {"reversed", state.settings.reversed},
          {"touchMode", state.settings.touchMode}}},
    };
    return text.dump();
}

bool ApplyKeptStateText(std::string_view text, FrameState& state)
{
    // Without exceptions, unparsable text yields a discarded value, which is not an object, so the
    // next check also covers bad JSON.
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    // A missing or out-of-range format gives nullopt, which never equals kFormat, so it is
    // refused.
    if (!root.is_object() || Number(root, "format", kFormat, kFormat) != kFormat)
        return false;
    const json* calibration = Object(root, "calibration");
    const json* settings = Object(root, "settings");
    if (!calibration || !settings)
        return false;
    // All parsing targets this copy, so any early return leaves the caller's state as it was.
    FrameState kept = state;
    const auto running = Running(root);
    const auto version = Number(root, "firmwareVersion", 0, 0xFFFF);
    // Only the stored values 1 and 2 pass. The cast to CalibrationKind below relies on this check.
    const auto kind = Number(*calibration, "kind", 1, 2);
    const auto rotation = Number(*settings, "rotation", 0, FrameState::Settings::kHighestRotation);
    const auto reversed = Number(*settings, "reversed", 0, 1);
    const auto touchMode = Number(*settings, "touchMode", touch_mode::kMouse, touch_mode::kMultiTouch);
    if (!running || !version || !kind || !rotation || !reversed || !touchMode ||
        !ReadRecords(*calibration, "stored", kept.calibration.stored) ||
        !ReadRecords(*calibration, "current", kept.calibration.current))
        return false;
    kept.running = *running;
    kept.identity.firmwareVersion = static_cast<std::uint16_t>(*version);
    // The firmware version also becomes the USB version number, so the kept version shows in both
    // places after a restart.
    kept.usb.versionNumber = static_cast<std::uint16_t>(*version);
    kept.calibration.kind = static_cast<CalibrationKind>(*kind);
    kept.settings.rotation = static_cast<std::uint8_t>(*rotation);
    kept.settings.reversed = static_cast<std::uint8_t>(*reversed);
    kept.settings.touchMode = static_cast<std::uint8_t>(*touchMode);
    // The state is replaced only here, after every field has passed.
    state = std::move(kept);
    return true;
}

}  // namespace zorvane
