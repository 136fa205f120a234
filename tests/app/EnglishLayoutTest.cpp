// The English interface in every page and state of the screenshot tour: no text leaves the room it was
// given, no text widget is narrower than its text, and no text lies over another text or a control.

#include "TestApplication.h"

#include "app/InterfaceLanguage.h"
#include "demo/ScreenshotTour.h"
#include "demo/SimulatedPlatform.h"
#include "pages/CCalibrationDlg.h"
#include "pages/CDeviceSetUpDlg.h"
#include "pages/CDrawSetupDlg.h"
#include "pages/CHomeDlg.h"
#include "pages/CSaveCaldataDlg.h"
#include "pages/CUpdateFirmDlg.h"
#include "pages/ColumnSelectDlg.h"
#include "paint/CellText.h"
#include "widgets/Artwork.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace zorvane::testing {
namespace {

// A text as it lies in the shown window: its box, and the room it was drawn into (null for a widget's).
struct PlacedText {
    QString text;
    QRectF room;
    QRectF box;
};

std::string Name(const QString& text) { return "\"" + text.toStdString() + "\""; }

bool Overlap(const QRectF& a, const QRectF& b)
{
    // Boxes that only touch share no pixel.
    return a.adjusted(0.5, 0.5, -0.5, -0.5).intersects(b.adjusted(0.5, 0.5, -0.5, -0.5));
}

// What the pages draw themselves, in the window's coordinates: each visible page paints its picture once
// more with an observer installed.
template <typename Page>
void CollectDrawnTexts(QWidget& shown, QWidget& widget, std::vector<PlacedText>& texts)
{
    const auto* page = dynamic_cast<const Page*>(&widget);
    if (page == nullptr)
        return;
    const QPointF offset = widget.mapTo(&shown, QPoint(0, 0));
    // The chart workers draw their own pictures meanwhile, on their threads: only this page's count.
    SetTextObserver([&, painter = std::this_thread::get_id()](const DrawnText& drawn) {
        if (std::this_thread::get_id() == painter)
            texts.push_back({drawn.text, drawn.room.translated(offset), drawn.box.translated(offset)});
    });
    (void)page->RenderPicture();
    SetTextObserver({});
}

std::vector<QWidget*> ShownWidgets(QWidget& shown)
{
    std::vector<QWidget*> widgets{&shown};
    // A dialog is a window of its own, which may lie over the page by design.
    for (QWidget* child : shown.findChildren<QWidget*>())
        if (child->window() == shown.window() && child->isVisibleTo(&shown))
            widgets.push_back(child);
    return widgets;
}

std::vector<PlacedText> DrawnTexts(QWidget& shown)
{
    std::vector<PlacedText> texts;
    for (QWidget* widget : ShownWidgets(shown)) {
        CollectDrawnTexts<CHomeDlg>(shown, *widget, texts);
        CollectDrawnTexts<CCalibrationDlg>(shown, *widget, texts);
        CollectDrawnTexts<CDeviceSetUpDlg>(shown, *widget, texts);
        CollectDrawnTexts<CUpdateFirmDlg>(shown, *widget, texts);
        CollectDrawnTexts<ColumnSelectDlg>(shown, *widget, texts);
        CollectDrawnTexts<CDrawSetupDlg>(shown, *widget, texts);
        CollectDrawnTexts<CSaveCaldataDlg>(shown, *widget, texts);
    }
    return texts;
}

// Every fault of the texts in `shown`: drawn texts (`drawn`, in its coordinates) outside their rooms,
// labels and buttons narrower than their texts, and texts over texts or controls.
std::vector<std::string> TextFaults(QWidget& shown, const std::vector<PlacedText>& drawn)
{
    std::vector<std::string> faults;
    std::vector<PlacedText> texts = drawn;
    std::vector<QRectF> controls;  // buttons without a text of their own: their pictures carry it
    for (const PlacedText& text : drawn)
        if (!text.room.contains(text.box.adjusted(0.5, 0.5, -0.5, -0.5)))
            faults.push_back(Name(text.text) + " leaves its room");
    for (QWidget* widget : ShownWidgets(shown)) {
        if (widget == &shown)
            continue;
        const QRectF place(widget->mapTo(&shown, QPoint(0, 0)), widget->size());
        if (auto* label = dynamic_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
            const QFontMetrics metrics(label->font());
            const int needed = metrics.horizontalAdvance(label->text()) + 2 * label->margin();
            if (!label->wordWrap() && needed > label->contentsRect().width())
                faults.push_back(Name(label->text()) + " needs " + std::to_string(needed) + " px, its label has " +
                                 std::to_string(label->contentsRect().width()));
            const QRect box = label->style()->itemTextRect(metrics, label->contentsRect(), label->alignment(), true,
                                                           label->text());
            texts.push_back({label->text(), {}, QRectF(box).translated(place.topLeft())});
        } else if (auto* button = dynamic_cast<QAbstractButton*>(widget)) {
            if (button->text().isEmpty()) {
                controls.push_back(place);
                continue;
            }
            if (button->sizeHint().width() > button->width())
                faults.push_back(Name(button->text()) + " needs " + std::to_string(button->sizeHint().width()) +
                                 " px, its button has " + std::to_string(button->width()));
            texts.push_back({button->text(), {}, place});
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (Overlap(texts[i].box, texts[j].box))
                faults.push_back(Name(texts[i].text) + " overlaps " + Name(texts[j].text));
        for (const QRectF& control : controls)
            if (Overlap(texts[i].box, control))
                faults.push_back(Name(texts[i].text) + " lies over a control");
    }
    return faults;
}

class EnglishInterface : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallInterfaceLanguage(TestApplication(), InterfaceLanguage::English));
    }
};

