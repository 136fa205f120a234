/*
 * Chooses the interface language from a locale name and puts it in force. Only English loads a
 * translator, from the resource path below, parented to the application so that it lives as long
 * as the application does. Chinese is the untranslated source text, so choosing it installs
 * nothing.
 */
#include "app/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace zorvane {
namespace {

const QString kEnglishTranslation = QStringLiteral(":/translations/zorvane_en.qm");

}  // namespace

InterfaceLanguage LanguageForLocale(std::string_view localeName)
{
    // The codeset (".UTF-8") and modifier ("@euro") say nothing about the language.
    const std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
    // After the cut, "zh_CN.UTF-8" becomes "zh_CN" and "de_DE@euro" becomes "de_DE". An empty
    // name, as left by ".UTF-8", counts as no locale chosen, like C and POSIX.
    if (name.empty() || name == "C" || name == "POSIX")
        return InterfaceLanguage::Chinese;
    const std::string_view language = name.substr(0, name.find_first_of("_-"));
    // The language is the part before "_" or "-": "zh_TW" and "zh-Hans" give Chinese, "en_US"
    // gives English.
    return language == "zh" ? InterfaceLanguage::Chinese : InterfaceLanguage::English;
}

bool InstallInterfaceLanguage(QCoreApplication& application, InterfaceLanguage language)
{
    if (language == InterfaceLanguage::Chinese)
        return true;
    auto* translator = new QTranslator(&application);
    if (!translator->load(kEnglishTranslation)) {
        // A translator that failed to load is freed at once rather than left as a child of the
        // application.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

InterfaceLanguage LocaleLanguage() { return LanguageForLocale(QLocale::system().name().toStdString()); }

bool InstallLocaleLanguage(QCoreApplication& application)
{
    return InstallInterfaceLanguage(application, LocaleLanguage());
}

}  // namespace zorvane
