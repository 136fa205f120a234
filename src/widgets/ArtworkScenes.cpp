/*
 * Paints the free pictures and the program's tile. Each picture painter first fills its whole cell
 * with the page or window colour, then draws on top of it. The laptop and touch frame translate
 * the painter to the cell's top-left and draw at fixed pixel coordinates laid out for their
 * 150-wide cells. The pencil works in its own frame scaled by cell width over 200, and the lamp
 * sizes itself from the cell width. The anonymous helpers supply a floor shadow, perspective quads
 * for the laptop's deck and keyboard, and pencil colours derived from the cell's tint.
 */
#include "widgets/ArtworkParts.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <array>
#include <vector>

namespace zorvane::artwork {
namespace {

// A soft elliptical shadow under an object resting on the page.
void PaintFloorShadow(QPainter& painter, QPointF centre, qreal halfWidth, qreal halfHeight)
{
    painter.save();
    painter.translate(centre);
    // Squashing y turns a circle of radius halfWidth into the ellipse; save and restore keep this
    // scale off later drawing. For the laptop's 74 by 9 the factor is 9/74, so a 148-wide circle
    // becomes 148 by 18.
    painter.scale(1, halfHeight / halfWidth);
    // The gradient fades from 70-alpha black at the centre to transparent at the rim, so the
    // shadow has no hard edge.
    QRadialGradient shadow(QPointF(0, 0), halfWidth);
    shadow.setColorAt(0, QColor(0, 0, 0, 70));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(0, 0), halfWidth, halfWidth);
    painter.restore();
}

// A point on a trapezoid between a top edge (y0, x from l0 to r0) and a bottom edge (y1, l1 to r1):
// u runs from left to right, v from top to bottom.
struct Trapezoid {
    qreal y0, l0, r0, y1, l1, r1;
    // Interpolates the left and right edges at depth v, then moves across them by u. For the
    // laptop deck {74.5, 24, 126, 99, 5, 145}, At(0.5, 1) gives left 5 and right 145, so the point
    // is (75, 99).
    QPointF At(qreal u, qreal v) const
    {
        const qreal left = l0 + (l1 - l0) * v;
        const qreal right = r0 + (r1 - r0) * v;
        return {left + (right - left) * u, y0 + (y1 - y0) * v};
    }
    QPolygonF Quad(qreal u0, qreal v0, qreal u1, qreal v1) const
    {
        // The corners run around the quad in order, so the polygon never crosses itself. Its sides
        // follow the trapezoid's slant.
        return QPolygonF{At(u0, v0), At(u1, v0), At(u1, v1), At(u0, v1)};
    }
};

void PaintKeyboard(QPainter& painter, const Trapezoid& deck)
{
    // Key widths per row, in key units; every row spans 14 units.
    const std::array<std::vector<qreal>, 4> kRows{{
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {1.5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.5},
        {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2},
        {1.5, 1, 1.5, 6, 1.5, 1, 1.5},
    }};
    constexpr qreal kUnits = 14;
    constexpr qreal kGap = 0.18;  // of a key unit
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(62, 66, 72));
    for (std::size_t row = 0; row < kRows.size(); ++row) {
        // Each row gets a quarter of the deck's depth, and its keys fill 0.78 of that. The rest is
        // the gap to the next row.
        const qreal rows = static_cast<qreal>(kRows.size());
        const qreal v0 = static_cast<qreal>(row) / rows;
        const qreal v1 = v0 + 0.78 / rows;
        qreal unit = 0;
        for (const qreal width : kRows[row]) {
            // Half the 0.18-unit gap comes off each side of a key. The top row's first key spans u
            // from 0.09/14 to 0.91/14.
            painter.drawPolygon(deck.Quad((unit + kGap / 2) / kUnits, v0, (unit + width - kGap / 2) / kUnits, v1));
            unit += width;
        }
    }
}
struct PencilTone {
    QColor body, facetLight, facetDark, wood, lead, ferrule, eraser, outline;
};

// Every pencil colour derives from the tint, so the two pencils in the table differ only by it.
// Mix moves the fixed wood, ferrule and eraser colours part way towards the tint; the wood goes 45
// percent of the way.
PencilTone ToneFor(const QColor& tint)
{
    return {tint,
            tint.lighter(122),
            tint.darker(122),
            Mix(QColor(226, 204, 168), tint, 0.45),
            tint.darker(190),
            Mix(QColor(214, 218, 222), tint, 0.35),
            Mix(QColor(226, 150, 150), tint, 0.6),
            tint.darker(170)};
}

}  // namespace

