/*
 * Turns mouse presses, moves and releases on a target screen into touch reports on the simulated
 * frame, and passes what the frame reports on to the sink as press, move and release, each
 * followed by a repaint. While the mouse is held, a timer reports the finger again every
 * kReportMs, so the frame keeps seeing it without any moves. reported_ holds the last point the
 * frame gave back; it decides press or move and is drawn by PaintOverlay as a red circle with a
 * cross.
 */
#include "demo/SimulatedTouchPointer.h"

#include "paint/Palette.h"

#include <QPainter>
#include <QPen>

#include <utility>

namespace zorvane {
namespace {

constexpr int kMarkerRadius = 4;
// The cross arms reach past the circle's radius on each side.
constexpr int kMarkerReach = 8;

}  // namespace

SimulatedTouchPointer::SimulatedTouchPointer(std::shared_ptr<SimulatedHidBackend> frame, Sink sink)
    : frame_(std::move(frame))
    , sink_(std::move(sink))
{
    reportTimer_.setInterval(kReportMs);
    QObject::connect(&reportTimer_, &QTimer::timeout, [this] { ReportNow(); });
}

void SimulatedTouchPointer::MousePressed(ScreenPoint at)
{
    finger_ = at;
    // Forgetting the last report makes the first report of this press reach the sink as a press,
    // even at the point where the last touch ended.
    reported_.reset();
    reportTimer_.start();
    ReportNow();
}

void SimulatedTouchPointer::MouseMoved(ScreenPoint to)
{
    if (!finger_)
        return;
    finger_ = to;
    ReportNow();
}

void SimulatedTouchPointer::MouseReleased()
{
    reportTimer_.stop();
    finger_.reset();
    // If the frame reported nothing during this hold, the sink never saw a press, so it gets no
    // release either.
    if (!reported_)
        return;
    reported_.reset();
    sink_.release();
    sink_.repaint();
}

// The first report of a finger is its press; the frame sends nothing while the report stays put.
void SimulatedTouchPointer::ReportNow()
{
    if (!finger_)
        return;
    const std::optional<ScreenPoint> now =
        frame_->frame().ReportTouch({static_cast<double>(finger_->x), static_cast<double>(finger_->y)});
    // An empty report or an unchanged point sends nothing, so the sink sees only changes.
    if (!now || now == reported_)
        return;
    const bool pressing = !reported_;
    reported_ = now;
    if (pressing)
        sink_.press(*now);
    else
        sink_.move(*now);
    sink_.repaint();
}

void SimulatedTouchPointer::PaintOverlay(QPainter& painter) const
{
    if (!reported_)
        return;
    const QPoint at(reported_->x, reported_->y);
    painter.setPen(QPen(palette::kRed, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, kMarkerRadius, kMarkerRadius);
    painter.drawLine(at - QPoint(kMarkerReach, 0), at + QPoint(kMarkerReach, 0));
    painter.drawLine(at - QPoint(0, kMarkerReach), at + QPoint(0, kMarkerReach));
}

}  // namespace zorvane
