/*
 * Drives a full-screen calibration target window. Start covers the owner's screen, places the
 * buttons from the layout and sends the run's Begin step; after that the tick timer advances the
 * run and turns each outcome into a redraw, a correction write or Finish. Every device step goes
 * through RunOnFrame, which keeps them one at a time on operation_. Its completion applies the
 * answers, notes the link status, runs the caller's follow-up and then honours a restart that
 * RecalculateFrame put off. open_ marks that End is still owed. prompting_ holds back ticks,
 * resets and a second Finish while the save prompt's modal loop runs.
 */
#include "pages/CTargetViewBaseDlg.h"

#include "calibration/TouchHold.h"
#include "pages/CSaveCaldataDlg.h"
#include "pages/LinkLoss.h"
#include "paint/Palette.h"
#include "widgets/ButtonPlacement.h"
#include "widgets/DevicePicture.h"
#include "widgets/ScreenOfWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScreen>

#include <tuple>
#include <utility>

namespace zorvane {
namespace {

constexpr int kExitBitmap = 558;
constexpr int kResetBitmap = 566;

QPoint ToQt(ScreenPoint p) { return {p.x, p.y}; }

// Mouse positions arrive as floating point, and toPoint rounds them to the nearest pixel before
// they reach the pointer.
ScreenPoint PositionOf(const QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

}  // namespace

CTargetViewBaseDlg::CTargetViewBaseDlg(QWidget* parent, TargetPointerFactory pointer, Layout layout)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , layout_(layout)
    , owner_(parent ? *parent->window() : *this)
    , exitButton_(this)
    , resetButton_(this)
{
    // Application modal, so the rest of the program takes no input while the target screen is up.
    setWindowModality(Qt::ApplicationModal);
    setCursor(Qt::CrossCursor);
    for (auto [button, id, bitmap] : {std::tuple{&exitButton_, kExitButton, kExitBitmap},
                                      std::tuple{&resetButton_, kResetButton, kResetBitmap}}) {
        // Each button is made at its final size at the origin; Start moves it to where the layout
        // puts it for the current screen.
        PlaceButton(*button, id, {0, 0, kButtonWidth, kButtonHeight}, bitmap);
        button->setCursor(Qt::ArrowCursor);  // the screen's crosshair stops at the buttons
    }
    connect(&exitButton_, &QAbstractButton::clicked, this, [this] { Finish(); });
    connect(&resetButton_, &QAbstractButton::clicked, this, [this] { Reset(); });

    // The pointer calls run() only on later mouse input, by which time the concrete screen is
    // fully built; run() is pure virtual and must not be reached from this constructor.
    pointer_ = MakeTargetPointer(std::move(pointer), {
        .press = [this](ScreenPoint at) { run().touch().Press(at); },
        .move = [this](ScreenPoint to) { run().touch().Move(to); },
        .release = [this] { run().touch().Release(); },
        .repaint = [this] { update(); },
    });
    savePrompt_ = [this] { return CSaveCaldataDlg(this).exec(); };

    // The tick timer only starts in Start and stops in Close, while the animation timer started
    // below is never stopped here, so it keeps running while the screen is hidden.
    tickTimer_.setInterval(TouchHold::kTickMs);
    connect(&tickTimer_, &QTimer::timeout, this, [this] { Tick(); });
    animationTimer_.setInterval(layout_.animationMs);
    connect(&animationTimer_, &QTimer::timeout, this, [this] { Animate(); });
    animationTimer_.start();

    // Sized to the owner's screen at once, although the screen stays hidden until Start.
    CoverScreen();
    screenOfOwner_ = std::make_unique<ScreenOfWindow>(owner_, [this](QSize) { RecalculateFrame(); });
}

CTargetViewBaseDlg::~CTargetViewBaseDlg() = default;

void CTargetViewBaseDlg::CoverScreen()
{
    const QScreen* screen = owner_.screen() ? owner_.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    // screen_ is the size the run, the button layout and the picture all work in, so it is taken
    // again every time the window is placed.
    screen_ = {area.width(), area.height()};
    setGeometry(area);
}

void CTargetViewBaseDlg::Start()
{
    // A Start that arrives while a device step is pending is ignored, not queued; RecalculateFrame
    // defers its restart through restartWanted_ instead.
    if (operation_.running())
        return;
    // The screen may have changed since construction, so geometry and screen_ are refreshed before
    // the buttons are placed from them.
    CoverScreen();
    showFullScreen();
    tickTimer_.start();
    const TargetScreenButtons places = layout_.buttons(screen_);
    exitButton_.move(ToQt(places.exit));
    resetButton_.move(ToQt(places.reset));
    update();
    // Set before Begin goes out so the failure handler below can clear it; a failed Begin owes no
    // End.
    open_ = true;
    RunOnFrame(run().BeginStep(), [this](LinkStatus status) {
        if (status != link_status::kOk) {
            open_ = false;
            Close();
        }
    });
}

void CTargetViewBaseDlg::RecalculateFrame()
{
    CoverScreen();
    // A hidden screen only follows the geometry; its run begins when Start is called.
    if (!isVisible())
        return;
    if (operation_.running()) {
        restartWanted_ = true;  // once the frame has answered what it was asked
        return;
    }
    Start();
}

void CTargetViewBaseDlg::RunOnFrame(TargetRun::DeviceStep step, std::function<void(LinkStatus)> then,
                                    DeviceThread::OnClose onClose)
{
    // The first lambda runs on the device thread against the protocol; the second runs with its
    // result back on the UI thread.
    operation_.Start([step = std::move(step)] { return step(GetDeviceProtocol()); },
                     [this, then = std::move(then)](const TargetRun::Apply& apply) {
                         // apply brings the device's answers into the run and yields the link
                         // status.
                         const LinkStatus status = apply();
                         NoteLinkStatus(status);
                         then(status);
                         // then runs first, so a failure that closed the screen has already
                         // cleared open_ and hidden it, and the deferred restart is dropped;
                         // exchange clears the flag either way.
                         if (std::exchange(restartWanted_, false) && open_ && isVisible())
                             Start();
                     },
                     onClose);
}

void CTargetViewBaseDlg::Tick()
{
    // A pending device step pauses the loop, so the next correction is computed only after the
    // previous write has taken effect.
    if (!isVisible() || prompting_ || operation_.running())
        return;
    switch (run().Tick(screen_)) {
    case TickOutcome::Idle:
        return;
    case TickOutcome::TargetReached:
        update();
        return;
    case TickOutcome::Finish:
        Finish();
        return;
    case TickOutcome::WriteRecord:
        RunOnFrame(
            [write = run().CorrectionWrite()](DeviceProtocol& protocol) -> TargetRun::Apply {
                return [status = write(protocol)] { return status; };
            },
            [this](LinkStatus status) {
                if (status != link_status::kOk) {
                    open_ = false;
                    Close();
                }
            });
        return;
    }
}

void CTargetViewBaseDlg::Finish()
{
    if (prompting_ || operation_.running() || !open_)
        return;  // the prompt answers first (its keys and the exit button reach the screen)
    int answer = save_answer::kNotAsked;
    // An unchanged run ends without asking and sends End with kNotAsked.
    if (run().changed()) {
        answer = AskAboutSaving();
        if (!open_)
            return;  // abandoned while the prompt was open: the frame has been seen to
        if (answer == save_answer::kCancel) {
            // Cancel keeps the screen and open_ as they are and restarts the targets from the
            // first.
            run().BackToFirstTarget();
            update();
            return;
        }
    }
    // Cleared before End is sent, so a later Finish, Reset or Abandon cannot send End a second
    // time.
    open_ = false;
    RunOnFrame(
        run().EndStep(answer),
        [this](LinkStatus) {
            if (refresh_)
                refresh_();
            Close();
        },
        DeviceThread::OnClose::Run);
}

int CTargetViewBaseDlg::AskAboutSaving()
{
    // The flag is held across the prompt's modal loop, during which timer ticks, Esc and the
    // buttons still reach this screen.
    prompting_ = true;
    const int answer = savePrompt_();
    prompting_ = false;
    return answer;
}

void CTargetViewBaseDlg::Reset()
{
    if (!prompting_ && open_)
        RunOnFrame(run().ResetStep(), [](LinkStatus) {});
}

// The settings go back on the device thread after whatever the screen asked of the frame before, and
// the close sequence waits for them; nothing comes back to the screen, which closes at once.
void CTargetViewBaseDlg::Abandon()
{
    if (!isVisible())
        return;
    // Only an open run owes End; it is posted straight to the device thread, outside operation_,
    // so no answer comes back to the screen.
    if (open_) {
        open_ = false;
        GetDeviceThread().Post([step = run().EndStep(save_answer::kNotAsked)] { step(GetDeviceProtocol()); },
                               DeviceThread::OnClose::Run);
    }
    if (prompting_) {
        // The prompt is a child of this screen, so ending it here returns AskAboutSaving, and
        // Finish then sees open_ cleared and stops.
        if (auto* prompt = findChild<CSaveCaldataDlg*>())
            prompt->done(save_answer::kNotAsked);
    }
    Close();
}

void CTargetViewBaseDlg::Close()
{
    // Only the tick loop stops; the animation timer keeps running while the screen is hidden.
    tickTimer_.stop();
    pointer_->MouseReleased();  // a finger still held is gone with the screen
    hide();
}

QImage CTargetViewBaseDlg::RenderPicture()
{
    // Drawn at the screen's size and device pixel ratio, with the concrete screen first and the
    // pointer's overlay on top.
    QImage picture = DevicePicture(QSize(screen_.width, screen_.height), devicePixelRatioF());
    picture.fill(palette::kPageBackground);
    QPainter painter(&picture);
    PaintScreen(painter);
    pointer_->PaintOverlay(painter);
    return picture;
}

void CTargetViewBaseDlg::DrawCross(QPainter& painter, const TargetCross& cross)
{
    for (const ScreenLine& line : {cross.horizontal, cross.vertical})
        painter.drawLine(ToQt(line.from), ToQt(line.to));
}

void CTargetViewBaseDlg::DrawDisc(QPainter& painter, ScreenPoint centre, int radius)
{
    // The brush takes the pen's colour, so the disc is filled in whatever colour the caller set;
    // DrawCircle clears the brush because the painter keeps it between calls.
    painter.setBrush(painter.pen().color());
    painter.drawEllipse(ToQt(centre), radius, radius);
}

void CTargetViewBaseDlg::DrawCircle(QPainter& painter, ScreenPoint centre, int radius)
{
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ToQt(centre), radius, radius);
}

void CTargetViewBaseDlg::Repaint(const ScreenRect& area)
{
    update(QRect(ToQt(area.topLeft), ToQt(area.bottomRight)));
}

void CTargetViewBaseDlg::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, RenderPicture());
}

// Enter, the help key and Alt+F4 end here with every other key.
void CTargetViewBaseDlg::keyPressEvent(QKeyEvent* event)
{
    // Not passing keys on to QDialog keeps Enter from accepting and Esc from rejecting the dialog.
    if (event->key() == Qt::Key_Escape)
        Finish();
}

// Every close request is ignored, so the screen hides only through Close.
void CTargetViewBaseDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

void CTargetViewBaseDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pointer_->MousePressed(PositionOf(event));
}

// Only a move with the left button alone held, and neither Shift nor Ctrl, is a touch moving.
void CTargetViewBaseDlg::mouseMoveEvent(QMouseEvent* event)
{
    // buttons() must equal LeftButton exactly, which also rules out moves with the right or middle
    // button held as well.
    const bool keyHeld = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (event->buttons() == Qt::LeftButton && !keyHeld)
        pointer_->MouseMoved(PositionOf(event));
}

void CTargetViewBaseDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pointer_->MouseReleased();
}

}  // namespace zorvane
