#pragma once

#include "pages/CTestViewBaseDlg.h"
#include "pages/DeviceOperation.h"

namespace zorvane {

// The column chart page beside the selection panel: 854 x 584, its worker started idle when the page is
// made. A left double-click on the X side's parameters reads the frame's identification again; anywhere
// else while acquiring it opens the zoom view, acquisition moving there and back. The identification is
// read, and the hand-overs to and from the zoom view awaited, on the device thread.
class CColumnNormalDlg : public CTestViewBaseDlg {
public:
    static constexpr int kWidth = 854;
    static constexpr int kHeight = 584;

    explicit CColumnNormalDlg(QWidget* parent = nullptr);
    ~CColumnNormalDlg() override;

    // Sizes the chart and starts the worker, idle.
    void OnInitDialog();
    // The program ends: an initialise not yet sent is dropped, acquisition stops (scan mode off goes
    // out), then the worker ends.
    void EndWorker();
    // The same, waiting no longer than `deadline`; whether the worker has ended.
    bool EndWorkerBy(std::chrono::steady_clock::time_point deadline);

protected:
    void OnLeftDoubleClick(QPoint position) override;

private:
    void RunZoomView();
    void ResumeAcquisition();
    void RequestEnd();

    DeviceOperation operation_{*this};
};

}  // namespace zorvane
