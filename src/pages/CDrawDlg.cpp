/*
 * Runs the full-screen drawing test: touch points, and mouse presses when the pointer setting
 * allows, go as contact id, position and flags into the stroke store, and the drawing worker turns
 * the strokes into frames that are copied into frames_ and painted on the next paint event.
 * OnInitDialog must run before exec, since it makes the worker and the screen watcher that the key
 * and resize paths use. The setup key swaps in settings from the setup popup, the dot-mode key
 * toggles the line width, and Escape stops the worker before the dialog closes.
 */
#include "pages/CDrawDlg.h"

#include "drawing/DotMode.h"
#include "paint/Palette.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QScopeGuard>
#include <QScreen>
#include <QTouchEvent>

#include <cstring>

namespace zorvane {
namespace {

// Maps a touch point's state to a stroke-store flag: press, update and release each give one flag,
// while a stationary or other state gives 0, which OnTouchEvent skips.
int TouchFlags(QEventPoint::State state)
{
    switch (state) {
    case QEventPoint::State::Pressed:
        return touch_flag::kDown;
    case QEventPoint::State::Updated:
        return touch_flag::kMove;
    case QEventPoint::State::Released:
        return touch_flag::kUp;
    default:
        return 0;  // a point that did not move adds nothing
    }
}

}  // namespace

// Only the window flags and attributes are set here; the worker and the screen watcher are made by
// OnInitDialog.
CDrawDlg::CDrawDlg(const DrawSettings& settings, QWidget* parent, DrawingPointer pointer)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , settings_(settings)
    , pointer_(pointer)
{
    setObjectName(QStringLiteral("CDrawDlg"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the frame covers the whole window
}

CDrawDlg::~CDrawDlg() = default;

void CDrawDlg::OnInitDialog()
{
    // The dialog covers the screen its owner's window is on, or the primary screen when there is
    // no owner or that window reports no screen.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* shown = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    setGeometry(shown->geometry());
    setWindowState(Qt::WindowFullScreen);
    // The worker shares strokes_ and sends each finished frame back through HandOver; it starts
    // from the window's size as set by the geometry above.
    worker_ = std::make_unique<DrawWorker>(strokes_, size(), Style(), [this](const QImage& frame) { HandOver(frame); });
    // The watcher's size callback moves and resizes the window and the worker together through
    // CoverScreen.
    screen_ = std::make_unique<ScreenOfWindow>(*this, [this](QSize size) { CoverScreen(size); });
}

void CDrawDlg::CoverScreen(QSize size)
{
    setGeometry(QRect(screen()->geometry().topLeft(), size));
    worker_->SetSize(size);
}

// Every input path ends here: the stroke store takes the point first, then the worker, once it
// exists, is told there is input to draw.
void CDrawDlg::OnTouchInput(StrokeStore::ContactId contact, QPoint at, int flags)
{
    strokes_.Touch(contact, at, flags);
    if (worker_)
        worker_->NotifyInput();
}

// Copies the frame's bytes into the canvas frames_ keeps for that size and publishes it;
// paintEvent paints the newest published canvas.
void CDrawDlg::HandOver(const QImage& frame)
{
    QImage& canvas = frames_.Canvas(frame.size());
    std::memcpy(canvas.bits(), frame.constBits(), static_cast<std::size_t>(frame.sizeInBytes()));
    frames_.Publish();
}

// gridOn is an int, so any nonzero value turns the grid on; dot mode comes from the shared
// ProcessDotMode state, not from the settings.
DrawStyle CDrawDlg::Style() const
{
    return {.lineWidth = settings_.lineWidth,
            .gridOn = settings_.gridOn != 0,
            .gridSpacing = settings_.gridSpacing,
            .penColour = settings_.penColour,
            .dotMode = ProcessDotMode().on,
            .paper = palette::kPageBackground,
            .gridLine = palette::kLine};
}

void CDrawDlg::done(int result)
{
    if (worker_)
        worker_->Stop();
    QDialog::done(result);
}

bool CDrawDlg::event(QEvent* event)
{
    // All four touch event types are taken here and accepted, so QDialog's own handling never sees
    // them.
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:  // the contacts are lost: their strokes stay under way
        OnTouchEvent(static_cast<const QTouchEvent&>(*event));
        event->accept();
        return true;
    default:
        return QDialog::event(event);
    }
}

void CDrawDlg::OnTouchEvent(const QTouchEvent& event)
{
    // Each point is handled on its own under its id, so several fingers draw several strokes at
    // once.
    for (const QEventPoint& point : event.points()) {
        if (const int flags = TouchFlags(point.state()))
            OnTouchInput(static_cast<StrokeStore::ContactId>(point.id()), point.position().toPoint(), flags);
    }
}

void CDrawDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    frames_.PaintNewest(painter, rect());
}

void CDrawDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        accept();  // done() ends the worker first
        break;
    case Qt::Key_C:
        worker_->RequestClear();
        break;
    case Qt::Key_X:
        OnSetupKey();
        break;
    case Qt::Key_Z:
        OnDotModeKey();
        break;
    default:
        break;  // Enter and every other key do nothing
    }
    // Every key is accepted, handled or not, so none is passed on.
    event->accept();
}

