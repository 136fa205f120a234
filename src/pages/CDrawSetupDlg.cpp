/*
 * Builds and runs the drawing test's setup popup: four colour radios in a button group, a grid
 * check box and six bitmap buttons are placed at fixed positions, while the two values are painted
 * into an off-screen picture on every paint. Clicks change the settings_ copy directly, the arrow
 * buttons through the bounded step methods and the radios and box through ReadControls, which also
 * refreshes colourIndex_. RunDrawSetup returns the edited copy only when the dialog is accepted,
 * by OK or Enter.
 */
#include "pages/CDrawSetupDlg.h"

#include "paint/CellText.h"
#include "paint/Fonts.h"
#include "paint/Palette.h"
#include "widgets/Artwork.h"
#include "widgets/ButtonPlacement.h"
#include "widgets/DevicePicture.h"
#include "widgets/DialogPlacement.h"
#include "widgets/TitleBandDrag.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>

#include <algorithm>

namespace zorvane {
namespace {

constexpr int kTitleBitmap = 557;
constexpr int kMinLineWidth = 1;
constexpr int kMaxLineWidth = 10;
constexpr int kMinSpacing = 10;
constexpr int kMaxSpacing = 100;

// One colour radio: its control id, its caption and a reference to the pen colour it selects.
struct ColourRadio {
    int id;
    const char* caption;
    const QColor& colour;
};

// By colour index.
const ColourRadio kColourRadios[] = {
    {CDrawSetupDlg::kRedRadio, "RED", palette::kRed},
    {CDrawSetupDlg::kGreenRadio, "GREEN", palette::kGreen},
    {CDrawSetupDlg::kYellowRadio, "YELLOW", palette::kOrange},
    {CDrawSetupDlg::kBlueRadio, "BLUE", palette::kBlue},
};
// The radios sit in one row at y 123, each 110 pixels right of the last: x 20, 130, 240 and 350.
constexpr int kRadioY = 123;
constexpr int kFirstRadioX = 20;
constexpr int kRadioPitch = 110;
constexpr QSize kRadioSize(96, 24);
constexpr QRect kGridBoxRect(415, 62, 20, 20);

// Each entry is a control id, its geometry and the bitmap it shows; both up buttons share bitmap
// 537 and both down buttons 538.
constexpr ButtonPlace kButtons[] = {
    {CDrawSetupDlg::kWidthUpButton, {160, 43, 24, 24}, 537},
    {CDrawSetupDlg::kWidthDownButton, {160, 71, 24, 24}, 538},
    {CDrawSetupDlg::kSpacingUpButton, {370, 43, 24, 24}, 537},
    {CDrawSetupDlg::kSpacingDownButton, {370, 71, 24, 24}, 538},
    {CDrawSetupDlg::kCancelButton, {260, 185, 75, 25}, 549},
    {CDrawSetupDlg::kOkButton, {359, 185, 75, 25}, 565},
};

// Searches the table by colour equality; a pen colour outside the four gives -1, so no radio
// starts checked.
int ColourIndexOf(const QColor& colour)
{
    const auto found =
        std::ranges::find_if(kColourRadios, [&](const ColourRadio& radio) { return radio.colour == colour; });
    return found == std::end(kColourRadios) ? -1 : static_cast<int>(found - std::begin(kColourRadios));
}

// The control's brush: its background under a transparent text background.
void Fill(QWidget& control, const QColor& colour)
{
    QPalette colours = control.palette();
    colours.setColor(QPalette::Window, colour);
    control.setPalette(colours);
    control.setBackgroundRole(QPalette::Window);  // a button's own role is Button
    // Without auto fill the widget would not paint the Window colour behind itself.
    control.setAutoFillBackground(true);
}

}  // namespace

CDrawSetupDlg::CDrawSetupDlg(const DrawSettings& settings, QWidget* parent)
    : QDialog(parent, DialogPlacement::OverFullScreen())
    , settings_(settings)
    , colourIndex_(ColourIndexOf(settings.penColour))
    , textFont_(MakeFont(FontFace::Kai, 20, 10, 400))
    , titleBandDrag_(*this, TitleBandDrag::TopBand(kTitleBandHeight))
{
    setObjectName(QStringLiteral("CDrawSetupDlg"));
    setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers the whole dialog
    // The fixed size is also the size RenderPicture gives the picture, so it covers the dialog
    // exactly.
    setFixedSize(kWidth, kHeight);
    PlaceControls();
    PlaceButtons();
}

void CDrawSetupDlg::PlaceControls()
{
    for (int index = 0; index < kColourCount; ++index) {
        const ColourRadio& place = kColourRadios[index];
        QRadioButton& radio = colours_[index];
        radio.setParent(this);
        radio.setObjectName(QStringLiteral("id%1").arg(place.id));
        radio.setText(QString::fromLatin1(place.caption));
        radio.setGeometry(QRect(QPoint(kFirstRadioX + index * kRadioPitch, kRadioY), kRadioSize));
        radio.setChecked(index == colourIndex_);
        Fill(radio, place.colour);
        // The group id is the control id, which the click handler turns back into a table index by
        // subtracting kRedRadio: id 2005 gives index 2.
        colourGroup_.addButton(&radio, place.id);
    }
    gridBox_.setParent(this);
    gridBox_.setObjectName(QStringLiteral("id%1").arg(kGridBox));
    gridBox_.setGeometry(kGridBoxRect);
    gridBox_.setChecked(settings_.gridOn != 0);
    Fill(gridBox_, palette::kGreen);
    // A radio click first reads the controls, refreshing colourIndex_ and gridOn, then sets the
    // pen colour from the clicked radio's table row.
    connect(&colourGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        ReadControls();
        settings_.penColour = kColourRadios[id - kRedRadio].colour;
    });
    // Toggling the box updates gridOn at once, so the spacing arrows follow it before OK is
    // pressed.
    connect(&gridBox_, &QAbstractButton::clicked, this, [this] { ReadControls(); });
}

