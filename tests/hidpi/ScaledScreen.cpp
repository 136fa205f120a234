/*
 * Reads the test scale from ZORVANE_TEST_SCALE as a whole percentage, falling back to 1.0 when it
 * is unset or not a number. During static initialisation it points Qt at the offscreen platform
 * with the HiDPI screen config file and sets QT_SCALE_FACTOR to that scale.
 */
#include "ScaledScreen.h"

#include <QByteArray>
#include <QtGlobal>

namespace zorvane::testing {
namespace {

qreal ScaleFromEnvironment()
{
    bool valid = false;
    const int percent = qEnvironmentVariableIntValue("ZORVANE_TEST_SCALE", &valid);
    return valid ? percent / 100.0 : 1.0;
}

const qreal kScale = [] {
    const qreal scale = ScaleFromEnvironment();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + ZORVANE_HIDPI_SCREEN);
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    return scale;
}();

}  // namespace

qreal ScreenScale() { return kScale; }

}  // namespace zorvane::testing