// New settings repaint every stroke with them and leave dot mode.
void CDrawDlg::OnSetupKey()
{
    // The popup edits a copy; cancelling or returning the same settings leaves the style and dot
    // mode as they are.
    const std::optional<DrawSettings> chosen = setup_(this, settings_);
    if (!chosen || *chosen == settings_)
        return;
    settings_ = *chosen;
    ProcessDotMode().on = false;
    worker_->SetStyle(Style());
}

void CDrawDlg::OnDotModeKey()
{
    // The width returned by the toggle replaces the settings' line width, and the new style
    // carries both it and the toggled dot mode.
    settings_.lineWidth = ProcessDotMode().Toggle(settings_.lineWidth);
    worker_->SetStyle(Style());
}

// Touch points that Qt also offers as mouse events are drawn as touch input already.
bool CDrawDlg::MouseDraws(const QMouseEvent& event) const
{
    const QPointingDevice* device = event.pointingDevice();
    // An event without a pointing device counts as not coming from a mouse.
    return pointer_ == DrawingPointer::TouchAndMouse && device && device->type() == QInputDevice::DeviceType::Mouse;
}

void CDrawDlg::mousePressEvent(QMouseEvent* event)
{
    // All mouse input shares the single kMouseContact id, so the mouse draws one stroke at a time;
    // moves draw only while the left button is held.
    if (event->button() == Qt::LeftButton && MouseDraws(*event))
        OnTouchInput(kMouseContact, event->position().toPoint(), touch_flag::kDown);
}

void CDrawDlg::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && MouseDraws(*event))
        OnTouchInput(kMouseContact, event->position().toPoint(), touch_flag::kMove);
}

void CDrawDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && MouseDraws(*event))
        OnTouchInput(kMouseContact, event->position().toPoint(), touch_flag::kUp);
}

void RunDrawingTest(QWidget* parent, DrawingPointer pointer)
{
    // The global hot key still reaches the main window while the test runs: one test at a time.
    static bool running = false;
    // The static flag stops a second call made while exec's event loop runs; the scope guard
    // clears it on every way out.
    if (running)
        return;
    running = true;
    const auto ended = qScopeGuard([] { running = false; });
    // Settings changed during a test live only in that dialog; every test starts again from these.
    const DrawSettings opening{.lineWidth = 3, .gridOn = 0, .gridSpacing = 20, .penColour = palette::kRed};
    CDrawDlg drawing(opening, parent, pointer);
    drawing.OnInitDialog();
    // exec blocks until done(), which has already stopped the worker when the dialog is destroyed
    // on return.
    drawing.exec();
}

}  // namespace zorvane
