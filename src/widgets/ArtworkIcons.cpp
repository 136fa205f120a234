/*
 * Draws the small button icons, each into a box in one ink colour. Most shapes are built on the
 * unit square from strokes, ellipses and rectangles and joined with United and Subtracted on a
 * finer grid. UnitToBox then maps them onto the box and they are filled. The dash, cross, window
 * and arrows are drawn in the box's own pixels instead.
 */
#include "widgets/ArtworkParts.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zorvane::artwork {
namespace {

// Maps the unit square onto `box`.
QTransform UnitToBox(const QRectF& box)
{
    // Points map as box.topLeft + p * box.size, so in a 16-pixel box at (10, 20) the point (0.5,
    // 0.5) lands at (18, 28).
    return QTransform::fromTranslate(box.left(), box.top()).scale(box.width(), box.height());
}

QPainterPath Stroke(const QPainterPath& line, qreal width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Gives the outline of the line as a fillable shape; on the unit square the width is in
    // unit-square units.
    return stroker.createStroke(line);
}

QPainterPath Line(QPointF from, QPointF to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// Boolean operations flatten curves with a tolerance in path units, far too coarse on the unit square;
// they run on a finer grid.
QPainterPath Combined(const QPainterPath& a, const QPainterPath& b, bool subtract)
{
    constexpr qreal kFine = 256;
    const QTransform fine = QTransform::fromScale(kFine, kFine);
    // Scales up 256 times for the operation, then scales back with the inverse.
    const QPainterPath result = subtract ? fine.map(a).subtracted(fine.map(b)) : fine.map(a).united(fine.map(b));
    return fine.inverted().map(result);
}

QPainterPath United(const QPainterPath& a, const QPainterPath& b)
{
    return Combined(a, b, false);
}

QPainterPath Subtracted(const QPainterPath& a, const QPainterPath& b)
{
    return Combined(a, b, true);
}

void FillUnitPath(QPainter& painter, const QRectF& box, const QPainterPath& unitPath, const QColor& ink)
{
    painter.fillPath(UnitToBox(box).map(unitPath), ink);
}
void IconArrow(QPainter& painter, const QRectF& box, const QColor& ink, bool up)
{
    // Tip and base sit 22 % in from the top and bottom, and the base spans the box's full width.
    const qreal top = box.top() + box.height() * 0.22;
    const qreal bottom = box.bottom() - box.height() * 0.22;
    const qreal tip = up ? top : bottom;
    const qreal base = up ? bottom : top;
    const QPolygonF triangle{QPointF(box.center().x(), tip), QPointF(box.right(), base), QPointF(box.left(), base)};
    // The round-joined 1.5-pixel outline softens the triangle's corners.
    painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(ink);
    painter.drawPolygon(triangle);
}
QPainterPath Ring(QPointF centre, qreal outer, qreal inner)
{
    QPainterPath ring;
    ring.addEllipse(centre, outer, outer);
    ring.addEllipse(centre, inner, inner);
    return ring;  // odd-even fill leaves the hole
}
// A spiral brush stroke of one and a half turns from the centre outwards, pointed at both ends and
// widest two thirds of the way out.
QPainterPath SwirlPath(qreal weight)
{
    // 240 steps give 241 points along each edge.
    constexpr int kSteps = 240;
    constexpr qreal kStart = 0.5 * std::numbers::pi;
    constexpr qreal kSpan = 3.0 * std::numbers::pi;
    constexpr qreal kInnerRadius = 0.04;
    constexpr qreal kOuterRadius = 0.44;
    constexpr qreal kWidestAt = 1.6;  // exponent that puts the widest point near t = 0.65
    const QPointF centre(0.5, 0.47);  // a little high: the wide part of the stroke is at the bottom
    const qreal widest = 0.19 * weight;
    QPolygonF outer;
    QPolygonF inner;
    for (int step = 0; step <= kSteps; ++step) {
        const qreal t = static_cast<qreal>(step) / kSteps;
        // As t runs from 0 to 1, the angle turns 3π (one and a half turns) from π/2, straight
        // below the centre with y pointing down, and the radius grows from 0.04 to 0.44.
        const qreal angle = kStart + kSpan * t;
        const qreal radius = kInnerRadius + (kOuterRadius - kInnerRadius) * t;
        // The width is zero at t = 0 and at t = 1, where the sine is taken of 0 and of π, so both
        // ends come to a point; it peaks at 0.19 * weight where t^1.6 = 0.5, at t ≈ 0.65.
        const qreal half = widest * std::sin(std::numbers::pi * std::pow(t, kWidestAt)) / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        outer << centre + direction * (radius + half);
        // Prepending reverses the inner edge, so appending it after the outer edge walks back from
        // the tail to the centre and closes one outline; the clamp keeps the inner edge from
        // crossing the centre.
        inner.prepend(centre + direction * std::max(radius - half, 0.0));
    }
    outer.append(inner);
    QPainterPath swirl;
    swirl.addPolygon(outer);
    swirl.closeSubpath();
    return swirl;
}

}  // namespace

void IconDash(QPainter& painter, const QRectF& box, const QColor& ink)
{
    // A 2-pixel bar running down from the rounded centre line, one pixel in on each side.
    painter.fillRect(QRectF(box.left() + 1, std::round(box.center().y()), box.width() - 2, 2), ink);
}

void IconCross(QPainter& painter, const QRectF& box, const QColor& ink)
{
    // Inset by 1.5 so the 1.6-pixel round caps stay inside the box.
    const QRectF r = box.adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomLeft());
}

