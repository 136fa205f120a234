#pragma once

#include "cli/Json.h"
#include "protocol/DeviceInfo.h"
#include "protocol/SettingsChange.h"

#include <string>
#include <string_view>
#include <utility>

namespace zorvane {
class CalibrationPageModel;
}

namespace zorvane::cli {

// What several commands show of the frame, in one form: `info` and the service report its identity,
// `settings` and the report its settings, `calibration` and the report its calibration.
JsonValue DescribeIdentity(const DeviceInfo& info);

// The words of the settings, as options take them and results show them.
inline constexpr std::pair<std::string_view, Rotation> kRotations[] = {
    {"0", Rotation::Deg0}, {"90", Rotation::Deg90}, {"180", Rotation::Deg180}, {"270", Rotation::Deg270}};
inline constexpr std::pair<std::string_view, bool> kReverse[] = {{"on", true}, {"off", false}};
inline constexpr std::pair<std::string_view, TouchMode> kTouchModes[] = {
    {"mouse", TouchMode::Mouse}, {"touch", TouchMode::Touch}, {"multi-touch", TouchMode::MultiTouch}};

JsonValue DescribeSettings(const FrameSettings& settings);
// The kind and the frame's record as the calibration page fetched it: the page's text with its device id,
// and for two-point its edges.
JsonValue DescribeCalibration(const CalibrationPageModel& model);
std::string CalibrationKindName(std::int32_t kind);

// UTF-16 text of the layers below as UTF-8 (a lone surrogate becomes U+FFFD).
std::string Utf8(const std::u16string& text);

}  // namespace zorvane::cli
