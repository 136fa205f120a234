// zorvane-desktop-probe: what scripts/desktop-check sees of an X display (DISPLAY): the pixels on its
// root window, so it reads what a window manager or a nested compositor really put on the screen.
// The waiting commands look again every 50 ms until what they wait for is there or their time is up
// (exit status 1), so the check never depends on how fast a loaded machine is.
//
//   band MIN MAX [TIMEOUT]         the first horizontal run of the title blue MIN..MAX pixels long,
//                                  top to bottom: prints "X Y LENGTH"
//   no-band MIN MAX [TIMEOUT]      until no such run is on the screen
//   colour X Y R G B [TIMEOUT]     until the pixel at X,Y has that colour
//   count X Y W H R G B MIN [TIMEOUT]  until at least MIN pixels of the area have that colour (within 8
//                                  per channel); prints the count
//   fewer X Y W H R G B MAX [TIMEOUT]  until at most MAX of them have
//   hover X Y [TIMEOUT]            moves the pointer to X,Y and waits until the pixels around it change
//                                  (a bitmap button shows its hover picture), so a click that follows
//                                  lands on a window that knows the pointer is there
//   shot FILE                      the whole screen as a PNG
#include <QColor>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

const QRgb kTitleBlue = qRgb(25, 134, 199);

QImage Screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Looks until `found` gives a text or `seconds` have passed; prints the text.
int Await(double seconds, const std::function<std::optional<std::string>(const QImage&)>& found)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (const std::optional<std::string> text = found(Screen())) {
            std::printf("%s\n", text->c_str());
            return 0;
        }
        if (static_cast<double>(clock.elapsed()) > seconds * 1000)
            return 1;
        QThread::msleep(50);
    }
}

std::optional<QPoint> FirstRun(const QImage& screen, int minimum, int maximum, int* length)
{
    for (int y = 0; y < screen.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width();) {
            if (row[x] != kTitleBlue) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < screen.width() && row[x] == kTitleBlue)
                ++x;
            if (x - start >= minimum && x - start <= maximum) {
                *length = x - start;
                return QPoint(start, y);
            }
        }
    }
    return std::nullopt;
}

bool Near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) <= 8 && std::abs(qGreen(pixel) - colour.green()) <= 8 &&
           std::abs(qBlue(pixel) - colour.blue()) <= 8;
}

int Count(const QImage& screen, const QRect& area, const QColor& colour)
{
    int count = 0;
    const QRect inside = area.intersected(screen.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += Near(screen.pixel(x, y), colour);
    return count;
}

int Argument(char** argv, int index) { return std::atoi(argv[index]); }

double Timeout(int argc, char** argv, int index) { return argc > index ? std::atof(argv[index]) : 0; }

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "band" && argc >= 4) {
        return Await(Timeout(argc, argv, 4), [&](const QImage& screen) -> std::optional<std::string> {
            int length = 0;
            const auto at = FirstRun(screen, Argument(argv, 2), Argument(argv, 3), &length);
            if (!at)
                return std::nullopt;
            return std::to_string(at->x()) + " " + std::to_string(at->y()) + " " + std::to_string(length);
        });
    }
    if (command == "no-band" && argc >= 4) {
        return Await(Timeout(argc, argv, 4), [&](const QImage& screen) -> std::optional<std::string> {
            int length = 0;
            if (FirstRun(screen, Argument(argv, 2), Argument(argv, 3), &length))
                return std::nullopt;
            return "gone";
        });
    }
    if (command == "colour" && argc >= 7) {
        const QPoint at(Argument(argv, 2), Argument(argv, 3));
        const QColor colour(Argument(argv, 4), Argument(argv, 5), Argument(argv, 6));
        return Await(Timeout(argc, argv, 7), [&](const QImage& screen) -> std::optional<std::string> {
            if (!screen.rect().contains(at) || !Near(screen.pixel(at), colour))
                return std::nullopt;
            return "yes";
        });
    }
    if ((command == "count" || command == "fewer") && argc >= 10) {
        const QRect area(Argument(argv, 2), Argument(argv, 3), Argument(argv, 4), Argument(argv, 5));
        const QColor colour(Argument(argv, 6), Argument(argv, 7), Argument(argv, 8));
        const int bound = Argument(argv, 9);
        const bool atLeast = command == "count";
        return Await(Timeout(argc, argv, 10), [&](const QImage& screen) -> std::optional<std::string> {
            const int count = Count(screen, area, colour);
            if (atLeast ? count < bound : count > bound)
                return std::nullopt;
            return std::to_string(count);
        });
    }
    if (command == "hover" && argc >= 4) {
        const QPoint at(Argument(argv, 2), Argument(argv, 3));
        const QRect around(at - QPoint(8, 8), QSize(17, 17));
        const QImage before = Screen().copy(around);
        QCursor::setPos(at);
        return Await(Timeout(argc, argv, 4), [&](const QImage& screen) -> std::optional<std::string> {
            if (screen.copy(around) == before)
                return std::nullopt;
            return "changed";
        });
    }
    if (command == "shot" && argc == 3)
        return Screen().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    std::fprintf(stderr, "usage: zorvane-desktop-probe band|no-band|colour|count|fewer|hover|shot ARGS (see the source)\n");
    return 2;
}
