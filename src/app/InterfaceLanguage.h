#pragma once

#include <string_view>

class QCoreApplication;

namespace zorvane {

// The interface is written in Chinese; an English translation is built in.
enum class InterfaceLanguage { Chinese, English };

// The language for a locale name as the C library or Qt spell it ("zh_CN.UTF-8", "en_US", "C", "POSIX",
// "de_DE@euro"): Chinese for every Chinese locale and for the C/POSIX locale (no locale chosen, as in the
// test suite), English for every other language.
InterfaceLanguage LanguageForLocale(std::string_view localeName);

// Puts `language` in force for every text the application translates from now on: English installs the
// built-in translation (owned by the application), Chinese installs nothing. Called once, right after the
// application object is made and before the first window or picture; false when the translation is missing.
bool InstallInterfaceLanguage(QCoreApplication& application, InterfaceLanguage language);

// The language of the system's locale (LC_ALL, else LC_MESSAGES, else LANG, as Qt reads them).
InterfaceLanguage LocaleLanguage();

// The locale's language, installed: how every program of the tool chooses its language.
bool InstallLocaleLanguage(QCoreApplication& application);

}  // namespace zorvane
