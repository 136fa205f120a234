/*
 * Builds the fixed-size captionless About dialog. The constructor places an OK button, the program
 * icon and three plain-text labels at fixed pixel positions, and OK closes the box with accept.
 * paintEvent draws the frame, the title band and the page background, with the title artwork on
 * top. The TitleBandDrag member limits dragging to the top kTitleBandHeight pixels.
 */
#include "app/CAboutDlg.h"

#include "paint/Fonts.h"
#include "paint/Palette.h"
#include "widgets/Artwork.h"
#include "widgets/ProgramIcon.h"
#include "widgets/TitleBandDrag.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QSize>

namespace zorvane {
namespace {

constexpr int kOkStrip = 565;
constexpr int kTitlePicture = 585;
constexpr int kIconSize = 32;
constexpr int kTextLeft = 72;
constexpr int kTextWidth = 290;

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , okButton_(this)
    , icon_(this)
    , nameAndVersion_(this)
    , firstRightsLine_(this)
    , secondRightsLine_(this)
    , titleBandDrag_(*this, TitleBandDrag::TopBand(kTitleBandHeight))  // only the title band drags the box
{
    setObjectName(QStringLiteral("CAboutDlg"));
    setFixedSize(kWidth, kHeight);
    setFont(MakeFont(FontFace::Song, 12));

    okButton_.setObjectName(QStringLiteral("id1"));
    okButton_.setGeometry(280, 140, 75, 25);
    // The 25 and 75 given here are the same height and width as the geometry above, so change them
    // together.
    okButton_.LoadBitmaps(kOkStrip, 25, 75);
    connect(&okButton_, &QAbstractButton::clicked, this, &QDialog::accept);

    icon_.setObjectName(QStringLiteral("id2061"));
    icon_.setGeometry(24, 62, kIconSize, kIconSize);
    // The pixmap is asked for at the dialog's device pixel ratio, so the 32-pixel icon stays sharp
    // on high-density screens.
    icon_.setPixmap(ProgramIconSet().pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));

    // Each row names a label, its object name, its text and its top. All rows share the same left,
    // width and 18-pixel height.
    const struct {
        QLabel& label;
        const char* id;
        QString text;
        int y;
    } texts[] = {
        {nameAndVersion_, "id2057", NameAndVersion(), 58},
        {firstRightsLine_, "id2059", tr("版权所有 (C) 2026 Zorvane 开发者"), 84},
        {secondRightsLine_, "id2058", tr("保留所有权利。"), 108},
    };
    for (const auto& text : texts) {
        text.label.setObjectName(QLatin1String(text.id));
        // Plain text keeps the translated strings from being read as rich text.
        text.label.setTextFormat(Qt::PlainText);
        text.label.setText(text.text);
        text.label.setGeometry(kTextLeft, text.y, kTextWidth, 18);
    }
}

QString CAboutDlg::NameAndVersion()
{
    // %04d pads the third number to four digits, so 603 prints as 0603.
    return QString::asprintf("%s(%d.%d.%04d)", "Pindaro_SL", 1, 10, 603);
}

void CAboutDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect area = rect();
    painter.fillRect(area, QColor(33, 33, 33));
    // Shrinking by one pixel on every side leaves a one-pixel dark border from the first fill.
    area.adjust(1, 1, -1, -1);
    painter.fillRect(area, palette::kBlue);
    // Moving the top down by kTitleBandHeight leaves a 40-pixel blue band above the page
    // background.
    area.setTop(area.top() + kTitleBandHeight);
    painter.fillRect(area, palette::kPageBackground);
    // The artwork is drawn last, inside the border at (1,1), so it sits over the blue band.
    Artwork::Draw(painter, {1, 1}, kTitlePicture);
}

}  // namespace zorvane
