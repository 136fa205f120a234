#pragma once

// What the artwork's files share, private to them: the look of a face, the resource table's entries and
// the painters each kind of picture is drawn by. Faces (ArtworkFaces.cpp) draw the buttons and labels,
// icons (ArtworkIcons.cpp) the glyphs on them, scenes (ArtworkScenes.cpp) the free pictures; the table
// (ArtworkResources.cpp) names every numbered bitmap and Artwork.cpp renders and caches them.

#include "paint/Fonts.h"
#include "paint/Palette.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <cmath>
#include <span>

class QFont;
class QPainter;

namespace zorvane::artwork {

// One palette for every picture: the window's blue, the drawing colours and the page colours.
using palette::kBlue;
using palette::kGreen;
using palette::kOrange;
using palette::kPageBackground;
using palette::kRed;
inline const QColor kWhite{255, 255, 255};

enum class State { Normal, Hover, Pressed, Disabled };

inline QColor Mix(const QColor& a, const QColor& b, qreal t)
{
    const auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

inline QColor WithAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// How the face of a button (or of a one-picture label) looks in its normal picture; the other pictures
// are derived from it, so every strip changes between its states in the same way.
struct Look {
    QColor surround{};                    // the window colour around a rounded face
    QColor top{};                         // face gradient, top
    QColor bottom{};                      // face gradient, bottom
    QColor border{};                      // invalid: no border
    QColor ink{};                         // caption and icon
    qreal radius = 0;                     // 0: the face fills the whole picture
    qreal margin = 0;                     // gap between the picture's edge and the face
    int weight = 400;                     // caption weight
    qreal iconSize = 0;                   // side of the icon's square, pixels
    bool alignLeft = false;               // title bands start at the left; buttons centre their content
    QColor alert{};                       // valid: the hover and pressed faces turn this colour (close button)
    QColor highlight{};                   // valid (light faces, which darkening would only grey): the hover
                                          // border takes it and the pressed face leans towards it
    QColor accent{};                      // valid: the pressed picture (a pinned page button) carries a bar of it
    bool accentAtLeft = false;            // the bar runs down the left edge rather than along the bottom
    const char* context = "";             // the translation context of the captions of this kind of face
};

struct Resource;
struct Cell {
    QRectF rect;
    State state;
    const Resource& resource;
};

using Painter = void (*)(QPainter&, const Cell&);
using IconPainter = void (*)(QPainter&, const QRectF& box, const QColor& ink);

void PaintFace(QPainter& painter, const Cell& cell);

struct Resource {
    int id = 0;
    int width = 0;
    int height = 0;
    int pictures = 1;
    const Look* look = nullptr;  // for PaintFace
    const char* caption = "";    // UTF-8, the source text of its translation in the look's context
    IconPainter icon = nullptr;  // drawn before the caption
    int fontHeight = 0;
    Painter paint = PaintFace;
    QColor tint{};  // the colour of a free picture (pencil, lamp)
};


// Faces
// The largest font up to `pixelHeight` whose ink for `text` fits `maxWidth`.
QFont FittingFont(FontFace face, const QString& text, int pixelHeight, int weight, qreal maxWidth);
// Draws `text` so that its ink starts at x = `left` and is centred vertically on `centreY`.
void DrawInkText(QPainter& painter, const QString& text, const QFont& font, qreal left, qreal centreY,
                 const QColor& ink);

// Icons, drawn into a square box in the ink colour
void IconDash(QPainter& painter, const QRectF& box, const QColor& ink);
void IconCross(QPainter& painter, const QRectF& box, const QColor& ink);
void IconWindow(QPainter& painter, const QRectF& box, const QColor& ink);
void IconArrowUp(QPainter& painter, const QRectF& box, const QColor& ink);
void IconArrowDown(QPainter& painter, const QRectF& box, const QColor& ink);
void IconCheck(QPainter& painter, const QRectF& box, const QColor& ink);
void IconExclamation(QPainter& painter, const QRectF& box, const QColor& ink);
void IconTools(QPainter& painter, const QRectF& box, const QColor& ink);
void IconBarChart(QPainter& painter, const QRectF& box, const QColor& ink);
void IconMonitor(QPainter& painter, const QRectF& box, const QColor& ink);
void IconPen(QPainter& painter, const QRectF& box, const QColor& ink);
void IconSwirl(QPainter& painter, const QRectF& box, const QColor& ink);

// Scenes: the free pictures
// The program's tile: a rounded blue square with a white swirl.
void PaintIconTile(QPainter& painter, const QRectF& square);
void PaintLogo(QPainter& painter, const Cell& cell);
void PaintLamp(QPainter& painter, const Cell& cell);
void PaintLaptop(QPainter& painter, const Cell& cell);
void PaintTouchFrame(QPainter& painter, const Cell& cell);
void PaintPencil(QPainter& painter, const Cell& cell);

// The resource table
std::span<const Resource> Resources();
// Null for an unknown id.
const Resource* FindResource(int id);

}  // namespace zorvane::artwork