void PaintIconTile(QPainter& painter, const QRectF& square)
{
    // The corner radius is 22 percent of the side, about 11.4 for the logo's 52-pixel tile. The
    // white inner rim is drawn only from 24 pixels up, where its width of side/48 reaches half a
    // pixel.
    const qreal radius = square.width() * 0.22;
    QPainterPath tile;
    tile.addRoundedRect(square, radius, radius);
    QLinearGradient fill(square.topLeft(), square.bottomRight());
    fill.setColorAt(0, kBlue.lighter(135));
    fill.setColorAt(1, kBlue.darker(135));
    painter.fillPath(tile, fill);
    if (square.width() >= 24) {
        const qreal rim = square.width() / 48;
        QPainterPath inner;
        inner.addRoundedRect(square.adjusted(rim, rim, -rim, -rim), radius - rim, radius - rim);
        painter.strokePath(inner, QPen(WithAlpha(kWhite, 70), rim));
    }
    // The swirl fills the middle 80 percent of the square.
    const qreal inset = square.width() * 0.1;
    IconSwirl(painter, square.adjusted(inset, inset, -inset, -inset), kWhite);
}

void PaintLogo(QPainter& painter, const Cell& cell)
{
    const QRectF& r = cell.rect;
    painter.fillRect(r, kBlue);
    // The 52-pixel tile sits 6 pixels in from the top-left, which leaves 6 below it in the 64-high
    // cell. Its shadow is the same rounded shape moved 1 right and 2 down.
    const QRectF tile(r.left() + 6, r.top() + 6, 52, 52);
    QPainterPath shadow;
    shadow.addRoundedRect(tile.translated(1, 2), 12, 12);
    painter.fillPath(shadow, QColor(0, 0, 0, 50));
    PaintIconTile(painter, tile);
    const QString name = QStringLiteral("Zorvane");
    const qreal left = tile.right() + 12;
    // The name starts 12 pixels after the tile and may reach the cell's right edge less 6. In the
    // 200-wide cell that leaves 200 - 6 - 70 = 124 pixels, in which FittingFont picks the largest
    // size up to 30.
    const QFont font = FittingFont(FontFace::Sans, name, 30, 700, r.right() - 6 - left);
    DrawInkText(painter, name, font, left, tile.center().y(), kWhite);
}

void PaintLamp(QPainter& painter, const Cell& cell)
{
    const QRectF& r = cell.rect;
    const QColor& colour = cell.resource.tint;
    painter.fillRect(r, kBlue);
    const QPointF centre = r.center();
    // For the 20-pixel lamp the radius is 8 and the dark ring 9.5, leaving half a pixel of blue at
    // the edge.
    const qreal radius = r.width() / 2 - 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawEllipse(centre, radius + 1.5, radius + 1.5);
    // The gradient's centre sits up and to the left of the ball's centre, so the lit side is
    // there. The final translucent ellipse is a gloss over the upper part, 8 by 4.8 pixels at
    // radius 8.
    QRadialGradient body(centre - QPointF(radius * 0.3, radius * 0.35), radius * 1.4);
    body.setColorAt(0, colour.lighter(150));
    body.setColorAt(0.45, colour);
    body.setColorAt(1, colour.darker(150));
    painter.setBrush(body);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(QRectF(centre.x() - radius * 0.5, centre.y() - radius * 0.8, radius, radius * 0.6));
}

