#pragma once

#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

class QWidget;

namespace zorvane {

// Drags a caption-less window by its title band, as a caption drags a window: a left press in the band
// followed by a move of the held mouse hands the move to the window system. The move starts only once
// the mouse has moved while held (the platform's drag distance), so a click or a double-click on the
// band never moves the window: a window manager asked to move a window after its button went up makes
// the window follow the pointer. Double-clicks in the band are swallowed.
//
// An event filter on the window it is made for; UI thread only. `inBand` says whether a point of the
// window (its own coordinates) is in the band; `startMove` starts the window system's move (the
// window's QWindow::startSystemMove() unless given).
class TitleBandDrag : public QObject {
public:
    using InBand = std::function<bool(QPoint)>;

    TitleBandDrag(QWidget& window, InBand inBand, std::function<void()> startMove = {});

    // The top `height` pixels of a window.
    static InBand TopBand(int height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    const InBand inBand_;
    const std::function<void()> startMove_;
    std::optional<QPoint> pressedAt_;  // while a press in the band waits for the mouse to move
};

}  // namespace zorvane
