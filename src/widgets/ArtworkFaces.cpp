/*
 * Paints the face of every picture in a button strip. FaceFor picks the colours for the cell's
 * state from the resource's Look. PaintFace fills the rounded body with a vertical gradient, adds
 * the pressed shadow and accent bar, and strokes the border. PaintContent then sets the icon and
 * the translated caption on top. FittingFont and DrawInkText size and place text by its drawn ink
 * rather than its font metrics.
 */
#include "widgets/ArtworkParts.h"

#include "paint/CellText.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace zorvane::artwork {
namespace {

struct Face {
    QColor top;
    QColor bottom;
    QColor border;
    QColor ink;
    // Set on pressed faces, which get a top shadow and have their content moved one pixel down and
    // right.
    bool inset = false;
};

QColor Greyed(const QColor& colour)
{
    // An invalid colour stays invalid, so a look without a border still has none when disabled.
    if (!colour.isValid()) {
        return colour;
    }
    // qGray weighs the channels: (0, 120, 215) gives 93, then 93 * 6 / 10 + 80 = 135, so the
    // result is (135, 135, 138), a slightly blue grey.
    const int grey = std::clamp(qGray(colour.rgb()) * 6 / 10 + 80, 0, 255);
    return QColor(grey, grey, std::min(grey + 3, 255));
}

// Hover lightens the face; a light face also outlines itself in its highlight colour.
Face HoverFace(const Look& look)
{
    if (look.alert.isValid()) {
        return {look.alert.lighter(108), look.alert, look.alert, kWhite};
    }
    QColor border;
    if (look.border.isValid()) {
        // The border only changes if the look has one.
        border = look.highlight.isValid() ? Mix(look.border, look.highlight, 0.6) : Mix(look.border, kWhite, 0.15);
    }
    return {Mix(look.top, kWhite, 0.15), Mix(look.bottom, kWhite, 0.15), border, look.ink};
}

// Pressing darkens the face (a light face leans towards its highlight instead) and sinks it.
Face PressedFace(const Look& look)
{
    if (look.alert.isValid()) {
        return {look.alert.darker(118), look.alert.darker(112), look.alert.darker(118), kWhite, true};
    }
    if (look.highlight.isValid()) {
        return {Mix(look.top, look.highlight, 0.22), Mix(look.bottom, look.highlight, 0.28),
                Mix(look.border, look.highlight, 0.4), look.ink, true};
    }
    return {look.top.darker(120), look.bottom.darker(114),
            look.border.isValid() ? look.border.darker(120) : QColor(), look.ink, true};
}

Face DisabledFace(const Look& look)
{
    // Light ink stays near white on the greyed face, and dark ink turns mid grey; disabled faces
    // are never inset.
    const bool lightInk = look.ink.lightness() > 128;
    return {Greyed(look.top), Greyed(look.bottom), Greyed(look.border),
            lightInk ? QColor(248, 249, 250) : QColor(150, 154, 158)};
}

Face FaceFor(const Look& look, State state)
{
    switch (state) {
    case State::Normal:
        return {look.top, look.bottom, look.border, look.ink};
    case State::Hover:
        return HoverFace(look);
    case State::Pressed:
        return PressedFace(look);
    case State::Disabled:
        // Falls out to the disabled face, as any other value would.
        break;
    }
    return DisabledFace(look);
}

QFont ArtFont(FontFace face, int pixelHeight, int weight)
{
    QFont font = MakeFont(face, pixelHeight, 0, weight);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}
// Icon and caption side by side, centred as one group (or from the left for title bands).
void PaintContent(QPainter& painter, const QRectF& area, const Resource& resource, const QColor& ink)
{
    const Look& look = *resource.look;
    const QString text = QCoreApplication::translate(look.context, resource.caption);
    const qreal padding = look.alignLeft ? 10 : 8;
    const qreal iconWidth = resource.icon ? look.iconSize : 0;
    // Example: an iconSize of 16 gives a gap of round(6.4) = 6, used only when both the icon and
    // the text are shown.
    const qreal gap = (resource.icon && !text.isEmpty()) ? std::round(look.iconSize * 0.4) : 0;

    QFont font;
    qreal textWidth = 0;
    if (!text.isEmpty()) {
        // Example: a 100-wide centred cell with a 16-pixel icon leaves 100 - 16 - 16 - 6 = 62
        // pixels for the caption.
        const qreal room = area.width() - 2 * padding - iconWidth - gap;
        font = FittingFont(FontFace::Kai, text, resource.fontHeight, look.weight, room);
        textWidth = QFontMetricsF(font).tightBoundingRect(text).width();
    }
    const qreal groupWidth = iconWidth + gap + textWidth;
    // Centring uses the measured group width, so icon and caption together sit in the middle.
    qreal x = look.alignLeft ? area.left() + padding : area.center().x() - groupWidth / 2;
    if (resource.icon) {
        const qreal side = look.iconSize;
        resource.icon(painter, QRectF(std::round(x), std::round(area.center().y() - side / 2), side, side), ink);
        x += iconWidth + gap;
    }
    if (!text.isEmpty()) {
        DrawInkText(painter, text, font, x, area.center().y(), ink);
        const QRectF inkBox = QFontMetricsF(font).tightBoundingRect(text);
        // Records the text, the padded area it could use and the box its ink covers.
        ReportDrawnText({text, area.adjusted(padding, 0, -padding, 0),
                         QRectF(x, area.center().y() - inkBox.height() / 2, inkBox.width(), inkBox.height())});
    }
}

void PaintInsetShadow(QPainter& painter, const QPainterPath& shape, const QRectF& body)
{
    painter.save();
    painter.setClipPath(shape);
    // Black at alpha 70 fades to nothing over the top 5 pixels, clipped to the shape so it stays
    // inside the rounded corners.
    QLinearGradient shadow(body.topLeft(), body.topLeft() + QPointF(0, 5));
    shadow.setColorAt(0, QColor(0, 0, 0, 70));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(body, shadow);
    painter.restore();
}

void PaintAccent(QPainter& painter, const QRectF& body, const Look& look)
{
    constexpr qreal kThickness = 4;
    QRectF bar = body;
    if (look.accentAtLeft) {
        bar.setRight(body.left() + kThickness);
    } else {
        bar.setTop(body.bottom() - kThickness);
    }
    QPainterPath shape;
    // Clipped to the body's rounded shape, so the bar follows its corners.
    shape.addRoundedRect(body, look.radius, look.radius);
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(bar, look.accent);
    painter.restore();
}

}  // namespace

