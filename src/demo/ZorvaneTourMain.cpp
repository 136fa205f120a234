// zorvane-tour FOLDER: writes a PNG of every page and state of the window on the simulated frame,
// without a display: at 100 % into FOLDER, and at 200 % (a 3840 x 2160 screen at QT_SCALE_FACTOR=2,
// drawn by a second run of this program) into FOLDER/200.

#include "demo/ScreenshotTour.h"
#include "demo/SimulatedPlatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kScaledRun = "--at-200";

int WriteTour(int argc, char** argv, const QString& folder)
{
    QApplication application(argc, argv);
    const auto frame = std::make_shared<zorvane::SimulatedHidBackend>();
    const QStringList files = zorvane::WriteScreenshotTour(folder, zorvane::SimulatedPlatform(frame), *frame);
    for (const QString& file : files)
        std::printf("%s\n", qPrintable(file));
    std::fflush(stdout);
    return files.isEmpty() ? 1 : 0;
}

// The 200 % shots: this program again, on a screen of twice the pixels shown at twice the scale.
int WriteScaledTour(const char* program, const QString& folder)
{
    if (!QDir().mkpath(folder))
        return 1;
    const QString screen = QDir(folder).filePath(QStringLiteral("screen.json"));
    QFile config(screen);
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(R"({"screens": [{"name": "200", "x": 0, "y": 0, "width": 3840, "height": 2160}]})") < 0)
        return 1;
    config.close();
    QProcess scaled;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screen);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    scaled.setProcessEnvironment(environment);
    scaled.setProcessChannelMode(QProcess::ForwardedChannels);
    scaled.start(QString::fromLocal8Bit(program), {QString::fromLocal8Bit(kScaledRun), folder});
    const bool written = scaled.waitForFinished(-1) && scaled.exitStatus() == QProcess::NormalExit && scaled.exitCode() == 0;
    QFile::remove(screen);
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kScaledRun) == 0)
        return WriteTour(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvane-tour FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (const int status = WriteTour(argc, argv, folder))
        return status;
    return WriteScaledTour(argv[0], QDir(folder).filePath(QStringLiteral("200")));
}
