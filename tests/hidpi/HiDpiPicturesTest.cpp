// Every picture a window shows is drawn for the pixel ratio of its screen, not drawn at 100 % and
// blown up: on the scaled screen each window's pixels hold the artwork as drawn for that ratio, and
// the chart and drawing frames are composed at the screen's resolution with their sizes kept in the
// window's own coordinates.

#include "MainWindowFixture.h"
#include "ScaledScreen.h"

#include "app/CAboutDlg.h"
#include "drawing/StrokeStore.h"
#include "pages/CColumnNormalDlg.h"
#include "pages/CDrawDlg.h"
#include "pages/CDrawSetupDlg.h"
#include "pages/CPenTestDlg.h"
#include "pages/CSaveCaldataDlg.h"
#include "paint/Palette.h"
#include "widgets/Artwork.h"
#include "widgets/DevicePicture.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

namespace zorvane::testing {
namespace {

// Mean difference per colour channel of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// Picture `index` of bitmap `id` as drawn for `ratio`, as plain pixels.
QImage PictureOf(int id, int index, qreal ratio)
{
    QImage strip = Artwork::Bitmap(id, ratio);
    strip.setDevicePixelRatio(1);
    const int width = strip.width() / Artwork::PictureCount(id);
    return strip.copy(index * width, 0, width, strip.height());
}

QImage Grabbed(QWidget& widget)
{
    QImage pixels = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1);
    return pixels;
}

struct Likeness {
    double toCrisp;  // to the artwork drawn for the screen
    double apart;    // between that and the artwork drawn at 100 % and scaled up smoothly
};

// How `shown` (a window's pixels) compares, where picture `index` of `id` sits at `at` in the
// window's coordinates, with the picture drawn for the screen and with the 100 % picture scaled up
// smoothly, and how far apart those two are. A position that falls between two pixels lands on
// either; a picture whose size falls between two pixels loses its last column and row to its window.
Likeness Compare(const QImage& shown, QPoint at, int id, int index)
{
    const qreal ratio = ScreenScale();
    const QImage crisp = PictureOf(id, index, ratio);
    const QSize whole = crisp.size() - QSize(1, 1);
    const QImage blurred = PictureOf(id, index, 1).scaled(crisp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Likeness best{std::numeric_limits<double>::max(), MeanDifference(crisp.copy({{}, whole}), blurred.copy({{}, whole}))};
    for (const double x : {std::floor(at.x() * ratio), std::ceil(at.x() * ratio)}) {
        for (const double y : {std::floor(at.y() * ratio), std::ceil(at.y() * ratio)}) {
            const QImage region = shown.copy(QRect(QPoint(int(x), int(y)), whole));
            const double toCrisp = MeanDifference(region, crisp.copy({{}, whole}));
            best.toCrisp = std::min(best.toCrisp, toCrisp);
        }
    }
    return best;
}

void ExpectCrisp(const std::string& where, const QImage& shown, QPoint at, int id, int index = 0)
{
    SCOPED_TRACE(where + ", bitmap " + std::to_string(id));
    const Likeness likeness = Compare(shown, at, id, index);
    EXPECT_LT(likeness.toCrisp, 0.25);
    // Where scaling up blurs at all, the window must be far nearer the sharp picture.
    if (ScreenScale() > 1) {
        EXPECT_GT(likeness.apart, 0.5);
        EXPECT_LT(likeness.toCrisp, likeness.apart / 4);
    }
}

class OnScaledScreen : public OnMainWindow {
protected:
    void SetUp() override
    {
        OnMainWindow::SetUp();
        ASSERT_EQ(window->devicePixelRatioF(), ScreenScale());
    }

    static void Show(QWidget& widget)
    {
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }
};

TEST_F(OnScaledScreen, EveryWindowShowsItsBitmapsDrawnForTheScreen)
{
    Show(*window);
    const QImage main = Grabbed(*window);
    ExpectCrisp("main window, logo", main, {5, 5}, 586);
    ExpectCrisp("main window, light", main, {975, 100}, window->deviceConnected() ? 542 : 543);
    ExpectCrisp("home button, pinned", Grabbed(*window->button(CZorvaneTestDlg::kHomeButton)), {0, 0}, 561,
                CMybutton::kPressed);

    const QImage home = Grabbed(window->homePage());
    ExpectCrisp("home page, frame", home, {100, 80}, 529);
    ExpectCrisp("home page, laptop", home, {750, 65}, 504);

    window->ShowPage(CZorvaneTestDlg::kPenTestPage);
    ExpectCrisp("pen tray page", Grabbed(window->page(CZorvaneTestDlg::Slot::PenTest)), {50, 50}, 576);

    CAboutDlg about(window.get());
    Show(about);
    const QImage aboutBox = Grabbed(about);
    ExpectCrisp("About box, title", aboutBox, {1, 1}, 585);
    ExpectCrisp("About box, OK", aboutBox, {280, 140}, 565);

    CSaveCaldataDlg prompt(window.get());
    Show(prompt);
    ExpectCrisp("save prompt", Grabbed(prompt), {1, 1}, 567);

    CDrawSetupDlg setup(DrawSettings{.lineWidth = 3, .gridOn = 0, .gridSpacing = 20, .penColour = palette::kRed},
                        window.get());
    Show(setup);
    ExpectCrisp("drawing setup", Grabbed(setup), {1, 1}, 557);
}

TEST_F(OnScaledScreen, TheAboutBoxIconIsDrawnForTheScreen)
{
    CAboutDlg about(window.get());
    const auto* icon = about.findChild<QLabel*>(QStringLiteral("id2061"));
    ASSERT_NE(icon, nullptr);
    const QPixmap shown = icon->pixmap();
    EXPECT_EQ(shown.devicePixelRatio(), ScreenScale());
    EXPECT_EQ(shown.size(), DevicePixels(icon->size(), ScreenScale()));
}

// The chart view's frames have the screen's resolution; its geometry stays the view's own.
TEST_F(OnScaledScreen, ChartFramesAreComposedAtTheScreensResolution)
{
    auto& chart = dynamic_cast<CColumnNormalDlg&>(window->page(CZorvaneTestDlg::Slot::ChartView));
    window->ShowPage(CZorvaneTestDlg::kColumnCharts);
    Show(*window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chart.ShownFrame().isNull(); }));
    const QImage frame = chart.ShownFrame();
    EXPECT_EQ(frame.devicePixelRatio(), ScreenScale());
    EXPECT_EQ(frame.size(), DevicePixels(QSize(CColumnNormalDlg::kWidth, CColumnNormalDlg::kHeight), ScreenScale()));
}

