// A chart frame painted from a hand-made value, probed pixel by pixel.
#include "GuiTestApplication.h"
#include "PixelProbes.h"
#include "paint/PaintChart.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>


namespace zorvane {
namespace {

// Pixels are compared exactly, so these values must match the painter's colours bit for bit.
const QRgb kBackground = qRgb(241, 248, 252);
const QRgb kInk = qRgb(33, 33, 33);
const QRgb kRed = qRgb(240, 64, 30);
const QRgb kBlue = qRgb(25, 134, 199);
const QRgb kOrange = qRgb(250, 138, 18);
const QRgb kGreen = qRgb(92, 193, 24);
const QRgb kPurple = qRgb(163, 73, 164);

// The normal view's frame of a prepared 192 x 108 frame: columns 4 pixels wide, value 1 one pixel tall,
// X base line at y 263, Y base line at 555, straight threshold 40.
ChartFrame NormalFrame()
{
    ChartFrame frame;
    frame.info.xReceiverCount = 192;
    frame.info.yReceiverCount = 108;
    frame.info.straightThreshold = 40;
    frame.info.obliqueThreshold = 30;
    frame.info.firmwareVersionText = "0316";
    frame.info.modelText = "ZV-IR65T";
    // The boards add up to the receiver counts: 64 × 3 = 192 on X and 48 + 48 + 12 = 108 on Y.
    frame.info.xBoards = {64, 64, 64};
    frame.info.yBoards = {48, 48, 12};
    frame.info.xParamA = 12;
    frame.info.xParamB = 3;
    frame.info.xParamC = 7;
    // The layout gives the frame its 854 x 584 size, and the preparation then fills it from the
    // info. The idle frame further down skips the second step.
    LayoutChart(frame.geometry, 854, 584);
    PrepareChartGeometry(frame.geometry, frame.info);
    return frame;
}

using testing::CountOf;
using testing::TextPixels;

// The chart's own ink: lines and grid are drawn without smoothing, in exactly this colour.
bool HasChartInk(const QImage& image, const QRect& area) { return CountOf(image, area, kInk) > 0; }

QImage Paint(const ChartFrame& frame)
{
    testing::GuiTestApplication();
    QImage image(frame.geometry.width, frame.geometry.height, QImage::Format_RGB32);
    // Any pixel the chart leaves unpainted stays black and fails the background checks.
    image.fill(Qt::black);  // whatever was there before: the frame must cover it all
    QPainter painter(&image);
    PaintChart(painter, frame, ChartFonts::Make());
    return image;
}

// The colours of column i of the X side at its bottom and top pixel, and just above it.
struct Column {
    QRgb bottom, top, above;
};
Column XColumn(const QImage& image, int i, int height)
{
    // Column i spans x 4i to 4i+3, and this samples its rightmost pixel. A value h fills rows
    // 262-h to 261, so a value of 79 fills rows 183 to 261 and row 182 is "above".
    const int x = 4 * i + 3;
    return {image.pixel(x, 261), image.pixel(x, 262 - height), image.pixel(x, 261 - height)};
}


TEST(ChartPainting, ValueColumnsAreBlueFromTwiceTheThresholdAndAsTallAsTheirValue)
{
    ChartFrame frame = NormalFrame();
    // The middle direction uses the straight threshold of 40 doubled to 80, so 79 is red and 80 is
    // blue.
    frame.selection = {.direction = ScanDirection::Middle, .value = true};
    frame.data.xValue = std::vector<std::int32_t>(181, 0);
    frame.data.xValue[0] = 79;
    frame.data.xValue[1] = 80;
    frame.data.xValue[180] = 255;  // clear of the caption and the parameters above it
    // A single Y value of 10 fills rows 544 to 553 of the Y side's first column, as checked below.
    frame.data.yValue = {10};
    const QImage image = Paint(frame);

    const struct {
        int index, value;
        QRgb colour;
    } cases[] = {{0, 79, kRed}, {1, 80, kBlue}, {180, 255, kBlue}};
    for (const auto& c : cases) {
        const Column column = XColumn(image, c.index, c.value);
        EXPECT_EQ(column.bottom, c.colour) << c.value;
        EXPECT_EQ(column.top, c.colour) << c.value;
        EXPECT_NE(column.above, c.colour) << c.value << " is taller than its value";
    }
    // Column 2 has the value 0, so its bottom pixel keeps the background.
    EXPECT_EQ(XColumn(image, 2, 1).bottom, kBackground) << "a value of 0 has no column";
    EXPECT_EQ(image.pixel(3, 553), kRed) << "the Y side stands on its own base line";
    EXPECT_EQ(image.pixel(3, 544), kRed);
    EXPECT_EQ(image.pixel(3, 543), kBackground);
    EXPECT_EQ(image.pixel(400, 262), kInk) << "X base line";
    EXPECT_EQ(image.pixel(400, 554), kInk) << "Y base line";

    // Only the direction changes, which switches the doubled threshold to 2 × 30 = 60.
    frame.selection.direction = ScanDirection::Forward;  // the oblique threshold, 30: 60 is enough
    frame.data.xValue = {59, 60};
    const QImage oblique = Paint(frame);
    EXPECT_EQ(XColumn(oblique, 0, 59).bottom, kRed);
    EXPECT_EQ(XColumn(oblique, 1, 60).bottom, kBlue);
}

TEST(ChartPainting, SeriesAreDrawnWhenSwitchedOnInTheirOrderAndColours)
{
    ChartFrame frame = NormalFrame();
    // Column 0 gets the series heights 200, 150, 100 and 50. At 20 pixels all four reach, at 120
    // only the value and the standard reach, and at 170 only the value does.
    frame.data.xValue = {200};
    frame.data.xStandard = {150};
    frame.data.xPower = {100};
    frame.data.xFluctuation = {50};
    const struct {
        const char* name;
        ScanSelection selection;
        QRgb at20, at120, at170;  // the column's colour 20, 120 and 170 pixels above the base line
    } cases[] = {
        {"none", {}, kBackground, kBackground, kBackground},
        {"value", {.value = true}, kBlue, kBlue, kBlue},
        {"value and power", {.value = true, .power = true}, kGreen, kBlue, kBlue},
        {"all four", {.value = true, .fluctuation = true, .power = true, .standard = true}, kPurple, kOrange, kBlue},
        {"standard alone", {.standard = true}, kOrange, kOrange, kBackground},
    };
    for (const auto& c : cases) {
        frame.selection = c.selection;
        const QImage image = Paint(frame);
        EXPECT_EQ(image.pixel(3, 262 - 20), c.at20) << c.name;
        EXPECT_EQ(image.pixel(3, 262 - 120), c.at120) << c.name;
        EXPECT_EQ(image.pixel(3, 262 - 170), c.at170) << c.name;
    }
}

TEST(ChartPainting, ColumnNumbersStandUnderBothBaseLines)
{
    const struct {
        int receivers;
        bool numbered;
    } cases[] = {{192, true}, {9, false}};
    for (const auto& c : cases) {
        ChartFrame frame = NormalFrame();
        frame.info.xReceiverCount = c.receivers;
        // The Y count is 0, yet numbers are expected under the Y base line whenever the X side has
        // them.
        frame.info.yReceiverCount = 0;
        const QImage image = Paint(frame);
        // 10, 30, ... 190 at x = 4 (n - 1); "X--->" takes the first 40 pixels or so.
        for (const int n : {30, 110, 190}) {
            // For n = 110 this is x 436 to 449, rows 264 to 275; translated by 292 rows it lands
            // under the Y base line.
            const QRect under(4 * (n - 1), 264, 14, 12);
            EXPECT_EQ(TextPixels(image, under, kInk) > 5, c.numbered) << c.receivers << " receivers, number " << n;
            EXPECT_EQ(TextPixels(image, under.translated(0, 555 - 263), kInk) > 5, c.numbered) << "Y side, " << n;
        }
        // Number 10 ends near x 49 and number 30 starts at x 116, so x 56 to 105 must stay blank.
        EXPECT_EQ(TextPixels(image, QRect(56, 264, 50, 12), kInk), 0) << "no number between 10 and 30";
    }
}

TEST(ChartPainting, GridLinesAreDottedAndLabelledOncePrepared)
{
    ChartFrame frame = NormalFrame();
    const QImage prepared = Paint(frame);
    for (const int y : frame.geometry.gridY) {
        const int dots = CountOf(prepared, QRect(100, y, 300, 1), kInk);
        // Between 60 and 240 ink pixels out of 300 means a dotted line, neither missing nor solid.
        EXPECT_GT(dots, 60) << y;
        EXPECT_LT(dots, 240) << y << " is a dotted line, not a solid one";
        // The label sits in the rightmost 30 pixels, 16 rows above its line.
        EXPECT_TRUE(HasChartInk(prepared, QRect(854 - 30, y - 16, 28, 14))) << "label above " << y;
    }

    // Only laid out, never prepared, yet the grid line at y 57 is still drawn.
    ChartFrame idle;  // before any start: set-A lines, no labels, no caption
    LayoutChart(idle.geometry, 854, 584);
    const QImage unprepared = Paint(idle);
    EXPECT_GT(CountOf(unprepared, QRect(100, 57, 300, 1), kInk), 60);
    EXPECT_FALSE(HasChartInk(unprepared, QRect(854 - 30, 57 - 16, 28, 14)));
    EXPECT_EQ(CountOf(unprepared, QRect(5, 0, 300, 18), kOrange), 0) << "no caption";
}

TEST(ChartPainting, CaptionAndParametersInOrangeAndTheCursorColumnAndLabel)
{
    ChartFrame frame = NormalFrame();
    frame.selection = {.value = true};
    frame.data.xValue = std::vector<std::int32_t>(192, 100);
    frame.data.yValue = std::vector<std::int32_t>(108, 100);
    const QImage plain = Paint(frame);
    EXPECT_GT(TextPixels(plain, QRect(5, 0, 300, 20), kOrange), 150) << "caption";
    EXPECT_GT(TextPixels(plain, QRect(854 - 90, 15, 88, 20), kOrange), 30) << "X parameters";
    EXPECT_GT(TextPixels(plain, QRect(854 - 90, 263 + 30, 88, 20), kOrange), 30) << "Y parameters";

    const struct {
        ScanAxis axis;
        int labelY;
        int columnBottom;
    } cases[] = {{ScanAxis::X, 20, 261}, {ScanAxis::Y, 263 + 30, 553}};
    for (const auto& c : cases) {
        frame.cursorModeOn = true;
        // The cursor index 5 darkens column 4 at x 4·4+3 = 19, while column 5 at x 23 keeps its
        // blue.
        frame.cursor = {c.axis, 5};
        frame.cursorLabel = "S(Baord01-05)->R(Board01-05)";
        const QImage image = Paint(frame);
        EXPECT_EQ(image.pixel(4 * 4 + 3, c.columnBottom), kInk) << "the cursor column is dark";
        EXPECT_EQ(image.pixel(4 * 5 + 3, c.columnBottom), kBlue) << "its neighbour is not";
        EXPECT_GT(TextPixels(image, QRect(5, c.labelY, 250, 21), kRed), 150) << "label";
        // The plain image was painted before cursor mode was switched on, so the label area must
        // show no red there.
        EXPECT_EQ(TextPixels(plain, QRect(5, c.labelY, 250, 21), kRed), 0) << "no label without the cursor mode";
    }
}

}  // namespace
}  // namespace zorvane
