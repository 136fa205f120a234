// zorvane-tour [--lang en|zh] FOLDER: writes a PNG of every page and state of the window on the simulated
// frame, without a display: at 100 % into FOLDER, and at 200 % (a 3840 x 2160 screen at QT_SCALE_FACTOR=2,
// drawn by a second run of this program) into FOLDER/200. The interface speaks the locale's language
// unless --lang names one.

#include "app/InterfaceLanguage.h"
#include "demo/ScreenshotTour.h"
#include "demo/SimulatedPlatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

using zorvane::InterfaceLanguage;

// This marks the second, scaled run that WriteScaledTour starts. It is accepted only as the first
// argument and is absent from the usage text.
constexpr const char* kScaledRun = "--at-200";
constexpr const char* kLanguageOption = "--lang";

const char* LanguageCode(InterfaceLanguage language) { return language == InterfaceLanguage::English ? "en" : "zh"; }

std::optional<InterfaceLanguage> LanguageNamed(std::string_view code)
{
    if (code == "en")
        return InterfaceLanguage::English;
    if (code == "zh")
        return InterfaceLanguage::Chinese;
    return std::nullopt;
}

// A missing translation fails the run with status 1 before any shot is written. Each path written
// is printed on standard output, which is flushed before returning.
int WriteTour(int argc, char** argv, const QString& folder, InterfaceLanguage language)
{
    QApplication application(argc, argv);
    if (!zorvane::InstallInterfaceLanguage(application, language)) {
        std::fprintf(stderr, "zorvane-tour: the %s translation is missing\n", LanguageCode(language));
        return 1;
    }
    const auto frame = std::make_shared<zorvane::SimulatedHidBackend>();
    const QStringList files = zorvane::WriteScreenshotTour(folder, zorvane::SimulatedPlatform(frame), *frame);
    for (const QString& file : files)
        std::printf("%s\n", qPrintable(file));
    std::fflush(stdout);
    return files.isEmpty() ? 1 : 0;
}

// The 200 % shots: this program again, on a screen of twice the pixels shown at twice the scale.
int WriteScaledTour(const char* program, const QString& folder, InterfaceLanguage language)
{
    // The folder is made first because the screen file goes into it. That file describes one
    // offscreen screen of 3840 x 2160. With QT_SCALE_FACTOR=2, the window then lays out on 1920 x
    // 1080 logical pixels at a pixel ratio of 2.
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
    // The child's printed file list and errors go straight to this process's own output.
    scaled.setProcessChannelMode(QProcess::ForwardedChannels);
    scaled.start(QString::fromLocal8Bit(program), {QString::fromLatin1(kScaledRun), QString::fromLatin1(kLanguageOption),
                                                   QString::fromLatin1(LanguageCode(language)), folder});
    // The wait has no timeout. Only a normal exit with status 0 counts as written, and the screen
    // file is removed in either case.
    const bool written = scaled.waitForFinished(-1) && scaled.exitStatus() == QProcess::NormalExit && scaled.exitCode() == 0;
    QFile::remove(screen);
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    int next = 1;
    // The order is fixed: --at-200 must come first, then --lang with its code, then exactly one
    // folder. For example, `zorvane-tour --lang zh out` has argc 4. Here next goes from 1 to 3,
    // and next + 1 == argc holds, so the folder is "out".
    const bool scaledRun = next < argc && std::strcmp(argv[next], kScaledRun) == 0;
    next += scaledRun ? 1 : 0;
    std::optional<InterfaceLanguage> language;
    if (next + 1 < argc && std::strcmp(argv[next], kLanguageOption) == 0) {
        language = LanguageNamed(argv[next + 1]);
        if (!language) {
            std::fprintf(stderr, "zorvane-tour: --lang takes en or zh\n");
            return 2;
        }
        next += 2;
    }
    if (next + 1 != argc) {
        std::fprintf(stderr, "usage: zorvane-tour [--lang en|zh] FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[next]);
    // The locale's language is settled here and passed to the scaled run as an explicit --lang, so
    // both runs use the same language.
    if (!language)
        language = zorvane::LocaleLanguage();
    // The scaled run keeps the QT_QPA_PLATFORM its parent set, including the screen config file,
    // so it does not overwrite it.
    if (scaledRun)
        return WriteTour(argc, argv, folder, *language);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A failing 100 % run stops the program before the 200 % run begins.
    if (const int status = WriteTour(argc, argv, folder, *language))
        return status;
    return WriteScaledTour(argv[0], QDir(folder).filePath(QStringLiteral("200")), *language);
}
