/*
 * Centres dialogs on their owner's window as they are shown, through an application-wide event
 * filter, and picks flags for dialogs over full-screen windows.
 */
#include "widgets/DialogPlacement.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>

namespace zorvane {

DialogPlacement::DialogPlacement() { QCoreApplication::instance()->installEventFilter(this); }

DialogPlacement::~DialogPlacement()
{
    // Skips removal when the application object is already gone.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void DialogPlacement::CentreOn(QWidget& window, const QWidget& owner)
{
    const QRect area = owner.window()->frameGeometry();
    const QSize size = window.frameGeometry().size();
    // Outer frames on both sides: a 300-wide dialog over an 800-wide window at x 100 lands at x
    // 350.
    window.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

Qt::WindowFlags DialogPlacement::OverFullScreen()
{
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return (wayland ? Qt::Popup : Qt::Dialog) | Qt::FramelessWindowHint;
}

// The show event comes before the window system maps the window, so it opens in its place.
bool DialogPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog && dialog->isWindow() && dialog->parentWidget() && !(dialog->windowState() & Qt::WindowFullScreen))
        CentreOn(*dialog, *dialog->parentWidget());
    // Never consumes the event, so the dialog still handles its show.
    return false;
}

}  // namespace zorvane
