/*
 * Lays out and drives the calibration page: fixed labels and buttons placed from tables, a page
 * picture painted off-screen, and the two target screens. Device operations go through Run, which
 * hands DeviceOperation a copy of the model for the device thread and, on completion, swaps that
 * copy back into model_ before showing it. File operations instead change model_ directly and are
 * refused while an operation runs. ShowModel is the single path from the model to the texts and
 * kind buttons.
 */
#include "pages/CCalibrationDlg.h"

#include "pages/CCal9ViewDlg.h"
#include "pages/CCalViewDlg.h"
#include "pages/LinkLoss.h"
#include "paint/CellText.h"
#include "paint/Fonts.h"
#include "paint/Palette.h"
#include "widgets/ButtonPlacement.h"
#include "widgets/DevicePicture.h"
#include "widgets/FilePath.h"
#include "widgets/PageKeyFilter.h"

#include <QColor>
#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPalette>

#include <utility>

namespace zorvane {
namespace {

const QColor kBandColour(215, 231, 246);
const QColor kSeparatorColour(193, 213, 232);

// Dialog units of the 8-point dialog font, in pixels.
constexpr QRect FromDialogUnits(int x, int y, int width, int height)
{
    // Integer division truncates: FromDialogUnits(176, 106, 128, 16) gives x 264, y 172 (1378 /
    // 8), width 192 and height 26.
    return {x * 6 / 4, y * 13 / 8, width * 6 / 4, height * 13 / 8};
}

// The static texts, in the order of the page's text slots.
struct StaticText {
    int id;
    QRect rect;
    Qt::Alignment alignment;
};

// Entry i feeds texts_[i], so this order has to match TextSlot (device id, device data, file id,
// file data, file path, message) and the count kTextCount.
constexpr StaticText kStaticTexts[] = {
    {CCalibrationDlg::kDeviceIdText, FromDialogUnits(176, 106, 128, 16), Qt::AlignLeft},
    {CCalibrationDlg::kDeviceDataText, FromDialogUnits(176, 126, 128, 16), Qt::AlignLeft},
    {CCalibrationDlg::kFileIdText, FromDialogUnits(176, 216, 128, 16), Qt::AlignLeft},
    {CCalibrationDlg::kFileDataText, FromDialogUnits(176, 237, 128, 16), Qt::AlignLeft},
    {CCalibrationDlg::kFilePathText, FromDialogUnits(50, 182, 417, 16), Qt::AlignHCenter},
    {CCalibrationDlg::kMessageText, FromDialogUnits(26, 66, 430, 16), Qt::AlignHCenter},
};

constexpr QSize kActionPicture(128, 34);
constexpr QSize kLargePicture(152, 52);
constexpr QSize kKindPicture(168, 54);

// Entry i describes buttons_[i]; ShowModel reads ids from here by the same index, so order and
// count must stay paired with buttons_.
constexpr ButtonPlace kButtons[] = {
    {CCalibrationDlg::kFetchButton, {620, 160, 129, 34}, 550, kActionPicture},
    {CCalibrationDlg::kExportButton, {620, 210, 129, 34}, 559, kActionPicture},
    {CCalibrationDlg::kBrowseButton, {620, 335, 129, 34}, 548, kActionPicture},
    {CCalibrationDlg::kImportButton, {620, 385, 129, 34}, 562, kActionPicture},
    {CCalibrationDlg::kCalibrateButton, {230, 490, 152, 52}, 552, kLargePicture},
    {CCalibrationDlg::kResetButton, {432, 490, 152, 52}, 566, kLargePicture},
    {CCalibrationDlg::kTwoPointButton, {80, 28, 168, 54}, 580, kKindPicture},
    {CCalibrationDlg::kNinePointButton, {248, 28, 168, 54}, 581, kKindPicture},
};

// None, and any value outside the switch, gives an empty text, which clears the message line.
QString MessageText(CalibrationMessage message)
{
    switch (message) {
    case CalibrationMessage::None:
        return {};
    case CalibrationMessage::FetchFailed:
        return CCalibrationDlg::tr("获取校准数据失败");
    case CalibrationMessage::ConnectDevice:
        return CCalibrationDlg::tr("请连接设备");
    case CalibrationMessage::FetchFirst:
        return CCalibrationDlg::tr("请先获取校准数据");
    case CalibrationMessage::ExportFailed:
        return CCalibrationDlg::tr("导出校准数据失败");
    case CalibrationMessage::OpenFailed:
        return CCalibrationDlg::tr("打开校准数据文件失败");
    case CalibrationMessage::BadFormat:
        return CCalibrationDlg::tr("数据文件格式错误");
    case CalibrationMessage::ChooseFile:
        return CCalibrationDlg::tr("请选择校准数据文件");
    case CalibrationMessage::ImportFailed:
        return CCalibrationDlg::tr("校准数据导入失败");
    case CalibrationMessage::ResetFailed:
        return CCalibrationDlg::tr("校准数据重置失败");
    }
    return {};
}

void ShowSection(QLabel& deviceId, QLabel& data, const CalibrationSectionText& section)
{
    deviceId.setText(QString::fromStdU16String(section.deviceId));
    data.setText(QString::fromStdString(section.data));
}

}  // namespace

CCalibrationDlg::CCalibrationDlg(QWidget* parent, TargetPointerFactory targetPointer)
    : QWidget(parent)
    , model_(GetDeviceProtocol())
    , targetPointer_(std::move(targetPointer))
    , dialogs_(SystemFileDialogs())
    , textFont_(MakeFont(FontFace::Kai, 17, 9, 400))
    , titleFont_(MakeFont(FontFace::Kai, 20, 10, 700))
{
    setObjectName(QStringLiteral("CCalibrationDlg"));
    setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers the whole page
    SwallowPageEndingKeys(*this);
    // Only the texts are placed here; the target screens and buttons wait for OnInitDialog.
    PlaceTexts();
}

CCalibrationDlg::~CCalibrationDlg() = default;

void CCalibrationDlg::PlaceTexts()
{
    // Copied from the page's palette so only the text colour differs; only the message slot
    // receives it, after the loop.
    QPalette message = palette();
    message.setColor(QPalette::WindowText, palette::kRed);
    for (std::size_t index = 0; index < texts_.size(); ++index) {
        const StaticText& place = kStaticTexts[index];
        QLabel& text = texts_[index];
        text.setParent(this);
        text.setObjectName(QStringLiteral("id%1").arg(place.id));
        text.setGeometry(place.rect);
        text.setAlignment(place.alignment | Qt::AlignVCenter);
        text.setFont(textFont_);
        text.setTextFormat(Qt::PlainText);  // file names and frame data are shown as they are
    }
    texts_[kMessageSlot].setPalette(message);
}

void CCalibrationDlg::OnInitDialog()
{
    // Both screens are children of the page, so Qt deletes them with it. StartCalibration and the
    // screen accessors dereference these pointers, so OnInitDialog must run first.
    twoPointScreen_ = new CCalViewDlg(this, targetPointer_);
    ninePointScreen_ = new CCal9ViewDlg(this, targetPointer_);
    // When a target screen asks for a refresh, the page fetches the device data again through the
    // usual Run path.
    twoPointScreen_->SetRefreshCallback([this] { FetchDeviceData(); });
    ninePointScreen_->SetRefreshCallback([this] { FetchDeviceData(); });
    PlaceButtons();
    QueryKind();
}

void CCalibrationDlg::PlaceButtons()
{
    // The callback gets the clicked button's id and dispatches to the page's operations; every
    // branch returns a void call, and an unknown id does nothing.
    zorvane::PlaceButtons(buttons_, kButtons, *this, [this](int id) {
        switch (id) {
        case kFetchButton:
            return FetchDeviceData();
        case kExportButton:
            return ExportToFile();
        case kBrowseButton:
            return BrowseFile();
        case kImportButton:
            return ImportToDevice();
        case kCalibrateButton:
            return StartCalibration();
        case kResetButton:
            return ResetDeviceData();
        case kTwoPointButton:
            return SelectKind(CalibrationKind::TwoPoint);
        case kNinePointButton:
            return SelectKind(CalibrationKind::NinePoint);
        }
    });
}

template <typename Operation, typename Then>
void CCalibrationDlg::Run(Operation operation, Then then)
{
    // The work lambda captures model_ by value, so the device thread changes only its copy; model_
    // is replaced only in the completion handler.
    operation_.Start(
        [model = model_, operation]() mutable {
            auto outcome = operation(model);
            return std::pair(std::move(model), std::move(outcome));
        },
        [this, then](auto result) {
            // The returned copy replaces the page's model, then the texts and link status follow;
            // `then` runs last, so it sees the shown state.
            model_ = std::move(result.first);
            ShowModel();
            NoteLinkStatus(model_.status());
            then(result.second);
        });
}

template <typename Operation>
void CCalibrationDlg::Run(Operation operation)
{
    // Adapts an operation with no result: it is wrapped to return true, and the completion step
    // ignores that value.
    Run(
        [operation](CalibrationPageModel& model) {
            operation(model);
            return true;
        },
        [](bool) {});
}

void CCalibrationDlg::QueryKind()
{
    Run([](CalibrationPageModel& model) { model.QueryKind(); });
}

void CCalibrationDlg::SelectKind(CalibrationKind kind)
{
    Run([kind](CalibrationPageModel& model) { model.SelectKind(kind); });
}

void CCalibrationDlg::FetchDeviceData()
{
    Run([](CalibrationPageModel& model) { model.FetchDeviceData(); });
}

// Works on model_ itself rather than a copy, so it does nothing while a device operation is
// pending; that operation's returned copy would otherwise overwrite what the export changed.
void CCalibrationDlg::ExportToFile()
{
    if (operation_.running())
        return;
    const std::optional<std::u16string> proposed = model_.BeginExport();
    // Shown before the dialog opens, so whatever BeginExport put in the model is visible while the
    // technician chooses.
    ShowModel();
    if (!proposed)
        return;
    const QString path = dialogs_.save(this, QString::fromStdU16String(*proposed));
    if (path.isEmpty())
        return;
    model_.Export(ToFilesystemPath(path));
    ShowModel();
}

void CCalibrationDlg::BrowseFile()
{
    if (operation_.running() || !model_.MayBrowse())
        return;
    const QString path = dialogs_.open(this);
    if (path.isEmpty())
        return;
    // Kept for display with native separators, e.g. C:/data/a.cdat becomes C:\data\a.cdat on
    // Windows. It is set before loading, so it shows even when LoadFile fails.
    filePath_ = QDir::toNativeSeparators(path);
    model_.LoadFile(ToFilesystemPath(path));
    ShowModel();
}

void CCalibrationDlg::ImportToDevice()
{
    Run([](CalibrationPageModel& model) { model.Import(); });
}

void CCalibrationDlg::StartCalibration()
{
    // PrepareCalibration's result is passed on; an empty optional starts neither screen, and the
    // message line shows whatever the model holds.
    Run([](CalibrationPageModel& model) { return model.PrepareCalibration(); },
        [this](std::optional<CalibrationKind> kind) {
            if (!kind)
                return;
            switch (*kind) {
            case CalibrationKind::TwoPoint:
                twoPointScreen_->Start();
                return;
            case CalibrationKind::NinePoint:
                ninePointScreen_->Start();
                return;
            }
        });
}

void CCalibrationDlg::ResetDeviceData()
{
    Run([](CalibrationPageModel& model) { model.Reset(); });
}

void CCalibrationDlg::ShowModel()
{
    ShowSection(texts_[kDeviceIdSlot], texts_[kDeviceDataSlot], model_.deviceSection());
    ShowSection(texts_[kFileIdSlot], texts_[kFileDataSlot], model_.fileSection());
    texts_[kFilePathSlot].setText(filePath_);
    texts_[kMessageSlot].setText(MessageText(model_.message()));
    // The chosen kind stays marked until the next accepted selection; a failed kind query marks none.
    const std::optional<CalibrationKind> selected = model_.selectedKind();
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        const int id = kButtons[index].id;
        if (id != kTwoPointButton && id != kNinePointButton)
            continue;
        // A kind button is pinned only when a kind is selected and matches it. With NinePoint
        // selected, the nine-point button gives false == false and is pinned, while the two-point
        // button gives true == false and is unpinned.
        const bool chosen = selected && (id == kTwoPointButton) == (*selected == CalibrationKind::TwoPoint);
        if (chosen)
            buttons_[index].Pin(true);
        else
            buttons_[index].Unpin(true);
    }
}

