/*
 * Paints text over a filled box sized from the font metrics and tells an optional observer, held
 * under a mutex, what was drawn and where. The fitted variant shrinks the pixel size one step at a
 * time inside save/restore, so the caller's painter font is unchanged afterwards.
 */
#include "paint/CellText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>

#include <mutex>

namespace zorvane {
namespace {

constexpr int kSmallestFittedPixels = 9;

std::mutex observerLock;
TextObserver& Observer()
{
    static TextObserver observer;
    return observer;
}

QRectF WholePicture(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (device == nullptr)
        return {};
    // The device size is divided by its pixel ratio: a 1600-pixel-wide image at ratio 2.0 gives a
    // room 800 wide.
    const qreal ratio = device->devicePixelRatioF();
    return QRectF(0, 0, device->width() / ratio, device->height() / ratio);
}

QRect PaintCell(QPainter& painter, int x, int y, const QString& text, const QColor& ink, const QColor& background)
{
    const QFontMetrics metrics(painter.font());
    const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
    painter.fillRect(cell, background);
    painter.setPen(ink);
    // `drawText` takes a baseline, so the cell's top `y` is moved down by the ascent.
    painter.drawText(x, y + metrics.ascent(), text);
    return cell;
}

}  // namespace

void DrawCellText(QPainter& painter, int x, int y, const QString& text, const QColor& ink, const QColor& background)
{
    const QRect cell = PaintCell(painter, x, y, text, ink, background);
    ReportDrawnText({text, WholePicture(painter), cell});
}

void DrawCellText(QPainter& painter, const QRect& room, const QString& text, const QColor& ink,
                  const QColor& background)
{
    painter.save();
    QFont font = painter.font();
    // Example: a 14-pixel font too wide at 14 and 13 but fitting at 12 is drawn at 12; text still
    // too wide at 9 pixels is drawn at 9 anyway.
    while (font.pixelSize() > kSmallestFittedPixels && QFontMetrics(font).horizontalAdvance(text) > room.width())
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    const QRect cell = PaintCell(painter, room.x(), room.y(), text, ink, background);
    painter.restore();
    ReportDrawnText({text, room, cell});
}

void SetTextObserver(TextObserver observer)
{
    const std::lock_guard lock(observerLock);
    Observer() = std::move(observer);
}

void ReportDrawnText(const DrawnText& text)
{
    const std::lock_guard lock(observerLock);
    // The observer runs under the non-recursive `observerLock`, which keeps calls one at a time;
    // it must not draw through this layer or replace the observer.
    if (Observer())
        Observer()(text);
}

}  // namespace zorvane
