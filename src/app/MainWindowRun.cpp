#include "app/MainWindowRun.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>

namespace zorvane {

MainWindowRun::MainWindowRun(const AppPlatform& platform)
{
    SetLinkPlatformFactory(platform.link);
    SetFirmwarePlatform(platform.firmware);
    window_ = std::make_unique<CZorvaneTestDlg>();
    window_->SetTargetPointer(platform.targetPointer);
    window_->SetDrawingPointer(platform.drawingPointer);
    window_->SetSimulationButtonShown(platform.simulationButton);
    window_->OnInitDialog();
    // A window manager honours a place the program asked for; left to choose, it may tell it late.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window_->move(screen.center() - window_->rect().center());
    if (platform.mainScreenSize)
        screen_ = std::make_unique<ScreenOfWindow>(*window_, platform.mainScreenSize);
    notices_ = platform.notices ? platform.notices() : nullptr;
    if (!notices_)
        return;
    CZorvaneTestDlg* window = window_.get();
    notices_->SetHandler([window](const DeviceNotice& notice) {
        // Queued even on the UI thread: a notice never runs a detection inside the source's own call.
        QMetaObject::invokeMethod(window, [window, notice] { window->OnDeviceChange(notice); }, Qt::QueuedConnection);
    });
}

MainWindowRun::~MainWindowRun()
{
    // No notice may be queued for the window once it starts going.
    if (notices_)
        notices_->SetHandler({});
}

}  // namespace zorvane