void PaintLaptop(QPainter& painter, const Cell& cell)
{
    painter.fillRect(cell.rect, kPageBackground);
    // From here coordinates are relative to the cell's top-left and laid out for the 150 by 117
    // cell.
    painter.translate(cell.rect.topLeft());
    // Centred at x 75, the middle of the cell, under the front edge, which spans y 98.5 to 103.5.
    PaintFloorShadow(painter, {75, 104}, 74, 9);

    // Lid and screen.
    QPainterPath lid;
    lid.addRoundedRect(QRectF(27, 5, 96, 68), 5, 5);
    QLinearGradient bezel(0, 5, 0, 73);
    bezel.setColorAt(0, QColor(74, 78, 86));
    bezel.setColorAt(1, QColor(36, 38, 43));
    painter.fillPath(lid, bezel);
    // The screen is inset 5.5 from the lid on every side.
    const QRectF screen(32.5, 10.5, 85, 57);
    QLinearGradient wallpaper(screen.topLeft(), screen.bottomRight());
    wallpaper.setColorAt(0, kBlue.lighter(130));
    wallpaper.setColorAt(1, kBlue.darker(160));
    painter.fillRect(screen, wallpaper);
    IconSwirl(painter, QRectF(screen.center().x() - 14, screen.center().y() - 14, 28, 28), WithAlpha(kWhite, 210));
    QPainterPath glare;
    // A slanted band, reaching x 88 at the top of the screen and x 58 at the bottom, faintly
    // lightens the screen's left part.
    glare.addPolygon(QPolygonF{screen.topLeft(), QPointF(88, 10.5), QPointF(58, 67.5), screen.bottomLeft()});
    painter.fillPath(glare, QColor(255, 255, 255, 26));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 22));
    // The camera sits on the centre line, x = 75, in the top bezel.
    painter.drawEllipse(QPointF(75, 7.8), 0.9, 0.9);  // camera

    // Base: deck in perspective, keyboard, touch pad, front edge.
    painter.fillRect(QRectF(30, 72.5, 90, 2.5), QColor(28, 29, 32));  // hinge
    // The deck widens from 24–126 at its back to 5–145 at the front, which gives the perspective.
    // The keyboard trapezoid lies inside it.
    const Trapezoid base{74.5, 24, 126, 99, 5, 145};
    QLinearGradient metal(0, 74.5, 0, 99);
    metal.setColorAt(0, QColor(226, 230, 234));
    metal.setColorAt(1, QColor(196, 202, 208));
    painter.setPen(QPen(QColor(150, 157, 164), 0.8));
    painter.setBrush(metal);
    painter.drawPolygon(base.Quad(0, 0, 1, 1));
    PaintKeyboard(painter, Trapezoid{77, 33, 117, 90, 24.5, 125.5});
    painter.setPen(QPen(QColor(168, 174, 180), 0.7));
    painter.setBrush(QColor(214, 218, 223));
    // The touch pad sits between the keyboard's last row, which ends near y 77 + 13 × 0.945 ≈
    // 89.3, and the front edge at 98.5.
    painter.drawPolygon(Trapezoid{91.8, 62, 88, 97, 60.5, 89.5}.Quad(0, 0, 1, 1));
    QPainterPath front;
    front.addRoundedRect(QRectF(5, 98.5, 140, 5), 2.5, 2.5);
    QLinearGradient edge(0, 98.5, 0, 103.5);
    edge.setColorAt(0, QColor(182, 188, 195));
    edge.setColorAt(1, QColor(128, 134, 141));
    painter.fillPath(front, edge);
    painter.fillRect(QRectF(64, 99, 22, 1.4), QColor(150, 156, 163));  // opening notch
}