TEST_F(EnglishInterface, EveryShotOfTheTourKeepsItsTextsInPlace)
{
    // The artwork is drawn before the observers look, so its captions do not mix with a page's texts.
    for (const int id : Artwork::ResourceIds())
        (void)Artwork::Bitmap(id, 1.0);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto frame = std::make_shared<SimulatedHidBackend>();
    int shots = 0;
    std::vector<std::string> faults;
    WriteScreenshotTour(folder.path(), SimulatedPlatform(frame), *frame, [&](const QString& name, QWidget& shown) {
        ++shots;
        for (const std::string& fault : TextFaults(shown, DrawnTexts(shown)))
            faults.push_back(name.toStdString() + ": " + fault);
    });
    EXPECT_GT(shots, 0);
    EXPECT_THAT(faults, ::testing::IsEmpty());
}

TEST_F(EnglishInterface, EveryCaptionOfTheArtworkIsTranslatedAndFitsItsFace)
{
    std::vector<PlacedText> captions;
    SetTextObserver([&](const DrawnText& drawn) { captions.push_back({drawn.text, drawn.room, drawn.box}); });
    // A ratio no window uses, so every picture is drawn now rather than taken from the cache.
    for (const int id : Artwork::ResourceIds())
        (void)Artwork::Bitmap(id, 1.75);
    SetTextObserver({});
    ASSERT_FALSE(captions.empty());
    for (const PlacedText& caption : captions) {
        EXPECT_FALSE(caption.text.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
            << Name(caption.text) << " has no English translation in its context";
        EXPECT_TRUE(caption.room.contains(caption.box)) << Name(caption.text) << " leaves its face";
    }
}

// The checks themselves, on made-up windows whose faults are known.
class WithApplication : public ::testing::Test {
protected:
    void SetUp() override { (void)TestApplication(); }  // widgets and fonts need the application object
};
using TextFaultChecks = WithApplication;
using CellTextRoom = WithApplication;

TEST_F(TextFaultChecks, NameEachKindOfFault)
{
    QWidget window;
    window.resize(400, 200);
    QLabel narrow(QStringLiteral("A label far too long for its box"), &window);
    narrow.setGeometry(10, 10, 60, 20);
    QLabel fitting(QStringLiteral("Fits"), &window);
    fitting.setGeometry(10, 100, 200, 20);
    QPushButton cramped(QStringLiteral("A caption wider than its button"), &window);
    cramped.setGeometry(250, 10, 50, 25);
    QPushButton picture(&window);  // its caption is in its picture
    picture.setGeometry(250, 60, 40, 25);
    const std::vector<PlacedText> drawn{
        {QStringLiteral("Spills"), QRectF(300, 150, 40, 20), QRectF(300, 150, 60, 20)},
        {QStringLiteral("Under the label"), QRectF(0, 0, 400, 200), QRectF(12, 102, 50, 16)},
        {QStringLiteral("On the picture"), QRectF(0, 0, 400, 200), QRectF(200, 65, 60, 16)},
    };
    const std::vector<std::string> faults = TextFaults(window, drawn);
    EXPECT_THAT(faults, ::testing::UnorderedElementsAre(
                            "\"A label far too long for its box\" needs " +
                                std::to_string(QFontMetrics(narrow.font()).horizontalAdvance(narrow.text())) +
                                " px, its label has 60",
                            "\"A caption wider than its button\" needs " +
                                std::to_string(cramped.sizeHint().width()) + " px, its button has 50",
                            "\"Spills\" leaves its room", "\"Under the label\" overlaps \"Fits\"",
                            "\"On the picture\" lies over a control"));
}

TEST_F(TextFaultChecks, FindNoneWhereEveryTextHasItsPlace)
{
    QWidget window;
    window.resize(400, 200);
    QLabel label(QStringLiteral("Fits"), &window);
    label.setGeometry(10, 100, 200, 20);
    const std::vector<PlacedText> drawn{{QStringLiteral("Drawn"), QRectF(10, 10, 100, 20), QRectF(10, 10, 60, 20)}};
    EXPECT_THAT(TextFaults(window, drawn), ::testing::IsEmpty());
}

TEST_F(CellTextRoom, ShrinksTheFontUntilTheTextFitsAndReportsWhereItLies)
{
    QImage picture(300, 100, QImage::Format_RGB32);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(20);
    painter.setFont(font);
    std::vector<DrawnText> reported;
    SetTextObserver([&](const DrawnText& drawn) { reported.push_back(drawn); });
    const struct {
        QString text;
        QRect room;
        bool fits;
    } cases[] = {
        {QStringLiteral("Rotation:"), QRect(10, 10, 200, 22), true},  // room enough at its own size
        {QStringLiteral("Rotation:"), QRect(10, 40, 50, 22), true},   // a smaller size fits
        {QStringLiteral("A text no size of the font can fit"), QRect(10, 70, 20, 22), false},
    };
    for (const auto& c : cases)
        DrawCellText(painter, c.room, c.text);
    SetTextObserver({});
    ASSERT_EQ(reported.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(reported[i].room, QRectF(cases[i].room));
        EXPECT_EQ(reported[i].box.topLeft(), QPointF(cases[i].room.topLeft()));
        EXPECT_EQ(cases[i].room.width() >= reported[i].box.width(), cases[i].fits) << i;
    }
    EXPECT_EQ(painter.font().pixelSize(), 20);  // the painter's font is left as it was
}

}  // namespace
}  // namespace zorvane::testing
