#pragma once

// The screen of the HiDPI tests: one 3840 x 2160 screen (offscreen) that Qt shows at the scale the
// variable ZORVANE_TEST_SCALE names in per cent (100 when unset), as QT_SCALE_FACTOR does on a real
// desktop. The program sets it up before main, so every application it makes runs on it; ctest runs
// the program at 100, 150 and 200 %.

#include <QSize>

namespace zorvane::testing {

// The scale of the screen: the pixel ratio of every window on it.
qreal ScreenScale();

// The screen in pixels.
inline constexpr QSize kScreenPixels(3840, 2160);

}  // namespace zorvane::testing
