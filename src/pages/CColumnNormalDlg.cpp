#include "pages/CColumnNormalDlg.h"

#include "pages/CColumnZoomDlg.h"
#include "pages/LinkLoss.h"
#include "protocol/DeviceProtocol.h"
#include "signal/ChartInfo.h"
#include "signal/StartAcquisition.h"

#include <QRect>

namespace zorvane {
namespace {

// Where the X side's parameters are drawn: a double-click there refreshes them.
const QRect kParameterArea(QPoint(765, 11), QPoint(CColumnNormalDlg::kWidth, 39));

}  // namespace

CColumnNormalDlg::CColumnNormalDlg(QWidget* parent)
    : CTestViewBaseDlg(parent, Qt::Widget)
{
    setObjectName(QStringLiteral("CColumnNormalDlg"));
    setWindowFlags(Qt::Widget);  // a page inside the main window: a dialog's constructor makes it a window
}

CColumnNormalDlg::~CColumnNormalDlg() { EndWorker(); }

void CColumnNormalDlg::OnInitDialog()
{
    chart().Layout(kWidth, kHeight);
    StartWorker();
}

void CColumnNormalDlg::EndWorker()
{
    RequestEnd();
    StopWorker();
}

bool CColumnNormalDlg::EndWorkerBy(std::chrono::steady_clock::time_point deadline)
{
    RequestEnd();
    return StopWorkerBy(deadline);
}

void CColumnNormalDlg::RequestEnd()
{
    chart().requests().BeginClosing();
    if (chart().requests().acquiring())
        chart().requests().Stop();
}

void CColumnNormalDlg::OnLeftDoubleClick(QPoint position)
{
    if (kParameterArea.contains(position)) {
        // The next frames show whatever it read.
        operation_.Start([] { return chartInfo().Refresh(GetDeviceProtocol()); }, NoteLinkStatus);
        return;
    }
    if (chart().requests().acquiring())
        RunZoomView();
}

// Only one chart may read at a time: this one's scan mode off has gone out before the zoom view's scan
// mode on, and the zoom view's worker has ended before this chart starts again. Both waits for a worker
// are the device thread's; meanwhile the page starts nothing else on the frame.
void CColumnNormalDlg::RunZoomView()
{
    chart().requests().Stop();
    operation_.Start([&requests = chart().requests()] { requests.AwaitSent(); }, [this] {
        auto* zoom = new CColumnZoomDlg(this);  // deleted once its worker has ended
        zoom->OnInitDialog();
        zoom->exec();
        operation_.Start([zoom] { zoom->StopWorker(); }, [this, zoom] {
            delete zoom;
            ResumeAcquisition();
        });
    });
}

void CColumnNormalDlg::ResumeAcquisition()
{
    operation_.Start([] { return chartInfo().Refresh(GetDeviceProtocol()); }, [this](LinkStatus status) {
        NoteLinkStatus(status);
        if (status == link_status::kOk)
            PrepareChart(chart());  // a failure leaves the view idle
    });
}

}  // namespace zorvane
