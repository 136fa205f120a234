/*
 * Runs the full-screen zoom chart. OnInitDialog sizes it to the screen and starts acquiring, and
 * every close goes through done, which raises the chart's exit request before QDialog closes the
 * view.
 */
#include "pages/CColumnZoomDlg.h"

#include "signal/StartAcquisition.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace zorvane {

CColumnZoomDlg::CColumnZoomDlg(QWidget* parent)
    : CTestViewBaseDlg(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("CColumnZoomDlg"));
}

void CColumnZoomDlg::OnInitDialog()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Falls back to the primary screen when there is no parent or its window has no screen.
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    setGeometry(area);
    setWindowState(Qt::WindowFullScreen);
    chart().Layout(area.width(), area.height());
    PrepareChart(chart());
    StartWorker();
}

void CColumnZoomDlg::done(int result)
{
    chart().exitRequest().Raise();
    CTestViewBaseDlg::done(result);
}

void CColumnZoomDlg::OnLeftDoubleClick(QPoint) { accept(); }

void CColumnZoomDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

void CColumnZoomDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Return stop here, so QDialog never acts on them; other keys, Esc included, go on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    CTestViewBaseDlg::keyPressEvent(event);  // Esc rejects
}

}  // namespace zorvane
