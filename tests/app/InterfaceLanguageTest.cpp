/*
 * Checks how the interface language is chosen from a locale string and what installing a language
 * does to Qt's translation lookups, for the pages' texts and for texts marked by the layers
 * without Qt.
 */
#include "TestApplication.h"

#include "app/InterfaceLanguage.h"
#include "protocol/ImageRefusal.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>

namespace zorvane::testing {
namespace {

TEST(InterfaceLanguage, IsChineseForChineseAndTheCLocaleAndEnglishForEveryOtherLanguage)
{
    const struct {
        const char* locale;
        InterfaceLanguage language;
    } cases[] = {
        {"zh_CN.UTF-8", InterfaceLanguage::Chinese},
        {"zh_TW", InterfaceLanguage::Chinese},
        {"zh_HK.Big5HKSCS", InterfaceLanguage::Chinese},
        {"zh", InterfaceLanguage::Chinese},
        {"C", InterfaceLanguage::Chinese},
        {"C.UTF-8", InterfaceLanguage::Chinese},
        {"POSIX", InterfaceLanguage::Chinese},
        {"", InterfaceLanguage::Chinese},  // no locale set at all
        {"en_US.UTF-8", InterfaceLanguage::English},
        {"en_GB", InterfaceLanguage::English},
        {"de_DE@euro", InterfaceLanguage::English},
        {"ja_JP.eucJP", InterfaceLanguage::English},
        {"fr", InterfaceLanguage::English},
        {"zu_ZA", InterfaceLanguage::English},  // begins with a z, is not Chinese
        {"Chinese", InterfaceLanguage::English},
    };
    // Each case names its locale in quotes, so a failing empty locale still shows in the message.
    for (const auto& c : cases)
        EXPECT_EQ(LanguageForLocale(c.locale), c.language) << '"' << c.locale << '"';
}

TEST(InterfaceLanguage, ChineseLeavesTheSourceTextsAndEnglishTranslatesThem)
{
    // Looks the text up anew on each call, so every reading shows the language installed just
    // before it.
    const auto shown = [] { return QCoreApplication::translate("ArtworkDialogButton", "确定"); };
    // Chinese leaves the source text as it is; installing English afterwards must replace it, so
    // the same application can switch from one language to the other.
    ASSERT_TRUE(InstallInterfaceLanguage(TestApplication(), InterfaceLanguage::Chinese));
    EXPECT_EQ(shown(), QStringLiteral("确定"));
    ASSERT_TRUE(InstallInterfaceLanguage(TestApplication(), InterfaceLanguage::English));
    EXPECT_EQ(shown(), QStringLiteral("OK"));
}

// The layers without Qt only mark their texts; the page translates them in the marks' context.
TEST(InterfaceLanguage, EveryImageRefusalHasItsEnglishText)
{
    ASSERT_TRUE(InstallInterfaceLanguage(TestApplication(), InterfaceLanguage::English));
    const struct {
        LinkStatus status;
        const char* english;
    } cases[] = {
        {link_status::kImageUnreadable, "Opening the firmware file failed"},
        {link_status::kImageInvalid, "Firmware file format error"},
        {link_status::kImageRejected, "The firmware does not match the device"},
    };
    // ImageRefusalText gives the marked source text for a status; translated in
    // kImageRefusalContext it must give the exact English line.
    for (const auto& c : cases)
        EXPECT_EQ(QCoreApplication::translate(kImageRefusalContext, std::string(ImageRefusalText(c.status)).c_str()),
                  QString::fromUtf8(c.english));
}

}  // namespace
}  // namespace zorvane::testing
