/*
 * Filters a window's mouse events to start a window-system move once a left press in the band is
 * dragged past the drag distance.
 */
#include "widgets/TitleBandDrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace zorvane {

// The window owns this filter as its QObject parent.
TitleBandDrag::TitleBandDrag(QWidget& window, InBand inBand, std::function<void()> startMove)
    : QObject(&window)
    , window_(window)
    , inBand_(std::move(inBand))
    , startMove_(std::move(startMove))
{
    window_.installEventFilter(this);
}

TitleBandDrag::InBand TitleBandDrag::TopBand(int height)
{
    return [height](QPoint point) { return point.y() < height; };
}

bool TitleBandDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* press = static_cast<const QMouseEvent*>(event);
        const QPoint at = press->position().toPoint();
        if (press->button() != Qt::LeftButton || !inBand_(at))
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            pressedAt_ = at;
        // Band presses and double-clicks are consumed; only a press records where a drag would
        // start.
        return true;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<const QMouseEvent*>(event);
        if (!pressedAt_ || !(move->buttons() & Qt::LeftButton))
            return false;
        // Short moves are swallowed while the press stays pending.
        if ((move->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return true;
        // Cleared first, so one press starts at most one move.
        pressedAt_.reset();
        if (startMove_)
            startMove_();
        else if (QWindow* native = window_.windowHandle())
            native->startSystemMove();
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A release is consumed only if a band press was pending, which it ends.
        return std::exchange(pressedAt_, std::nullopt).has_value();
    default:
        return false;
    }
}

}  // namespace zorvane