// A small window: outline and a solid title bar.
void IconWindow(QPainter& painter, const QRectF& box, const QColor& ink)
{
    // Half-pixel offsets put the 1-pixel outline on whole pixels, and the 3-pixel bar starts on
    // its top line.
    const QRectF frame(box.left() + 0.5, box.top() + 1.5, box.width() - 1, box.height() - 3);
    painter.setPen(QPen(ink, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.fillRect(QRectF(frame.left(), frame.top(), frame.width(), 3), ink);
}

void IconArrowUp(QPainter& painter, const QRectF& box, const QColor& ink)
{
    IconArrow(painter, box, ink, true);
}

void IconArrowDown(QPainter& painter, const QRectF& box, const QColor& ink)
{
    IconArrow(painter, box, ink, false);
}

void IconCheck(QPainter& painter, const QRectF& box, const QColor& ink)
{
    QPainterPath mark(QPointF(0.28, 0.52));
    mark.lineTo(0.44, 0.68);
    mark.lineTo(0.73, 0.35);
    // A ring 0.09 thick united with a check stroke 0.11 wide, so their overlap is filled once.
    FillUnitPath(painter, box, United(Ring({0.5, 0.5}, 0.5, 0.41), Stroke(mark, 0.11)), ink);
}

void IconExclamation(QPainter& painter, const QRectF& box, const QColor& ink)
{
    QPainterPath mark = Stroke(Line({0.5, 0.25}, {0.5, 0.56}), 0.12);
    mark.addEllipse(QPointF(0.5, 0.74), 0.07, 0.07);
    FillUnitPath(painter, box, United(Ring({0.5, 0.5}, 0.5, 0.41), mark), ink);
}

void IconTools(QPainter& painter, const QRectF& box, const QColor& ink)
{
    QPainterPath wrench;
    wrench.addEllipse(QPointF(0.3, 0.3), 0.25, 0.25);
    wrench = United(wrench, Stroke(Line({0.3, 0.3}, {0.86, 0.86}), 0.19));
    // A flat-capped cut along the diagonal, from just short of the head's centre out past its
    // edge, opens the jaw.
    wrench = Subtracted(wrench, Stroke(Line({0.27, 0.27}, {-0.1, -0.1}), 0.17, Qt::FlatCap));
    QPainterPath hole;
    // The hole sits near the handle's end at (0.86, 0.86).
    hole.addEllipse(QPointF(0.83, 0.83), 0.045, 0.045);
    FillUnitPath(painter, box, Subtracted(wrench, hole), ink);
}

void IconBarChart(QPainter& painter, const QRectF& box, const QColor& ink)
{
    QPainterPath chart;
    constexpr std::array<std::array<qreal, 2>, 3> kBars{{{0.1, 0.45}, {0.4, 0.8}, {0.7, 0.6}}};  // x, height
    for (const auto& [x, height] : kBars) {
        // The bars stand on y 0.86, leaving a 0.04 gap above the base line at 0.9.
        chart.addRoundedRect(QRectF(x, 0.86 - height, 0.2, height), 0.03, 0.03);
    }
    chart.addRect(QRectF(0.0, 0.9, 1.0, 0.08));
    chart.setFillRule(Qt::WindingFill);
    FillUnitPath(painter, box, chart, ink);
}

void IconMonitor(QPainter& painter, const QRectF& box, const QColor& ink)
{
    QPainterPath screen;
    screen.addRoundedRect(QRectF(0.0, 0.06, 1.0, 0.66), 0.06, 0.06);
    QPainterPath glass;
    glass.addRect(QRectF(0.09, 0.15, 0.82, 0.48));
    QPainterPath stand;
    stand.addRect(QRectF(0.43, 0.72, 0.14, 0.14));
    stand.addRoundedRect(QRectF(0.24, 0.86, 0.52, 0.09), 0.04, 0.04);
    stand.setFillRule(Qt::WindingFill);
    // The neck reaches y 0.72, where the screen's bottom edge lies, so the united shape is one
    // piece.
    const QPainterPath monitor = United(Subtracted(screen, glass), stand);
    FillUnitPath(painter, box, monitor, ink);
    // The glass is cut out of the fill and then painted with the ink at alpha 60, so it reads as a
    // tinted screen.
    painter.fillPath(UnitToBox(box).map(glass), WithAlpha(ink, 60));
}

// A pen laid along the rising diagonal: point at the lower left.
void IconPen(QPainter& painter, const QRectF& box, const QColor& ink)
{
    constexpr qreal kHalf = 0.12;
    QPainterPath pen;
    // Built along the x axis around the origin, from the point at -0.66 to the cap's end at 0.66.
    pen.moveTo(-0.66, 0);  // point
    pen.lineTo(-0.36, -kHalf);
    pen.lineTo(0.34, -kHalf);
    pen.lineTo(0.34, kHalf);
    pen.lineTo(-0.36, kHalf);
    pen.closeSubpath();
    QPainterPath cap;
    cap.addRoundedRect(QRectF(0.4, -kHalf, 0.26, 2 * kHalf), 0.06, 0.06);
    pen = United(pen, cap);
    // A narrow cut across the body at the base of the point, reaching 0.2 to either side so it
    // passes through the 0.12 half width.
    const QPainterPath collar = Stroke(Line({-0.36, -0.2}, {-0.36, 0.2}), 0.05, Qt::FlatCap);
    // Rotating by -45 with y pointing down, then moving to the centre, sends the point (-0.66, 0)
    // to about (0.03, 0.97).
    const QTransform diagonal = QTransform::fromTranslate(0.5, 0.5).rotate(-45);
    FillUnitPath(painter, box, diagonal.map(Subtracted(pen, collar)), ink);
}

void IconSwirl(QPainter& painter, const QRectF& box, const QColor& ink)
{
    // Boxes narrower than 24 pixels get a heavier stroke, widest at 0.19 * 1.25 ≈ 0.24 of the box.
    FillUnitPath(painter, box, SwirlPath(box.width() < 24 ? 1.25 : 1.0), ink);
}

}  // namespace zorvane::artwork
