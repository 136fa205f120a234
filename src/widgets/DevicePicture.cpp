/*
 * Scales window sizes to device pixels and makes matching off-screen images.
 */
#include "widgets/DevicePicture.h"

namespace zorvane {

QSize DevicePixels(QSize size, qreal devicePixelRatio)
{
    // At ratio 1.5, a 15 x 15 size rounds to 23 x 23.
    return {qRound(size.width() * devicePixelRatio), qRound(size.height() * devicePixelRatio)};
}

QImage DevicePicture(QSize size, qreal devicePixelRatio)
{
    QImage picture(DevicePixels(size, devicePixelRatio), QImage::Format_RGB32);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

}  // namespace zorvane
