#include "app/ZorvaneTestApp.h"

#include "app/InterfaceLanguage.h"
#include "app/MainWindowRun.h"
#include "widgets/ProgramIcon.h"
#include "platform/linux/FrameLock.h"
#include "platform/linux/SingleInstanceLock.h"
#include "platform/linux/TerminationSignals.h"

#include <QApplication>
#include <QMessageBox>
#include <QtGlobal>

#include <cstdlib>

namespace zorvane {

bool AnotherCopyRuns()
{
    static const bool another = AcquireSingleInstanceLock("ZORVANE") == InstanceLock::HeldByAnotherCopy;
    return another;
}

int RunZorvaneTestApp(int argc, char** argv, const AppPlatform& platform)
{
    // Taken before anything else, so a second copy never waits for a display or a busy first copy.
    if (AnotherCopyRuns())
        return 0;
    QApplication application(argc, argv);
    // The class name the window is found by: WM_CLASS on X11, the app id on Wayland.
    QApplication::setApplicationName(QStringLiteral("Zorvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("Zorvane"));
    QApplication::setWindowIcon(ProgramIconSet());
    InstallLocaleLanguage(application);
    return RunMainWindow(platform, [](const QString& text) { FrameInUseBox(text)->exec(); });
}

int RunMainWindow(const AppPlatform& platform, const std::function<void(const QString&)>& tellFrameInUse)
{
    // zorvanectl holds the frame for one command at a time; its transactions must not interleave with ours.
    const FrameLock frameLock(platform.frameLock, "zorvane");
    if (frameLock.state() == FrameLock::State::Held) {
        tellFrameInUse(FrameInUseText(frameLock.holderProgram()));
        return 1;
    }
    MainWindowRun run(platform);
    // The window has gone already; a frame that keeps the close sequence waiting is left as it is.
    run.window().SetCloseOverrun([] { std::_Exit(0); });
    const TerminationSignals signals([&window = run.window()](int) { window.OnTerminationSignal(); });
    run.window().exec();
    return 0;
}

QString FrameInUseText(const std::string& holderProgram)
{
    const QString holder = holderProgram.empty() ? QCoreApplication::translate("FrameInUse", "另一个程序")
                                                 : QString::fromStdString(holderProgram);
    return QCoreApplication::translate("FrameInUse", "触摸框正在被 %1 使用, 请等它结束后再启动本程序。").arg(holder);
}

std::unique_ptr<QMessageBox> FrameInUseBox(const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Zorvane"), text);
    box->setTextFormat(Qt::PlainText);  // the holder's name comes from the lock file
    return box;
}

bool DisplayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace zorvane
