/*
 * Draws a blank page by filling the whole widget with the page background. It is marked opaque, so
 * Qt does not erase beneath it first.
 */
#include "pages/EmptyPage.h"

#include "paint/Palette.h"

#include <QPainter>

namespace zorvane {

EmptyPage::EmptyPage(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void EmptyPage::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), palette::kPageBackground);
}

}  // namespace zorvane
