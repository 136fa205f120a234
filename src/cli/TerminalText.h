#pragma once

#include <string>
#include <string_view>

namespace zorvane::cli {

// `text` made safe to print on a terminal: the frame's strings are whatever its firmware says, and
// a control character among them could move the cursor, rewrite the line or retitle the window.
// Every control character but the line break and the tab (C0, DEL, and C1 written as UTF-8) is shown
// as an escape, \xNN or \u00NN; everything else passes unchanged.
std::string TerminalSafe(std::string_view text);

}  // namespace zorvane::cli
