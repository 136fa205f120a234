#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <vector>

class QPainter;

namespace zorvane {

// Every numbered bitmap the windows show, drawn in code at its resource size. A strip holds its pictures
// side by side (picture width = strip width / picture count), in the order normal, hover, pressed and,
// for four-picture strips, disabled.
//
// Needs a QGuiApplication (fonts). Call it from the UI thread: some platforms draw text on that thread
// only. Each image is drawn once and then shared; the cache is locked all the same, and the images handed
// out may be read on any thread.
class Artwork final {
public:
    Artwork() = delete;

    static constexpr int kProgramIconId = 128;

    // The strip of `resourceId` as an RGB32 image, drawn for a screen of `devicePixelRatio` (a window's
    // devicePixelRatioF()): picture k covers DevicePixels() of the picture size from x = k times its
    // width, and the image carries the ratio, so it paints at the resource size in a window's own
    // coordinates. At ratio 1 the image has the
    // resource's exact size. A null image for an unknown id.
    static QImage Bitmap(int resourceId, qreal devicePixelRatio = 1);

    // Draws bitmap `resourceId` at its resource size with its top left at `at`, drawn for the pixel ratio
    // of the painter's device, so it is as sharp as the screen allows.
    static void Draw(QPainter& painter, QPoint at, int resourceId);

    // Pictures in the strip of `resourceId`; 0 for an unknown id.
    static int PictureCount(int resourceId);

    // Every bitmap resource id, ascending.
    static std::vector<int> ResourceIds();

    // The program icon (resource 128) as a square ARGB32 image with transparent corners, side `size`
    // pixels (1 to 1024); a null image outside that range.
    static QImage ProgramIcon(int size);

    // The sizes a window icon and a desktop entry icon are offered in: the usual ones and twice them, so
    // a 200 % screen finds its size drawn for it.
    static std::vector<int> ProgramIconSizes();
};

}  // namespace zorvane
