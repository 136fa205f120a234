#include "widgets/CMybutton.h"

#include "widgets/Artwork.h"
#include "widgets/DevicePicture.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zorvane {

CMybutton::CMybutton(QWidget* parent)
    : QAbstractButton(parent)
{
    setMouseTracking(true);  // hover starts with a plain mouse move
    setFocusPolicy(Qt::NoFocus);
    hoverTimer_.setInterval(kHoverCheckMs);
    connect(&hoverTimer_, &QTimer::timeout, this, [this] { CheckCursorStillOver(); });
}

void CMybutton::LoadBitmaps(int bitmapId, int height, int width)
{
    // An unknown id has no strip: the button is loaded all the same and shows nothing.
    bitmapId_ = bitmapId;
    stateHeight_ = height;
    stateWidth_ = width;
    loaded_ = true;
    update();
}

void CMybutton::Pin(bool passMouseMove) { SetForced(true, kPressed, passMouseMove); }

void CMybutton::Unpin(bool passMouseMove) { SetForced(false, kNormal, passMouseMove); }

void CMybutton::SetForced(bool forced, int state, bool passMouseMove)
{
    forced_ = forced;
    forcedState_ = state;
    passMouseMove_ = passMouseMove;
    repaint();
}

int CMybutton::PictureToShow() const
{
    if (forced_)
        return forcedState_;
    if (!isEnabled())
        return kDisabled;
    if (isDown())
        return kPressed;
    return hover_ || keyboardFocus_ ? kHover : kNormal;
}

void CMybutton::paintEvent(QPaintEvent*)
{
    if (!loaded_)
        return;
    const qreal ratio = devicePixelRatioF();
    const QImage strip = Artwork::Bitmap(bitmapId_, ratio);
    const QSize picture = DevicePixels(QSize(stateWidth_, stateHeight_), ratio);
    const QRect source(QPoint(PictureToShow() * picture.width(), 0), picture);
    if (!strip.rect().contains(source))
        return;  // no such picture in this strip
    // A button of its picture's size shows it pixel for pixel, even where the picture's pixels round
    // to a fraction of the button's (150 %); any other size stretches it.
    const bool ownSize = size() == QSize(stateWidth_, stateHeight_);
    const QRectF target = ownSize ? QRectF(QPointF(), QSizeF(picture) / ratio) : QRectF(rect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, strip, source);
}

void CMybutton::mouseMoveEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()) && !hover_) {
        hover_ = true;
        update();
        hoverTimer_.start();
    }
    if (passMouseMove_)
        QAbstractButton::mouseMoveEvent(event);
}

void CMybutton::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    keyboardFocus_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void CMybutton::focusOutEvent(QFocusEvent* event)
{
    keyboardFocus_ = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

// A timer rather than the leave event: the hover picture goes even when the cursor leaves too fast for
// the button to hear about it. Whether the cursor is over the button is the window system's word on
// where the pointer entered and left, never a global cursor position mapped into the button: that
// needs the window's place on the screen, which a window manager may not have told yet and Wayland
// never tells.
void CMybutton::CheckCursorStillOver()
{
    if (underMouse())
        return;
    hover_ = false;
    update();
    hoverTimer_.stop();
}

}  // namespace zorvane
