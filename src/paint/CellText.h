#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;
class QRect;

namespace zorvane {

// Text whose cell (the font's full height) has its top-left corner at (x, y), on a box of `background`
// that covers what lies under it: the way the screens write their labels and values. Its room is the
// whole picture.
void DrawCellText(QPainter& painter, int x, int y, const QString& text, const QColor& ink = Qt::black,
                  const QColor& background = Qt::white);

// The same with the cell's top-left corner at `room`'s and the text kept within its width: a text too
// wide for it in the painter's font is drawn in a smaller size of the same font (never below 9 pixels).
void DrawCellText(QPainter& painter, const QRect& room, const QString& text, const QColor& ink = Qt::black,
                  const QColor& background = Qt::white);

// What a drawn text tells an observer: the room it was given and the box it covers, in the coordinates
// of the picture it was drawn on.
struct DrawnText {
    QString text;
    QRectF room;
    QRectF box;
};
using TextObserver = std::function<void(const DrawnText&)>;

// Installs `observer` for every text drawn through this layer and the artwork's captions (an empty one
// removes it): how a test sees where the texts land. It is called on whichever thread paints, one call
// at a time.
void SetTextObserver(TextObserver observer);
void ReportDrawnText(const DrawnText& text);

}  // namespace zorvane
