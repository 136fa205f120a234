/*
 * Drives the home page: OnInitDialog places the re-detect button and starts a detection, which
 * queries the frame's identification on the device thread through operation_ and hands a Detection
 * back to ShowDetection. ShowDetection stores the result, and EnterState reports the connected
 * flag to the callback and repaints. An arrival notice starts a detection, and the removal of the
 * queried interface switches to not connected and posts a close of the device. Each paint rebuilds
 * the page picture: the frame, laptop and state pictures, then the information table or one hint
 * line.
 */
#include "pages/CHomeDlg.h"

#include "link/DeviceChannel.h"
#include "paint/CellText.h"
#include "paint/Fonts.h"
#include "paint/Palette.h"
#include "protocol/DeviceProtocol.h"
#include "widgets/Artwork.h"
#include "widgets/DevicePicture.h"
#include "widgets/PageKeyFilter.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <array>
#include <utility>

namespace zorvane {
namespace {

using palette::kPageBackground;
const QColor& kLineColour = palette::kLine;

constexpr int kFramePicture = 529;
constexpr int kLaptopPicture = 504;
constexpr int kConnectedPicture = 554;
constexpr int kNotConnectedPicture = 555;
constexpr int kRedetectStrip = 560;

constexpr int kLineLeft = 310;
constexpr int kLineRight = 730;
// Nine rules 30 pixels apart from y 243: the title sits between the first two and each of the
// seven rows between the next pairs.
constexpr std::array kLineYs{243, 273, 303, 333, 363, 393, 423, 453, 483};
constexpr int kLabelX = 370;
constexpr int kStatePictureX = 390;
constexpr int kStatePictureY = 110;
constexpr int kStatePictureWidth = 230;
constexpr int kAccessHintY = 196;  // between the pictures and the re-detect button
constexpr int kValueX = 515;

// The device record holds UTF-8 strings, which fromStdString decodes as UTF-8.
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

CHomeDlg::CHomeDlg(QWidget* parent)
    : QWidget(parent)
    , redetectButton_(this)
    , titleFont_(MakeFont(FontFace::Kai, 20, 10, 700))
    , rowFont_(MakeFont(FontFace::Kai, 16, 9, 400))
{
    setObjectName(QStringLiteral("CHomeDlg"));
    setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers the whole page
    SwallowPageEndingKeys(*this);
    redetectButton_.setObjectName(QStringLiteral("id1002"));
    connect(&redetectButton_, &QAbstractButton::clicked, this, [this] { Redetect(); });
}

void CHomeDlg::OnInitDialog()
{
    redetectButton_.setGeometry(100, 250, 152, 52);
    redetectButton_.LoadBitmaps(kRedetectStrip, 52, 152);
    Redetect();
}

// What one detection brings back from the device thread: the query's status, the record it filled,
// and two causes checked only when the query failed.
struct CHomeDlg::Detection {
    LinkStatus status = link_status::kOk;
    DeviceInfo info;
    bool accessRefused = false;
    bool waitsInBootloader = false;
};

void CHomeDlg::Redetect()
{
    operation_.Start(
        [info = deviceInfo_] {
            Detection detection{.info = info};
            detection.status = QueryDeviceInfo(GetDeviceProtocol(), detection.info);
            // After a successful query both causes stay false, which clears any hint from an
            // earlier detection.
            if (detection.status != link_status::kOk) {
                detection.accessRefused = GetDeviceChannel().lastScanRefusedAccess();
                detection.waitsInBootloader = FrameWaitsInBootloader(GetDeviceProtocol());
            }
            return detection;
        },
        [this](const Detection& detection) { ShowDetection(detection); });
}

void CHomeDlg::ShowDetection(const Detection& detection)
{
    deviceInfo_ = detection.info;
    accessRefused_ = detection.accessRefused;
    waitsInBootloader_ = detection.waitsInBootloader;
    EnterState(detection.status == link_status::kOk);
    // detectAgain_ is cleared as it is read, so an arrival during a detection adds one more
    // detection afterwards.
    if (std::exchange(detectAgain_, false))
        Redetect();
}

void CHomeDlg::OnDeviceChange(const DeviceNotice& notice)
{
    switch (notice.kind) {
    case DeviceNotice::Kind::Arrival:
        // While a detection runs, this Redetect does nothing and the flag has ShowDetection start
        // another, so the arrived device is still seen.
        detectAgain_ = operation_.running();
        Redetect();
        return;
    case DeviceNotice::Kind::Removal:
        // Only the removal of the interface the last detection filled in counts, compared ignoring
        // case; any other removal leaves the state alone.
        if (Text(notice.interfacePath).compare(Text(deviceInfo_.interfacePath), Qt::CaseInsensitive) != 0)
            return;
        accessRefused_ = false;
        waitsInBootloader_ = false;
        EnterState(false);
        // The state and hints change at once here; the device handle is closed later on the device
        // thread.
        GetDeviceThread().Post([] { CloseNormalDevice(GetDeviceProtocol()); });
        return;
    }
}

void CHomeDlg::EnterState(bool connected)
{
    connected_ = connected;
    // The callback gets 1 or 0 on every call, also when the state did not change, as after each
    // detection.
    if (connectionCallback_)
        connectionCallback_(connected_ ? 1 : 0);
    update();
}

QImage CHomeDlg::RenderPicture() const
{
    // The picture has a fixed page size, whatever the widget's size, and the widget's device pixel
    // ratio.
    QImage picture = DevicePicture(QSize(kPictureWidth, kPictureHeight), devicePixelRatioF());
    picture.fill(kPageBackground);
    QPainter painter(&picture);
    Artwork::Draw(painter, {100, 80}, kFramePicture);
    Artwork::Draw(painter, {750, 65}, kLaptopPicture);
    Artwork::Draw(painter, {kStatePictureX, kStatePictureY}, connected_ ? kConnectedPicture : kNotConnectedPicture);
    // A failed query can leave the record half filled: the table shows only while connected.
    if (connected_)
        PaintInformationTable(painter);
    else if (accessRefused_)
        PaintHint(painter, tr("已找到触摸框，但无权访问：请安装 udev 规则 70-zorvane.rules，并在本机登录"));
    else if (waitsInBootloader_)
        PaintHint(painter, tr("触摸框停在固件更新的引导程序中：请在“高级功能”-“固件更新”页完成更新"));
    return picture;
}

void CHomeDlg::PaintInformationTable(QPainter& painter) const
{
    painter.setPen(QPen(kLineColour, 1));
    // Each rule ends one pixel before kLineRight, so the rules span x 310 to 729.
    for (const int y : kLineYs)
        painter.drawLine(kLineLeft, y, kLineRight - 1, y);

    painter.setFont(titleFont_);
    DrawCellText(painter, QRect(kLabelX, 250, kLineRight - kLabelX, 22), tr("设备信息"));

    const DeviceInfo& info = deviceInfo_;
    const std::array<std::pair<QString, QString>, 7> rows{{
        {tr("型号"), Text(info.modelText)},
        {tr("版本"), Text(info.firmwareVersionText + " | " + info.secondVersionText)},
        {tr("识别码"), Text(info.identificationCode + info.identificationSuffix)},
        {tr("最大点数"), Text(info.maxTouchPointsText)},
        {tr("拼版"), Text(BoardLayoutText(info.xBoards, info.yBoards))},
        {tr("编译时间"), Text(info.buildTimeText)},
        {QStringLiteral("VID&PID"), Text(info.vidPidText)},
    }};
    painter.setFont(rowFont_);
    int y = 280;
    // Labels get a cell ending 5 pixels before the value column at x 515, values start there, and
    // rows step 30 pixels down from y 280.
    for (const auto& [label, value] : rows) {
        DrawCellText(painter, QRect(kLabelX, y, kValueX - kLabelX - 5, 20), label);
        DrawCellText(painter, kValueX, y, value);
        y += 30;
    }
}

// One line under the state picture: what keeps the frame out of reach and how to fix it (the README's
// installation puts the udev rule in place).
void CHomeDlg::PaintHint(QPainter& painter, const QString& hint) const
{
    painter.setFont(rowFont_);
    const int width = QFontMetrics(rowFont_).horizontalAdvance(hint);
    // Centres the hint under the 230-pixel state picture by its measured width; a wider hint
    // starts left of x 390, e.g. a 330-pixel hint starts at 340.
    DrawCellText(painter, kStatePictureX + (kStatePictureWidth - width) / 2, kAccessHintY, hint);
}

void CHomeDlg::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, RenderPicture());
}

}  // namespace zorvane