void PaintTouchFrame(QPainter& painter, const Cell& cell)
{
    painter.fillRect(cell.rect, kPageBackground);
    // Coordinates are relative to the cell's top-left and laid out for the 150 by 102 cell.
    painter.translate(cell.rect.topLeft());
    PaintFloorShadow(painter, {70, 88}, 66, 6);

    // Cable from the lower edge to a USB plug; drawn first so the frame covers its start.
    QPainterPath cable(QPointF(108, 80));
    cable.cubicTo(QPointF(108, 97), QPointF(118, 95), QPointF(128, 93));
    painter.strokePath(cable, QPen(QColor(44, 46, 50), 3.2, Qt::SolidLine, Qt::RoundCap));
    // A thin, lighter stroke shifted 0.6 up and left over the dark cable gives it a highlight.
    painter.strokePath(cable.translated(-0.6, -0.6), QPen(QColor(110, 114, 120), 0.7));
    QPainterPath housing;
    housing.addRoundedRect(QRectF(126, 88.5, 11, 9), 1.5, 1.5);
    painter.fillPath(housing, QColor(34, 35, 38));
    QLinearGradient steel(0, 89.5, 0, 96.5);
    steel.setColorAt(0, QColor(222, 226, 230));
    steel.setColorAt(1, QColor(150, 156, 162));
    painter.fillRect(QRectF(137, 89.5, 9, 7), steel);
    painter.fillRect(QRectF(139, 91.2, 1.8, 1.4), QColor(60, 62, 66));
    painter.fillRect(QRectF(142.4, 91.2, 1.8, 1.4), QColor(60, 62, 66));

    // Bezel, with the rows of emitters and receivers along its inner edge.
    const QRectF outer(5, 4, 126, 80);
    QPainterPath bezel;
    bezel.addRoundedRect(outer, 4, 4);
    QLinearGradient anodised(outer.topLeft(), outer.bottomLeft());
    anodised.setColorAt(0, QColor(86, 90, 97));
    anodised.setColorAt(1, QColor(40, 42, 47));
    painter.fillPath(bezel, anodised);
    painter.strokePath(bezel, QPen(QColor(28, 29, 32), 1));
    // The glass is inset 9 on each side, spanning (14, 13) to (122, 75). The emitter dots sit 4.5
    // in from the outer edge, in the middle of the 9-pixel bezel band.
    const QRectF glass = outer.adjusted(9, 9, -9, -9);
    QLinearGradient sheen(glass.topLeft(), glass.bottomRight());
    sheen.setColorAt(0, QColor(238, 245, 250));
    sheen.setColorAt(1, QColor(196, 212, 226));
    painter.fillRect(glass, sheen);
    QPainterPath glare;
    glare.addPolygon(QPolygonF{glass.topLeft(), QPointF(glass.left() + 48, glass.top()),
                               QPointF(glass.left() + 22, glass.bottom()), glass.bottomLeft()});
    painter.fillPath(glare, QColor(255, 255, 255, 90));
    painter.setPen(QPen(QColor(22, 23, 26), 1));
    painter.setBrush(Qt::NoBrush);
    // Growing the rectangle by half a pixel puts the 1-pixel frame line just outside the glass.
    painter.drawRect(glass.adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setPen(Qt::NoPen);
    const QColor emitter(196, 52, 40);
    // Dots go every 6 pixels from x 18 while x < 120, giving 17 per long side. The vertical loop
    // gives y 17 to 71, 10 per short side. Red emitters go on the top and left, grey receivers on
    // the bottom and right.
    for (qreal x = glass.left() + 4; x < glass.right() - 2; x += 6) {
        painter.setBrush(emitter);
        painter.drawEllipse(QPointF(x, outer.top() + 4.5), 0.9, 0.9);
        painter.setBrush(QColor(120, 126, 134));
        painter.drawEllipse(QPointF(x, outer.bottom() - 4.5), 0.9, 0.9);
    }
    for (qreal y = glass.top() + 4; y < glass.bottom() - 2; y += 6) {
        painter.setBrush(emitter);
        painter.drawEllipse(QPointF(outer.left() + 4.5, y), 0.9, 0.9);
        painter.setBrush(QColor(120, 126, 134));
        painter.drawEllipse(QPointF(outer.right() - 4.5, y), 0.9, 0.9);
    }
}

// A pencil across the picture, point at the lower left, with a soft shadow on the page.
void PaintPencil(QPainter& painter, const Cell& cell)
{
    painter.fillRect(cell.rect, kPageBackground);
    const PencilTone tone = ToneFor(cell.resource.tint);
    const QPointF centre = cell.rect.center();
    // A 200-wide cell, the size in the table, gives scale 1.
    const qreal scale = cell.rect.width() / 200;

    // Pencil in its own frame: x along the pencil (point at -100), y across it.
    constexpr qreal kHalf = 16;
    constexpr qreal kPoint = -100, kLeadEnd = -84, kConeEnd = -56, kBodyEnd = 58, kFerruleEnd = 76, kEnd = 98;
    // The silhouette has straight cone sides from the point to the body and corners of radius 6 at
    // the far end. The same path serves the shadows, the clip and the final stroke.
    QPainterPath outline(QPointF(kPoint, 0));
    outline.lineTo(kConeEnd, -kHalf);
    outline.lineTo(kEnd - 6, -kHalf);
    outline.quadTo(kEnd, -kHalf, kEnd, -kHalf + 6);
    outline.lineTo(kEnd, kHalf - 6);
    outline.quadTo(kEnd, kHalf, kEnd - 6, kHalf);
    outline.lineTo(kConeEnd, kHalf);
    outline.closeSubpath();

    // Chained scale and rotate act before the earlier translation: a pencil point is rotated,
    // scaled, then moved to the centre. Rotating by -45 turns the positive x axis up and to the
    // right, which puts the point at the lower left.
    const QTransform place = QTransform::fromTranslate(centre.x(), centre.y()).scale(scale, scale).rotate(-45);
    for (const auto& [dx, dy, alpha] : std::array<std::array<int, 3>, 2>{{{7, 9, 16}, {4, 5, 22}}}) {
        // place is applied first and the offset after it, in picture pixels scaled with the cell.
        // The two copies overlap and darken together, so the shadow is lightest at its outer edge.
        painter.fillPath((place * QTransform::fromTranslate(dx * scale, dy * scale)).map(outline),
                         QColor(0, 0, 0, alpha));
    }

    painter.save();
    painter.setTransform(place, true);
    // Clipping to the silhouette lets the facets, ferrule, eraser and lead be filled as plain
    // rectangles. The lead rectangle from -100 to -84 spans the full width, yet shows only as the
    // tip of the cone.
    painter.setClipPath(outline);
    painter.setPen(Qt::NoPen);
    // Body in three facets, ferrule with its rings, eraser.
    const qreal third = 2 * kHalf / 3;
    painter.fillRect(QRectF(kConeEnd, -kHalf, kBodyEnd - kConeEnd, third), tone.facetLight);
    painter.fillRect(QRectF(kConeEnd, -kHalf + third, kBodyEnd - kConeEnd, third), tone.body);
    painter.fillRect(QRectF(kConeEnd, -kHalf + 2 * third, kBodyEnd - kConeEnd, third), tone.facetDark);
    QLinearGradient metal(0, -kHalf, 0, kHalf);
    metal.setColorAt(0, tone.ferrule.lighter(125));
    metal.setColorAt(0.45, tone.ferrule);
    metal.setColorAt(1, tone.ferrule.darker(135));
    painter.fillRect(QRectF(kBodyEnd, -kHalf, kFerruleEnd - kBodyEnd, 2 * kHalf), metal);
    // The rings fall at 62, 67 and 72, inside the ferrule's span of 58 to 76.
    for (const qreal x : {kBodyEnd + 4.0, kBodyEnd + 9.0, kBodyEnd + 14.0}) {
        painter.fillRect(QRectF(x, -kHalf, 1.6, 2 * kHalf), tone.ferrule.darker(130));
    }
    QLinearGradient rubber(0, -kHalf, 0, kHalf);
    rubber.setColorAt(0, tone.eraser.lighter(115));
    rubber.setColorAt(1, tone.eraser.darker(125));
    painter.fillRect(QRectF(kFerruleEnd, -kHalf, kEnd - kFerruleEnd, 2 * kHalf), rubber);
    // Sharpened wood cone with its scalloped edge, and the lead.
    QPainterPath cone(QPointF(kPoint, 0));
    cone.lineTo(kConeEnd, -kHalf);
    // The control points lie at -61, so the scalloped edge bows towards the point between y -16, 0
    // and 16.
    cone.quadTo(kConeEnd - 5, -kHalf / 2, kConeEnd, 0);
    cone.quadTo(kConeEnd - 5, kHalf / 2, kConeEnd, kHalf);
    cone.closeSubpath();
    QLinearGradient wood(0, -kHalf, 0, kHalf);
    wood.setColorAt(0, tone.wood.lighter(108));
    wood.setColorAt(1, tone.wood.darker(118));
    painter.fillPath(cone, wood);
    painter.fillRect(QRectF(kPoint, -kHalf, kLeadEnd - kPoint, 2 * kHalf), tone.lead);
    // Restoring drops the clip before the outline is stroked. Stroked inside the clip, the pen's
    // outer half would be cut away.
    painter.restore();

    // The restore also dropped the pencil frame, so it is combined in again. The width 1.2/scale
    // then comes out at 1.2 pixels at any cell size.
    painter.setTransform(place, true);
    painter.strokePath(outline, QPen(tone.outline, 1.2 / scale));
}

}  // namespace zorvane::artwork
