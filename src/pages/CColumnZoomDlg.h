#pragma once

#include "pages/CTestViewBaseDlg.h"

namespace zorvane {

// The column charts over the whole screen that holds the main window, modal, with series of their own
// and acquiring from the start on the identification read before. Esc or a left double-click closes it
// at once and tells its worker to end after its step, which its owner awaits (off the interface thread)
// before it deletes the view; Enter and a close request of the window system do nothing.
class CColumnZoomDlg : public CTestViewBaseDlg {
public:
    explicit CColumnZoomDlg(QWidget* parent);

    // Covers the screen, sizes the chart to it and starts acquiring.
    void OnInitDialog();

    // Every way the view closes passes here: the worker is told to end.
    void done(int result) override;

protected:
    void OnLeftDoubleClick(QPoint position) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace zorvane