QImage CCalibrationDlg::RenderPicture() const
{
    // Built for the widget's device pixel ratio, then filled so no part of the page is left
    // unpainted, which WA_OpaquePaintEvent relies on.
    QImage picture = DevicePicture(QSize(kPictureWidth, kPictureHeight), devicePixelRatioF());
    picture.fill(palette::kPageBackground);
    QPainter painter(&picture);
    painter.setFont(titleFont_);
    // The labels end before the lines of the values.
    DrawCellText(painter, QRect(40, 167, 175, 22), tr("设备校准数据"));
    DrawCellText(painter, QRect(40, 347, 175, 22), tr("文件校准数据"));
    // The band spans y 0 to 82, the row of the kind buttons (y 28 to 82); the titles below it are
    // not covered.
    painter.fillRect(QRect(0, 0, kPictureWidth, 82), kBandColour);
    painter.setPen(QPen(kSeparatorColour, 1));
    // Two full-width lines separate the sections; each shorter pair forms a cross beside a section
    // title.
    painter.drawLine(10, 260, 814, 260);
    painter.drawLine(10, 440, 814, 440);
    painter.drawLine(220, 200, 450, 200);
    painter.drawLine(245, 160, 245, 240);
    painter.drawLine(220, 380, 450, 380);
    painter.drawLine(245, 330, 245, 420);
    return picture;
}

void CCalibrationDlg::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, RenderPicture());
}

CCalibrationDlg::FileDialogs CCalibrationDlg::SystemFileDialogs()
{
    // Both dialogs return an empty text on cancel, which ExportToFile and BrowseFile treat as no
    // action.
    return {
        [](QWidget* parent, const QString& proposedName) {
            // Qt's file dialogs ask before overwriting and have no read-only box.
            return QFileDialog::getSaveFileName(parent, tr("导出校准数据"), proposedName,
                                                QStringLiteral("Touch (*.cdat)"));
        },
        [](QWidget* parent) {
            return QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("Zorvane (*.cdat)"));
        },
    };
}

}  // namespace zorvane
