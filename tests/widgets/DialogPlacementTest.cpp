/*
 * Checks where dialogs open while a `DialogPlacement` object exists: a dialog is centred on the
 * top-level window it belongs to, even when its parent is a widget inside that window, and a
 * full-screen dialog keeps its position.
 */
#include "TestApplication.h"
#include "widgets/DialogPlacement.h"

#include <QDialog>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace zorvane {
namespace {

TEST(DialogPlacement, ADialogOpensCentredOnItsWindowAndAFullScreenOneIsLeftAlone)
{
    testing::TestApplication();
    const DialogPlacement placement;
    QWidget owner;
    owner.setGeometry(200, 150, 1006, 713);
    owner.show();

    QDialog dialog(&owner, Qt::Dialog | Qt::FramelessWindowHint);
    dialog.setFixedSize(380, 189);
    dialog.show();
    // Centred on the owner: (1006 - 380) / 2 = 313 across and (713 - 189) / 2 = 262 down.
    EXPECT_EQ(dialog.geometry(), QRect(200 + 313, 150 + 262, 380, 189));

    // Child of a child: the window it belongs to counts.
    QWidget page(&owner);
    page.setGeometry(2, 127, 1002, 584);
    QDialog prompt(&page, Qt::Dialog | Qt::FramelessWindowHint);
    prompt.setFixedSize(372, 170);
    prompt.show();
    // Centred on the owner window, not on the page: (1006 - 372) / 2 = 317, and (713 - 170) / 2 =
    // 271.5 rounds down to 271.
    EXPECT_EQ(prompt.geometry(), QRect(200 + 317, 150 + 271, 372, 170));

    QDialog screen(&owner, Qt::Dialog | Qt::FramelessWindowHint);
    screen.setGeometry(0, 0, 640, 480);
    screen.setWindowState(Qt::WindowFullScreen);
    screen.show();
    // The full-screen dialog stays at the origin.
    EXPECT_EQ(screen.pos(), QPoint(0, 0));
}

}  // namespace
}  // namespace zorvane