// A stroke drawn in window coordinates lands at the same place on the screen and keeps its width.
TEST_F(OnScaledScreen, DrawingFramesAreComposedAtTheScreensResolution)
{
    const qreal ratio = ScreenScale();
    CDrawDlg drawing(DrawSettings{.lineWidth = 4, .gridOn = 0, .gridSpacing = 20, .penColour = palette::kRed},
                     window.get());
    drawing.OnInitDialog();
    Show(drawing);
    drawing.OnTouchInput(1, {100, 200}, touch_flag::kDown);
    drawing.OnTouchInput(1, {400, 200}, touch_flag::kMove);
    const QPoint onStroke = (QPointF(250, 200) * ratio).toPoint();
    const auto redAt = [](const QImage& frame, QPoint p) { return frame.pixelColor(p) == palette::kRed; };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage frame = drawing.ShownFrame();
        return !frame.isNull() && redAt(frame, onStroke);
    }));
    const QImage frame = drawing.ShownFrame();
    EXPECT_EQ(frame.devicePixelRatio(), ratio);
    EXPECT_EQ(frame.size(), DevicePixels(drawing.size(), ratio));
    int thickness = 0;
    for (int y = 0; y < frame.height(); ++y)
        thickness += redAt(frame, {onStroke.x(), y}) ? 1 : 0;
    EXPECT_NEAR(thickness, 4 * ratio, 1);
    drawing.accept();
}

}  // namespace
}  // namespace zorvane::testing
