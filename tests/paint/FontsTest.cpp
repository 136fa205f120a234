// The typefaces of the windows and the pictures, resolved on this machine.
#include "GuiTestApplication.h"
#include "paint/Fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace zorvane {
namespace {

// Fonts need an application object.
class FontsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::GuiTestApplication(); }
};

// Digits and Latin letters must come from the CJK face too, not from a fallback face.
TEST_F(FontsTest, FontsResolveToTheInstalledCjkFacesForEveryCharacter)
{
    const struct {
        FontFace face;
        const char* family;
    } cases[] = {{FontFace::Kai, "AR PL UKai CN"}, {FontFace::Song, "AR PL UMing CN"}};
    for (const auto& [face, family] : cases) {
        SCOPED_TRACE(family);
        const QFont font = MakeFont(face, 20, 10, 700);
        EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(family));
        EXPECT_EQ(QFontInfo(font).pixelSize(), 20);

        QTextLayout layout(QStringLiteral("VID&PID 2点 Jump"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            EXPECT_EQ(run.rawFont().familyName(), QString::fromUtf8(family));
        }
    }
}

TEST_F(FontsTest, AWiderFontWidthWidensTheText)
{
    const QString text = QStringLiteral("设备信息");
    const qreal natural = QFontMetricsF(MakeFont(FontFace::Kai, 16)).horizontalAdvance(text);
    const qreal halfHeight = QFontMetricsF(MakeFont(FontFace::Kai, 16, 8)).horizontalAdvance(text);
    const qreal wider = QFontMetricsF(MakeFont(FontFace::Kai, 16, 9)).horizontalAdvance(text);
    EXPECT_NEAR(halfHeight, natural, 1.0);
    EXPECT_GT(wider, natural * 1.08);
}

}  // namespace
}  // namespace zorvane
