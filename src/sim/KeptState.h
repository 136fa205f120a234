#pragma once

#include "sim/FrameState.h"

#include <string>
#include <string_view>

namespace zorvane {

// What of a simulated frame outlives one `zorvanectl --simulated` run, as one line of JSON: what the
// frame runs, its firmware version, its calibration kind and records (committed and applied) and its
// settings. The rest (identity, layout, signals, mounting, a transfer under way) is the factory's.
std::string KeptStateText(const FrameState& state);

// Takes the kept part of `text` (as KeptStateText writes it) into `state`. False, with `state` as it
// was, for anything else: not JSON, a field missing, of another type or outside what the frame can
// hold (a rotation past 270°, a record value past 65535, ...).
bool ApplyKeptStateText(std::string_view text, FrameState& state);

}  // namespace zorvane
