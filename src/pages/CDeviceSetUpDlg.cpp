/*
 * Shows and changes the frame's rotation, reverse flag and touch mode. A click on a radio group or
 * the reverse box starts a Run, which gives DeviceOperation a copy of the model to change on the
 * device thread. The copy that comes back replaces model_, and ShowSettings redraws the controls
 * from it. Controls are placed once in the constructor, and the static page picture is rebuilt on
 * every paint.
 */
#include "pages/CDeviceSetUpDlg.h"

#include "pages/LinkLoss.h"
#include "paint/CellText.h"
#include "paint/Fonts.h"
#include "paint/Palette.h"
#include "widgets/DevicePicture.h"
#include "widgets/PageKeyFilter.h"

#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QSignalBlocker>
#include <QString>

namespace zorvane {
namespace {

const QColor kSeparatorColour(193, 213, 232);

struct RadioPlace {
    const char* caption;  // UTF-8
    QRect rect;
};

// By button index. The rotation row follows its label "旋转：", the modes sit under their heading.
constexpr RadioPlace kRotationRadios[] = {
    {"0°", {170, 100, 70, 22}},
    {"90°", {240, 100, 70, 22}},
    {"180°", {310, 100, 70, 22}},
    {"270°", {380, 100, 70, 22}},
};
constexpr RadioPlace kModeRadios[] = {
    {"Mouse", {110, 185, 110, 22}},
    {"Touch", {230, 185, 110, 22}},
    {"Muli-Touch", {350, 185, 120, 22}},
};
// The reverse check box has no caption; its label is painted into the page picture.
constexpr QRect kReverseRect(160, 61, 20, 20);
constexpr QRect kStatusRect(110, 240, 700, 24);

// None, and any value outside the switch, clears the status line.
QString StatusText(SetupMessage message)
{
    switch (message) {
    case SetupMessage::None:
        return {};
    case SetupMessage::ReadFailed:
        return CDeviceSetUpDlg::tr("设备未应答, 无法读取当前设置");
    case SetupMessage::ChangeRefused:
        return CDeviceSetUpDlg::tr("设备未接受此设置");
    case SetupMessage::ChangeUnanswered:
        return CDeviceSetUpDlg::tr("设备未应答, 设置未生效");
    }
    return {};
}

// Used for the radios and the reverse box: parent, id-based object name, caption and geometry,
// then a filled background in the page colour.
void Place(QAbstractButton& control, QWidget* page, int id, const QRect& rect, const char* caption = "")
{
    control.setParent(page);
    control.setObjectName(QStringLiteral("id%1").arg(id));
    control.setText(QString::fromUtf8(caption));
    control.setGeometry(rect);
    // A transparent background over the page's own colour.
    QPalette colours = control.palette();
    colours.setColor(QPalette::Window, palette::kPageBackground);
    control.setPalette(colours);
    control.setBackgroundRole(QPalette::Window);  // a button's own role is Button
    control.setAutoFillBackground(true);
}

// Selects `index` of the exclusive `group`, or none when it lies outside the group.
void Select(QButtonGroup& group, int firstId, int index)
{
    // Ids run from firstId upward, so index 2 of the rotation group is button kRotation0Radio + 2;
    // a negative or too large index finds no button.
    if (QAbstractButton* button = group.button(firstId + index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps its checked button; it has to let go to show none.
    group.setExclusive(false);
    for (QAbstractButton* button : group.buttons())
        button->setChecked(false);
    // Restored so that later clicks again allow only one checked button.
    group.setExclusive(true);
}

}  // namespace

CDeviceSetUpDlg::CDeviceSetUpDlg(QWidget* parent)
    : QWidget(parent)
    , model_(GetDeviceProtocol())
    , titleFont_(MakeFont(FontFace::Kai, 20, 10, 700))
    , rowFont_(MakeFont(FontFace::Kai, 16, 9, 400))
{
    setObjectName(QStringLiteral("CDeviceSetUpDlg"));
    setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers the whole page
    SwallowPageEndingKeys(*this);
    PlaceControls();
    // Shows the model's starting state; no read is started here.
    ShowSettings();
    // Ids become indexes by subtracting the group's first id, matching how PlaceControls assigned
    // them.
    connect(&rotationGroup_, &QButtonGroup::idClicked, this, [this](int id) { ApplyRotation(id - kRotation0Radio); });
    connect(&modeGroup_, &QButtonGroup::idClicked, this, [this](int id) { ApplyTouchMode(id - kMouseRadio); });
    connect(&reverse_, &QAbstractButton::clicked, this, [this] { ApplyReverse(); });
}

void CDeviceSetUpDlg::PlaceControls()
{
    for (int index = 0; index < DeviceSetupModel::kRotationCount; ++index) {
        const int id = kRotation0Radio + index;
        Place(rotations_[index], this, id, kRotationRadios[index].rect, kRotationRadios[index].caption);
        rotationGroup_.addButton(&rotations_[index], id);
    }
    Place(reverse_, this, kReverseBox, kReverseRect);
    status_.setParent(this);
    status_.setObjectName(QStringLiteral("id%1").arg(kStatusText));
    status_.setGeometry(kStatusRect);
    status_.setFont(rowFont_);
    status_.setTextFormat(Qt::PlainText);
    QPalette red = status_.palette();
    red.setColor(QPalette::WindowText, palette::kRed);
    status_.setPalette(red);
    for (int index = 0; index < DeviceSetupModel::kModeCount; ++index) {
        const int id = kMouseRadio + index;
        Place(modes_[index], this, id, kModeRadios[index].rect, kModeRadios[index].caption);
        modeGroup_.addButton(&modes_[index], id);
    }
}

template <typename Change>
void CDeviceSetUpDlg::Run(Change change)
{
    // The model is captured by value, so model_ changes only when the completion hands back the
    // copy.
    const bool started = operation_.Start(
        [model = model_, change]() mutable {
            change(model);
            return model;
        },
        [this](DeviceSetupModel model) {
            model_ = std::move(model);
            ShowSettings();
            NoteLinkStatus(model_.status());
        });
    // When Start refuses, the controls are set back from the model.
    if (!started)
        ShowSettings();  // the click changed a control; the model has not
}

void CDeviceSetUpDlg::ReadSettings()
{
    Run([](DeviceSetupModel& model) { model.ReadSettings(); });
}

void CDeviceSetUpDlg::ApplyRotation(int rotation)
{
    Run([rotation](DeviceSetupModel& model) { model.ApplyRotation(rotation); });
}

void CDeviceSetUpDlg::ApplyReverse()
{
    // The box's state is read at click time and passed by value.
    Run([reversed = reverse_.isChecked()](DeviceSetupModel& model) { model.ApplyReverse(reversed); });
}

void CDeviceSetUpDlg::ApplyTouchMode(int mode)
{
    Run([mode](DeviceSetupModel& model) { model.ApplyTouchMode(mode); });
}

void CDeviceSetUpDlg::ShowSettings()
{
    // No signal from these three controls is delivered while they are set from the model.
    const QSignalBlocker rotationBlocker(rotationGroup_);
    const QSignalBlocker modeBlocker(modeGroup_);
    const QSignalBlocker reverseBlocker(reverse_);
    Select(rotationGroup_, kRotation0Radio, model_.rotation());
    Select(modeGroup_, kMouseRadio, model_.mode());
    reverse_.setChecked(model_.reversed());
    // The box can be used only once the model knows the reverse state.
    reverse_.setEnabled(model_.reverseKnown());
    status_.setText(StatusText(model_.message()));
}

QImage CDeviceSetUpDlg::RenderPicture() const
{
    QImage picture = DevicePicture(QSize(kPictureWidth, kPictureHeight), devicePixelRatioF());
    picture.fill(palette::kPageBackground);
    QPainter painter(&picture);
    painter.setFont(titleFont_);
    DrawCellText(painter, QRect(20, 20, 790, 30), tr("旋转设置"));
    DrawCellText(painter, QRect(20, 150, 790, 30), tr("触摸模式"));
    painter.setFont(rowFont_);
    // Each label ends before the control it names.
    DrawCellText(painter, QRect(110, 63, kReverseRect.left() - 112, 20), tr("反向:"));
    DrawCellText(painter, QRect(210, 63, 600, 20), tr("（灯管朝上请选择）"));
    DrawCellText(painter, QRect(110, 103, kRotationRadios[0].rect.left() - 112, 20), tr("旋转："));
    // Each line stops one pixel short of its end point.
    painter.setPen(QPen(kSeparatorColour, 1));
    painter.drawLine(70, 90, 403, 90);
    // These are full-width separators; the first three fall below the rotation row, the modes and
    // the status line.
    for (const int y : {130, 220, 340, 440})
        painter.drawLine(10, y, 813, y);
    return picture;
}

void CDeviceSetUpDlg::paintEvent(QPaintEvent*)
{
    // Each paint copies the whole rebuilt picture, covering the page as WA_OpaquePaintEvent
    // requires.
    QPainter(this).drawImage(0, 0, RenderPicture());
}

}  // namespace zorvane
