/*
 * Runs a firmware update from a .bin file in stages shown as text lines. Start checks the file
 * locally, takes a hold on the device channel and starts the search timer. Each tick of that timer
 * sends the frame into its bootloader and probes it on a background operation until it answers.
 * ShowProbe then either begins the transfer on a jthread, whose end comes back queued to
 * OnTransferEnded, or shows why the image was refused. The progress timer polls the updater's
 * progress for the bar. hold_ stays set from Start until the update ends or is stopped, and
 * AllowClose refuses to close while it is set.
 */
#include "pages/CUpdateFirmDlg.h"

#include "paint/CellText.h"
#include "paint/Fonts.h"
#include "paint/Palette.h"
#include "protocol/DeviceProtocol.h"
#include "protocol/FirmwareImage.h"
#include "protocol/FirmwareUpdater.h"
#include "protocol/ImageRefusal.h"
#include "protocol/SendCommand.h"
#include "widgets/ButtonPlacement.h"
#include "widgets/DevicePicture.h"
#include "widgets/FilePath.h"
#include "widgets/PageKeyFilter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QUrl>

#include <string>

namespace zorvane {
namespace {

// The progress bar's area, also the only area repainted when progress or status changes.
constexpr QRect kProgressRect(28, 250, 580, 25);
// Y positions of the separators drawn between the stage lines in RenderPicture.
constexpr int kRowLines[] = {140, 175, 210, 245, 280, 315};

// The static texts, in the order of the page's text slots.
struct StaticText {
    int id;
    QRect rect;
};

// Indexed by the same position as texts_, so SetText(slot) and PlaceTexts agree only while this
// order matches the TextSlot values; RenderPicture also uses the path entry's left edge.
constexpr StaticText kStaticTexts[] = {
    {CUpdateFirmDlg::kPathText, {150, 38, 480, 20}},
    {CUpdateFirmDlg::kDetectText, {28, 112, 580, 20}},
    {CUpdateFirmDlg::kVersionText, {28, 148, 580, 20}},
    {CUpdateFirmDlg::kMatchText, {28, 183, 580, 20}},
    {CUpdateFirmDlg::kTransferText, {28, 218, 580, 20}},
    {CUpdateFirmDlg::kResultText, {28, 288, 580, 20}},
};

// In the order of the page's button slots.
constexpr ButtonPlace kButtons[] = {
    {CUpdateFirmDlg::kBrowseButton, {670, 30, 128, 34}, 548},
    {CUpdateFirmDlg::kStartButton, {670, 120, 128, 34}, 568},
    {CUpdateFirmDlg::kStopButton, {670, 170, 128, 34}, 569},
    {CUpdateFirmDlg::kAutoJumpButton, {670, 220, 128, 34}, 597},
};

// The full dot suffix, shown on a detection that succeeded and appended to image refusal texts.
const QString kAllDots = QStringLiteral("  . . .");

// The detection line's dots cycle through "  .", "  . .", "  . . ." and none, one step per failed probe.
QString NextProbeDots(int& probeDots)
{
    // probeDots is the caller's counter; the default case sets it to -1 so the next increment
    // lands on 0. Starting from 0, four calls give "  .", "  . .", "  . . ." and then an empty
    // suffix.
    switch (++probeDots) {
    case 0:
        return {};
    case 1:
        return QStringLiteral("  .");
    case 2:
        return QStringLiteral("  . .");
    default:
        probeDots = -1;
        return kAllDots;
    }
}

// Only the image's own faults have a text; a failed transaction leaves the line empty.
QString PrepareFailureText(LinkStatus status)
{
    // An empty text means the status is not an image fault, such as a failed transaction.
    const std::string_view text = ImageRefusalText(status);
    if (text.empty())
        return {};
    // The view is copied into a std::string because translate needs a null-terminated key.
    return QCoreApplication::translate(kImageRefusalContext, std::string(text).c_str()) + kAllDots;
}

}  // namespace

CUpdateFirmDlg::CUpdateFirmDlg(QWidget* parent)
    : QWidget(parent)
    , openDialog_(SystemOpenDialog())
    , textFont_(MakeFont(FontFace::Kai, 17, 9, 400))
    , titleFont_(MakeFont(FontFace::Kai, 20, 10, 700))
{
    setObjectName(QStringLiteral("CUpdateFirmDlg"));
    setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers the whole page
    // Accepts drops so a firmware file can be dragged onto the page; dropEvent filters what is
    // taken.
    setAcceptDrops(true);
    SwallowPageEndingKeys(*this);
    searchTimer_.setInterval(kSearchIntervalMs);
    progressTimer_.setInterval(kProgressIntervalMs);
    autoJumpTimer_.setInterval(kAutoJumpPauseMs);
    // Single shot, so a finished update asks for the home page once, one pause after the bar
    // reaches 100%.
    autoJumpTimer_.setSingleShot(true);
    connect(&searchTimer_, &QTimer::timeout, this, [this] { SearchTick(); });
    connect(&progressTimer_, &QTimer::timeout, this, [this] { ProgressTick(); });
    connect(&autoJumpTimer_, &QTimer::timeout, this, [this] {
        // Without a home request set, the auto-jump does nothing.
        if (homeRequest_)
            homeRequest_();
    });
    // The labels are placed at construction, so SetText works before OnInitDialog runs.
    PlaceTexts();
}

CUpdateFirmDlg::~CUpdateFirmDlg() = default;

void CUpdateFirmDlg::PlaceTexts()
{
    for (std::size_t index = 0; index < texts_.size(); ++index) {
        QLabel& text = texts_[index];
        // texts_ is a member array of labels made without a parent, so each one is parented here
        // to show on the page.
        text.setParent(this);
        text.setObjectName(QStringLiteral("id%1").arg(kStaticTexts[index].id));
        text.setGeometry(kStaticTexts[index].rect);
        text.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        text.setFont(textFont_);
        text.setTextFormat(Qt::PlainText);  // file names and frame data are shown as they are
    }
}

void CUpdateFirmDlg::OnInitDialog()
{
    PlaceButtons();
    SetText(kPathSlot, {});
    ResetStatus(ResultLine::Clear);
}

void CUpdateFirmDlg::PlaceButtons()
{
    // Each button's id picks its handler; an id not listed here does nothing.
    zorvane::PlaceButtons(buttons_, kButtons, *this, [this](int id) {
        switch (id) {
        case kBrowseButton:
            return BrowseImage();
        case kStartButton:
            return StartUpdate();
        case kStopButton:
            return StopSearch();
        case kAutoJumpButton:
            return ToggleAutoJump();
        }
    });
}

void CUpdateFirmDlg::ResetStatus(ResultLine result)
{
    for (TextSlot slot : {kDetectSlot, kVersionSlot, kMatchSlot, kTransferSlot})
        SetText(slot, {});
    // Keep leaves the previous result, so a retry still shows the connection failure that caused
    // it.
    if (result == ResultLine::Clear)
        SetText(kResultSlot, {});
    shownProgress_ = 0.0f;
    // Cleared so Stop works again until the next probe is answered.
    detected_ = false;
    update(kProgressRect);
}

void CUpdateFirmDlg::SetText(TextSlot slot, const QString& text) { texts_[slot].setText(text); }

void CUpdateFirmDlg::BrowseImage()
{
    // The hot key can ask again while the dialog is open.
    if (browseOpen_)
        return;
    // The flag is held across the modal file dialog's event loop.
    browseOpen_ = true;
    const QString path = openDialog_(this);
    // A cancelled dialog returns an empty path and leaves the previous one in place.
    if (!path.isEmpty())
        SetText(kPathSlot, path);
    browseOpen_ = false;
}

void CUpdateFirmDlg::DropFile(const QString& path)
{
    // Any path with ".bin" at index 2 or later qualifies, case-sensitive: "D:/fw/a.bin" is taken
    // and "D:/fw/a.BIN" is not.
    if (path.indexOf(QStringLiteral(".bin"), 2, Qt::CaseSensitive) >= 0)
        SetText(kPathSlot, path);
}

void CUpdateFirmDlg::StartUpdate() { Start(ResultLine::Clear); }

void CUpdateFirmDlg::Start(ResultLine result)
{
    // The start button also gates retries, so OnTransferEnded re-enables it before it calls Start
    // again.
    if (!buttons_[kStartSlot].isEnabled())
        return;  // a transfer runs
    ResetStatus(result);
    // searching_ also colours the detection line, red when the file is missing.
    searching_ = QFileInfo(texts_[kPathSlot].text()).isFile();
    // What can be told of the file without the frame is told while it still runs its normal firmware.
    const LinkStatus checked =
        searching_ ? PrecheckFirmwareImage(ToFilesystemPath(texts_[kPathSlot].text())) : link_status::kOk;
    if (!searching_) {
        SetText(kDetectSlot, tr("固件文件不存在, 请重新选择。"));
        EndUpdate();
    } else if (checked != link_status::kOk) {
        // matched_ false turns the match line red for the refusal text.
        matched_ = false;
        SetText(kMatchSlot, PrepareFailureText(checked));
        EndUpdate();
    } else {
        // A retry keeps the hold it already has instead of taking a second one.
        if (!hold_)
            hold_.emplace(GetDeviceProtocol());
        // A new search number makes replies to any earlier probe stale; the first probe goes out
        // one interval after the timer starts.
        ++searchNumber_;
        searchTimer_.start();
    }
    ShowStageColours();
}

// Releasing the hold also lets AllowClose say yes again.
void CUpdateFirmDlg::EndUpdate() { hold_.reset(); }

void CUpdateFirmDlg::StopSearch()
{
    // Once the bootloader has answered the update can no longer be stopped.
    if (detected_)
        return;
    // Clears the stage lines, the bar and the result before the search stops.
    ResetStatus(ResultLine::Clear);
    searchTimer_.stop();
    ++searchNumber_;  // a probe under way is forgotten
    EndUpdate();
}

bool CUpdateFirmDlg::AllowClose()
{
    if (!hold_)
        return true;
    // The refusal is shown in the result line, coloured by ShowStageColours.
    SetText(kResultSlot, tr("正在更新固件, 更新结束后才能关闭。"));
    ShowStageColours();
    return false;
}

void CUpdateFirmDlg::ToggleAutoJump()
{
    CMybutton& button = buttons_[kAutoJumpSlot];
    if (!button.isEnabled())
        return;
    // The pinned picture is the setting; one press sets it for the rest of the run.
    if (button.pinned())
        button.Unpin(false);
    else
        button.Pin(false);
    button.setEnabled(false);
}

// The auto-jump setting is the button's pinned state, read when the progress reaches 100%.
bool CUpdateFirmDlg::autoJump() const { return buttons_[kAutoJumpSlot].pinned(); }

// One probe's result, made on the background operation and handed to ShowProbe on the page's
// thread.
struct CUpdateFirmDlg::Probe {
    bool answered = false;
    std::int32_t bootloaderVersion = 0;
    LinkStatus prepared = link_status::kOk;
};

void CUpdateFirmDlg::SearchTick()
{
    // Each search tick starts one probe; the path is copied from the line on this thread before
    // the work runs elsewhere.
    probe_.Start(
        [path = ToFilesystemPath(texts_[kPathSlot].text())] {
            // The frame restarts into its bootloader instead of answering, so the result says nothing.
            SendPastHold(GetDeviceProtocol(), commands::EnterBootloader());
            FirmwareUpdater& updater = GetFirmwareUpdater();
            Probe probe;
            // The version is read and the image prepared only when the bootloader answered;
            // otherwise the defaults stay.
            probe.answered = updater.ProbeBootloader() == link_status::kOk;
            if (probe.answered) {
                probe.bootloaderVersion = updater.ReadBootloaderVersion();
                probe.prepared = updater.PrepareImage(path);
            }
            return probe;
        },
        [this, search = searchNumber_](const Probe& probe) {
            // A reply is shown only for the current search while it still runs, so a Stop or a new
            // Start discards it.
            if (search == searchNumber_ && searchTimer_.isActive())
                ShowProbe(probe);
        });
}

void CUpdateFirmDlg::ShowProbe(const Probe& probe)
{
    if (!probe.answered) {
        // No answer advances the dots, and the timer keeps probing.
        SetText(kDetectSlot, tr("检测设备") + NextProbeDots(probeDots_));
        return;
    }
    searchTimer_.stop();
    // From here Stop is refused, because the frame is in its bootloader.
    detected_ = true;
    SetText(kDetectSlot, tr("检测设备") + kAllDots);
    SetText(kVersionSlot, tr("设备连接成功, BOOTLOAD版本号:0x%1  . . .")
                                .arg(QString::asprintf("%4x", static_cast<unsigned>(probe.bootloaderVersion))));
    // Stays false unless BeginTransfer sets it, so a refused image shows a red match line.
    matched_ = false;
    if (probe.prepared == link_status::kOk) {
        BeginTransfer();
    } else {
        SetText(kMatchSlot, PrepareFailureText(probe.prepared));
        EndUpdate();
    }
    ShowStageColours();
}

void CUpdateFirmDlg::BeginTransfer()
{
    // Disabling Start and Stop makes Start's guard refuse new runs while the transfer is under
    // way.
    SetUpdateButtonsEnabled(false);
    matched_ = true;
    SetText(kMatchSlot, tr("固件匹配成功  . . ."));
    SetText(kTransferSlot, tr("正在更新固件到设备  . . ."));
    // The worker takes its own copy of the path: the line may be changed while it runs. The hold
    // is taken here so no page request slips in before the worker takes over the channel.
    transfer_ = std::jthread([this, path = ToFilesystemPath(texts_[kPathSlot].text()),
                              hold = NormalTrafficHold(GetDeviceProtocol())](std::stop_token stop) {
        const LinkStatus status = GetFirmwareUpdater().TransferImage(path, stop);
        // A stop is requested only when the jthread is destroyed or replaced, which also joins it;
        // then no ending is posted to the page.
        if (!stop.stop_requested())
            QMetaObject::invokeMethod(this, [this, status] { OnTransferEnded(status); }, Qt::QueuedConnection);
    });
    // The bar is polled from the updater's progress while the worker runs.
    progressTimer_.start();
}

void CUpdateFirmDlg::OnTransferEnded(LinkStatus status)
{
    transfer_.join();  // it has nothing left to do but return
    succeeded_ = status == link_status::kOk;
    if (succeeded_) {
        retryCount_ = 0;
        SetText(kResultSlot, tr("固件更新完成  . . ."));
    } else {
        // On success polling goes on until ProgressTick sees 100%; on failure the bar stays where
        // it stopped.
        progressTimer_.stop();
        SetText(kResultSlot, tr("设备连接异常, 请重试。"));
    }
    // Re-enabled before the retry below, since Start returns at once while the start button is
    // disabled.
    SetUpdateButtonsEnabled(true);
    ShowStageColours();
    // Each failure restarts the search, up to kMaxRestarts times in a row; were it 2, a third
    // failure in a row resets the count and releases the hold.
    if (!succeeded_ && retryCount_ < kMaxRestarts) {
        ++retryCount_;
        Start(ResultLine::Keep);
    } else {
        retryCount_ = 0;
        EndUpdate();
    }
}

void CUpdateFirmDlg::ProgressTick()
{
    // The updater's atomic progress, written by the transfer thread, in percent.
    shownProgress_ = GetFirmwareUpdater().progress.load();
    // Polling ends only at exactly 100, and only then can the auto-jump pause begin.
    if (shownProgress_ == 100.0f) {
        progressTimer_.stop();
        if (autoJump())
            autoJumpTimer_.start();
    }
    update(kProgressRect);
}

void CUpdateFirmDlg::SetUpdateButtonsEnabled(bool enabled)
{
    buttons_[kStartSlot].setEnabled(enabled);
    buttons_[kStopSlot].setEnabled(enabled);
}

void CUpdateFirmDlg::ShowStageColours()
{
    // Black marks a stage that passed and red one that failed; only the detection, match and
    // result lines are coloured.
    const auto colour = [this](TextSlot slot, bool passed) {
        QPalette palette = texts_[slot].palette();
        palette.setColor(QPalette::WindowText, passed ? QColor(Qt::black) : palette::kRed);
        texts_[slot].setPalette(palette);
    };
    colour(kDetectSlot, searching_);
    colour(kMatchSlot, matched_);
    colour(kResultSlot, succeeded_);
}

QImage CUpdateFirmDlg::RenderPicture() const
{
    QImage picture = DevicePicture(QSize(kPictureWidth, kPictureHeight), devicePixelRatioF());
    picture.fill(palette::kPageBackground);
    QPainter painter(&picture);
    painter.setFont(titleFont_);
    // The title fills the space left of the path text: 150 − 24 gives a cell 126 pixels wide
    // starting at x = 20.
    DrawCellText(painter, QRect(20, 38, kStaticTexts[kPathSlot].rect.left() - 24, 22), tr("选择固件文件"), Qt::black,
                 palette::kPageBackground);
    painter.setPen(QPen(palette::kLine, 1));
    painter.drawLine(5, 90, 820, 90);
    painter.drawLine(635, 90, 635, 579);
    for (int y : kRowLines)
        painter.drawLine(20, y, 615, y);
    if (shownProgress_ > 0.0f) {
        // Bar width in pixels: at 50% it is 50 × 580 / 100 = 290.
        const int width = static_cast<int>(shownProgress_ * kProgressRect.width() / 100.0f);
        painter.fillRect(QRect(kProgressRect.topLeft(), QSize(width, kProgressRect.height())), palette::kBlue);
        // The percentage is written only on a bar wider than 40 pixels: at 5% the bar is 29 pixels
        // and shows no text, at 10% it is 58 and does.
        if (width > 40) {
            painter.setFont(textFont_);
            painter.setPen(palette::kPageBackground);
            painter.drawText(QRect(40, 255, width, kProgressRect.height()), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("%1%").arg(static_cast<int>(shownProgress_)));
        }
    }
    return picture;
}

void CUpdateFirmDlg::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, RenderPicture());
}

void CUpdateFirmDlg::dragEnterEvent(QDragEnterEvent* event)
{
    // Any URL drag is accepted here; dropEvent then takes only a local file.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CUpdateFirmDlg::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL is used, and only when it is a local file.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    DropFile(urls.first().toLocalFile());
    event->acceptProposedAction();
}

CUpdateFirmDlg::OpenDialog CUpdateFirmDlg::SystemOpenDialog()
{
    // The dialog returns an empty string on cancel, which BrowseImage treats as no choice.
    return [](QWidget* parent) {
        // Qt's open dialog has no read-only box; the filter's pattern also sets the extension shown.
        return QFileDialog::getOpenFileName(parent, tr("选择固件文件"), QString(),
                                            QStringLiteral("FirmWare (*.bin)"));
    };
}

}  // namespace zorvane
