#pragma once

#include <QObject>

#include <functional>
#include <vector>

namespace zorvane {

// The main window's Alt+key hot keys, taken in every window of the program: the main window, the
// full-screen screens and every dialog, modal or not, whichever has the keyboard. Nothing is grabbed
// from the rest of the desktop: a key pressed in another program stays that program's. A key press
// with Alt alone held whose key was registered reports its id and goes no further.
//
// UI thread only. Watches the application's events from construction to destruction.
class ApplicationHotKeys final : public QObject {
public:
    explicit ApplicationHotKeys(std::function<void(int id)> onHotKey);
    ~ApplicationHotKeys() override;
    ApplicationHotKeys(const ApplicationHotKeys&) = delete;
    ApplicationHotKeys& operator=(const ApplicationHotKeys&) = delete;

    // Alt + `key` reports `id`.
    void Register(int id, Qt::Key key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HotKey {
        int id;
        Qt::Key key;
    };

    const std::function<void(int)> onHotKey_;
    std::vector<HotKey> hotKeys_;
};

}  // namespace zorvane
