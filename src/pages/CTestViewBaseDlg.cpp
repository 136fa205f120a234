/*
 * Shares a chart between the interface thread and a worker thread. StartWorker makes a ChartWorker
 * that calls ComposeFrame off-screen to paint the chart's current frame into a canvas from frames_
 * and publish it, while paintEvent only draws the newest published frame. Mouse moves and
 * double-clicks change the chart's cursor state, which later frames show.
 */
#include "pages/CTestViewBaseDlg.h"

#include "paint/Palette.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorvane {

CTestViewBaseDlg::CTestViewBaseDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setAttribute(Qt::WA_OpaquePaintEvent);  // the frame covers the whole view
    setMouseTracking(true);                 // the cursor column follows the mouse without a button held
}

// Stopping here, before any member is destroyed, keeps the worker from using the chart or frames_
// after they are gone.
CTestViewBaseDlg::~CTestViewBaseDlg() { StopWorker(); }

void CTestViewBaseDlg::StartWorker()
{
    worker_ = std::make_unique<ChartWorker>(chart_, [this](ScanChart& chart) { ComposeFrame(chart); });
}

void CTestViewBaseDlg::StopWorker()
{
    if (worker_)
        worker_->Stop();
}

bool CTestViewBaseDlg::StopWorkerBy(std::chrono::steady_clock::time_point deadline)
{
    // A view whose worker was never started counts as ended.
    return !worker_ || worker_->StopBy(deadline);
}

void CTestViewBaseDlg::ComposeFrame(ScanChart& chart)
{
    const ChartFrame frame = chart.Frame();
    QImage& canvas = frames_.Canvas(QSize(frame.geometry.width, frame.geometry.height));
    {
        QPainter painter(&canvas);
        PaintChart(painter, frame, fonts_);
    }
    // The painter's scope closes before Publish, so the canvas is complete when it is handed to
    // the interface thread.
    frames_.Publish();
}

void CTestViewBaseDlg::OnLeftDoubleClick(QPoint) {}

void CTestViewBaseDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    frames_.PaintNewest(painter, rect());
}

void CTestViewBaseDlg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    chart_.TrackCursor(position.x(), position.y());
    QDialog::mouseMoveEvent(event);
}

void CTestViewBaseDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::RightButton:
        chart_.ToggleCursorMode();
        return;
    case Qt::LeftButton:
        OnLeftDoubleClick(event->position().toPoint());
        return;
    default:
        QDialog::mouseDoubleClickEvent(event);
        return;
    }
}

}  // namespace zorvane
