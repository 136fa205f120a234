#pragma once

#include <QObject>
#include <Qt>

class QWidget;

namespace zorvane {

// Puts every dialog of the program, as it is shown, centred on the window it belongs to (its parent's
// window): the About box and the file dialogs on the main window, the save prompt on its target screen.
// Qt's own placement guesses a window frame for caption-less windows and lands a caption's height too
// high. Full-screen windows and dialogs without a parent are left where they are. Where the window
// system places windows itself (Wayland) the request has no effect.
//
// Watches the application's events from construction to destruction; UI thread only.
class DialogPlacement final : public QObject {
public:
    DialogPlacement();
    ~DialogPlacement() override;
    DialogPlacement(const DialogPlacement&) = delete;
    DialogPlacement& operator=(const DialogPlacement&) = delete;

    // Centres the top-level `window` on the window of `owner`.
    static void CentreOn(QWidget& window, const QWidget& owner);

    // The window flags of a caption-less dialog opened over a full-screen window (the drawing setup). A window manager keeps a dialog above its full-screen owner; a Wayland compositor
    // shows a full-screen surface above every other window of its output, so there the dialog is a
    // popup of its owner, which shows above it, where the program puts it (it cannot be dragged).
    static Qt::WindowFlags OverFullScreen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zorvane
