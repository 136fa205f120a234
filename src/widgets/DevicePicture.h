#pragma once

#include <QImage>
#include <QSize>

namespace zorvane {

// Pixels of `size` (in a window's own coordinates) on a screen of `devicePixelRatio`, rounded.
QSize DevicePixels(QSize size, qreal devicePixelRatio);

// An off-screen picture for a window's painting: `size` in the window's own coordinates, with
// DevicePixels() for `devicePixelRatio` (the window's devicePixelRatioF()), carrying that ratio. A painter on it works in window coordinates and draws at the screen's
// resolution, and the picture blits onto the window pixel for pixel. RGB32, not filled.
QImage DevicePicture(QSize size, qreal devicePixelRatio);

}  // namespace zorvane
