/*
 * Draws one scan direction's signal chart into an in-memory image at the chart view's size and
 * encodes it as PNG bytes. The ChartFrame it paints is built from the report's DeviceInfo, the
 * direction's last Value cycle and its noise.
 */
#include "cli/ServiceReport.h"

#include "paint/PaintChart.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace zorvane::cli {
namespace {

constexpr int kChartWidth = 854;  // the normal chart view's size, and so its scale
constexpr int kChartHeight = 584;

}  // namespace

std::vector<char> ChartPng(const ServiceReport& report, const DirectionSignal& signal)
{
    ChartFrame frame;
    frame.info = report.info;
    LayoutChart(frame.geometry, kChartWidth, kChartHeight);
    PrepareChartGeometry(frame.geometry, frame.info);
    frame.selection = {.direction = signal.direction, .value = true, .fluctuation = true};
    // cycles.front() is the Value kind. When it holds no cycle, the value fields keep ChartFrame's
    // defaults.
    if (const std::vector<AxisSeries>& values = signal.cycles.front(); !values.empty()) {
        frame.data.xValue = values.back().x;
        frame.data.yValue = values.back().y;
    }
    frame.data.xFluctuation = signal.noise.x;
    frame.data.yFluctuation = signal.noise.y;

    QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        PaintChart(painter, frame, ChartFonts::Make());
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return {png.begin(), png.end()};
}

}  // namespace zorvane::cli
