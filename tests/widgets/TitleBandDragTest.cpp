/*
 * Checks `TitleBandDrag` on a window whose top 40 rows form a title band. Only a left press in the
 * band, followed by a move of at least the start-drag distance, asks for one window move, counted
 * by the callback the drag is given. Clicks, double-clicks and small moves in the band start
 * nothing, and their presses never reach the window's own handlers. Presses below the band or with
 * the right button pass through to the window.
 */
#include "TestApplication.h"
#include "widgets/TitleBandDrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zorvane {
namespace {

constexpr int kBand = 40;

// A window with a 40-pixel title band that notes the moves it asks for and the presses that reach it.
class BandWindow : public QWidget {
public:
    BandWindow() { resize(300, 200); }

    int movesStarted = 0;
    int pressesSeen = 0;
    // Handles drags over the top `kBand` rows of this widget, counting each window move it asks
    // for.
    TitleBandDrag drag{*this, TitleBandDrag::TopBand(kBand), [this] { ++movesStarted; }};

protected:
    // Counts presses and double-clicks that the drag lets through to the window.
    void mousePressEvent(QMouseEvent*) override { ++pressesSeen; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++pressesSeen; }
};

TEST(TitleBandDrag, OnlyAPressInTheBandFollowedByAMoveMovesTheWindow)
{
    testing::TestApplication();
    // Five pixels past the start-drag distance, so a move this far counts as a drag.
    const int far = QApplication::startDragDistance() + 5;
    const struct {
        const char* name;
        std::function<void(QWidget&)> mouse;
        int moves;
        int presses;  // that reach the window itself
    } cases[] = {
        {"drag in the band",
         [&](QWidget& w) {
             QTest::mousePress(&w, Qt::LeftButton, {}, {100, 20});
             QTest::mouseMove(&w, {100 + far, 20});
             // A further move after the drag has started must not ask for a second window move.
             QTest::mouseMove(&w, {100 + 2 * far, 20});  // the move is the window system's by now
             QTest::mouseRelease(&w, Qt::LeftButton, {}, {100 + 2 * far, 20});
         },
         1, 0},
        {"click in the band",
         [](QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, {100, 20}); }, 0, 0},
        {"double-click in the band",
         [](QWidget& w) {
             QTest::mouseClick(&w, Qt::LeftButton, {}, {100, 20});
             QTest::mouseDClick(&w, Qt::LeftButton, {}, {100, 20});
         },
         0, 0},
        {"a twitch in the band",
         [](QWidget& w) {
             QTest::mousePress(&w, Qt::LeftButton, {}, {100, 20});
             // A move of one pixel each way stays inside the start-drag distance.
             QTest::mouseMove(&w, {101, 21});
             QTest::mouseRelease(&w, Qt::LeftButton, {}, {101, 21});
         },
         0, 0},
        {"drag below the band",
         [&](QWidget& w) {
             // The band covers rows 0 to 39, so row 40 is the first row below it and the press
             // reaches the window.
             QTest::mousePress(&w, Qt::LeftButton, {}, {100, kBand});
             QTest::mouseMove(&w, {100 + far, kBand});
             QTest::mouseRelease(&w, Qt::LeftButton, {}, {100 + far, kBand});
         },
         0, 1},
        {"right drag in the band",
         [&](QWidget& w) {
             // The drag follows the left button only, so this press passes through to the window.
             QTest::mousePress(&w, Qt::RightButton, {}, {100, 20});
             QTest::mouseMove(&w, {100 + far, 20});
             QTest::mouseRelease(&w, Qt::RightButton, {}, {100 + far, 20});
         },
         0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BandWindow window;
        c.mouse(window);
        EXPECT_EQ(window.movesStarted, c.moves);
        EXPECT_EQ(window.pressesSeen, c.presses);
    }
}

}  // namespace
}  // namespace zorvane
