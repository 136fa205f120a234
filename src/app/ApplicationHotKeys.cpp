#include "app/ApplicationHotKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace zorvane {

ApplicationHotKeys::ApplicationHotKeys(std::function<void(int id)> onHotKey)
    : onHotKey_(std::move(onHotKey))
{
    QCoreApplication::instance()->installEventFilter(this);
}

ApplicationHotKeys::~ApplicationHotKeys()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void ApplicationHotKeys::Register(int id, Qt::Key key) { hotKeys_.push_back({id, key}); }

// Every key press of the program passes here before the window it is meant for sees it, whatever
// modal window blocks the others.
bool ApplicationHotKeys::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* press = static_cast<const QKeyEvent*>(event);
    if (press->modifiers() != Qt::AltModifier)
        return false;
    const auto found = std::ranges::find(hotKeys_, press->key(), &HotKey::key);
    if (found == hotKeys_.end())
        return false;
    event->accept();
    onHotKey_(found->id);
    return true;
}

}  // namespace zorvane
