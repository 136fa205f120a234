#include "pages/CTestViewBaseDlg.h"

#include "widgets/DevicePicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorvane {

CTestViewBaseDlg::CTestViewBaseDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setAttribute(Qt::WA_OpaquePaintEvent);  // the frame covers the whole view
    setMouseTracking(true);                 // the cursor column follows the mouse without a button held
}

CTestViewBaseDlg::~CTestViewBaseDlg() { StopWorker(); }

void CTestViewBaseDlg::StartWorker()
{
    devicePixelRatio_ = devicePixelRatioF();
    worker_ = std::make_unique<ChartWorker>(chart_, [this](ScanChart& chart) { ComposeFrame(chart); });
}

void CTestViewBaseDlg::StopWorker()
{
    if (worker_)
        worker_->Stop();
}

bool CTestViewBaseDlg::StopWorkerBy(std::chrono::steady_clock::time_point deadline)
{
    return !worker_ || worker_->StopBy(deadline);
}

void CTestViewBaseDlg::ComposeFrame(ScanChart& chart)
{
    const ChartFrame frame = chart.Frame();
    const qreal ratio = devicePixelRatio_;
    QImage& canvas = frames_.Canvas(DevicePixels(QSize(frame.geometry.width, frame.geometry.height), ratio), ratio);
    {
        QPainter painter(&canvas);
        PaintChart(painter, frame, fonts_);
    }
    frames_.Publish();
}

void CTestViewBaseDlg::OnLeftDoubleClick(QPoint) {}

// A view moved to a screen of another ratio gets frames drawn for it from the worker's next one on.
void CTestViewBaseDlg::paintEvent(QPaintEvent*)
{
    devicePixelRatio_ = devicePixelRatioF();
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