QFont FittingFont(FontFace face, const QString& text, int pixelHeight, int weight, qreal maxWidth)
{
    QFont font = ArtFont(face, pixelHeight, weight);
    // Shrinks one pixel at a time, so text too wide at 16 and 15 but fitting at 14 gets 14; it
    // stops at 8 even if the text still overflows.
    while (pixelHeight > 8 && QFontMetricsF(font).tightBoundingRect(text).width() > maxWidth) {
        font = ArtFont(face, --pixelHeight, weight);
    }
    return font;
}

void DrawInkText(QPainter& painter, const QString& text, const QFont& font, qreal left, qreal centreY,
                 const QColor& ink)
{
    const QRectF inkBox = QFontMetricsF(font).tightBoundingRect(text);
    // The ink box is relative to the baseline, so this puts the middle of the drawn glyphs on
    // centreY, rounded to a whole pixel.
    const qreal baseline = std::round(centreY - inkBox.center().y());
    painter.setFont(font);
    painter.setPen(ink);
    // Subtracting the ink's left bearing makes the first drawn pixel land at left.
    painter.drawText(QPointF(std::round(left - inkBox.left()), baseline), text);
}

void PaintFace(QPainter& painter, const Cell& cell)
{
    const Look& look = *cell.resource.look;
    const Face face = FaceFor(look, cell.state);

    // Fills the whole cell first, margins included, with the surround colour or else the face's
    // bottom colour.
    painter.fillRect(cell.rect, look.surround.isValid() ? look.surround : face.bottom);
    QRectF body = cell.rect.adjusted(look.margin, look.margin, -look.margin, -look.margin);
    if (face.border.isValid()) {
        body.adjust(0.5, 0.5, -0.5, -0.5);  // a 1-pixel border on whole pixels
    }
    QPainterPath shape;
    shape.addRoundedRect(body, look.radius, look.radius);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, face.top);
    fill.setColorAt(1, face.bottom);
    painter.fillPath(shape, fill);
    // Shadow and accent go under the border, which is stroked last over the edge.
    if (face.inset) {
        PaintInsetShadow(painter, shape, body);
    }
    if (cell.state == State::Pressed && look.accent.isValid()) {
        PaintAccent(painter, body, look);
    }
    if (face.border.isValid()) {
        painter.strokePath(shape, QPen(face.border, 1));
    }
    const QPointF shift = face.inset ? QPointF(1, 1) : QPointF();
    // Content is placed in the whole cell rather than the body, and moves with a pressed face.
    PaintContent(painter, cell.rect.translated(shift), cell.resource, face.ink);
}

}  // namespace zorvane::artwork