void CDrawSetupDlg::PlaceButtons()
{
    // Each button's id picks its action; OK reads the controls once more before accepting, and
    // Cancel rejects, leaving the caller's settings as they were since only the copy was edited.
    zorvane::PlaceButtons(buttons_, kButtons, *this, [this](int id) {
        switch (id) {
        case kWidthUpButton:
            return WidthUp();
        case kWidthDownButton:
            return WidthDown();
        case kSpacingUpButton:
            return SpacingUp();
        case kSpacingDownButton:
            return SpacingDown();
        case kOkButton:
            ReadControls();
            return accept();
        case kCancelButton:
            return reject();
        }
    });
}

void CDrawSetupDlg::ReadControls()
{
    settings_.gridOn = gridBox_.isChecked() ? 1 : 0;
    // checkedId is -1 while no radio is checked, which keeps colourIndex_ at -1; otherwise the id
    // minus kRedRadio is the table index.
    colourIndex_ = colourGroup_.checkedId() < 0 ? -1 : colourGroup_.checkedId() - kRedRadio;
}

void CDrawSetupDlg::WidthUp()
{
    // Each step changes the value by one and repaints only while it stays in range, so a click at
    // a limit does nothing: width 10 stays 10.
    if (settings_.lineWidth < kMaxLineWidth) {
        ++settings_.lineWidth;
        update();
    }
}

void CDrawSetupDlg::WidthDown()
{
    if (settings_.lineWidth > kMinLineWidth) {
        --settings_.lineWidth;
        update();
    }
}

void CDrawSetupDlg::SpacingUp()
{
    // With the grid off the spacing neither moves nor repaints, whatever its value.
    if (settings_.gridOn && settings_.gridSpacing < kMaxSpacing) {
        ++settings_.gridSpacing;
        update();
    }
}

void CDrawSetupDlg::SpacingDown()
{
    if (settings_.gridOn && settings_.gridSpacing > kMinSpacing) {
        --settings_.gridSpacing;
        update();
    }
}

QString CDrawSetupDlg::LineWidthText() const
{
    // The value is padded to two digits with zeros: width 3 shows as 03, width 10 as 10.
    return tr("线宽( %1 )").arg(settings_.lineWidth, 2, 10, QLatin1Char('0'));
}

QString CDrawSetupDlg::GridText() const
{
    return tr("网格( %1 )").arg(settings_.gridSpacing, 2, 10, QLatin1Char('0'));
}

QImage CDrawSetupDlg::RenderPicture() const
{
    const int w = width();
    const int h = height();
    // Sized to the widget and given its device pixel ratio, so drawing it at 0,0 maps it one to
    // one onto the dialog.
    QImage picture = DevicePicture(size(), devicePixelRatioF());
    picture.fill(palette::kBlue);
    QPainter painter(&picture);
    // A one-pixel blue frame and the blue title band over the top 41 pixels.
    painter.fillRect(QRect(QPoint(1, 41), QPoint(w - 2, h - 2)), palette::kPageBackground);
    // The title bitmap sits on the blue band at 1,1, just inside the frame.
    Artwork::Draw(painter, {1, 1}, kTitleBitmap);
    // Each line stops one pixel short of its end point.
    painter.setPen(QPen(palette::kLine, 1));
    // The two horizontal lines part the value row, the colour row and the buttons; the vertical
    // line at x 230 parts the width value from the grid value.
    painter.drawLine(5, 100, w - 7, 100);
    painter.drawLine(230, 45, 230, 94);
    painter.drawLine(5, 170, w - 7, 170);
    painter.setFont(textFont_);
    // Each value ends before its arrows.
    DrawCellText(painter, QRect(40, 60, 116, 22), LineWidthText());
    DrawCellText(painter, QRect(250, 60, 116, 22), GridText());
    return picture;
}

void CDrawSetupDlg::paintEvent(QPaintEvent*)
{
    // Every paint rebuilds the whole picture; the opaque-paint attribute lets Qt skip erasing
    // beneath it.
    QPainter(this).drawImage(0, 0, RenderPicture());
}

// Enter is the OK button, as Escape is cancel.
void CDrawSetupDlg::keyPressEvent(QKeyEvent* event)
{
    // Return and keypad Enter both accept; every other key, Escape among them, goes to QDialog's
    // own handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ReadControls();
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::optional<DrawSettings> RunDrawSetup(QWidget* parent, const DrawSettings& settings)
{
    CDrawSetupDlg dialog(settings, parent);
    // Any result but Accepted, Cancel and Escape among them, gives no settings.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.settings();
}

}  // namespace zorvane
