// Which language the interface speaks: Japanese (the source texts) or English. The desktop's
// choice, read as gettext reads it, unless config.ini's [ui] language names one.
#pragma once

#include <string>

#include "ini_file.h"

enum class Language { Japanese, English };

// The variables gettext consults, as they are set (empty when unset).
struct LocaleEnvironment {
    std::string language;  // LANGUAGE: a list such as "fr:en_GB:ja"
    std::string lc_all;
    std::string lc_messages;
    std::string lang;
};

// This process's variables.
LocaleEnvironment locale_environment();

// gettext's order: the locale is LC_ALL, else LC_MESSAGES, else LANG; in the C locale (or none)
// the texts stay untranslated and LANGUAGE is not looked at. Otherwise LANGUAGE, where set,
// decides by its first entry that has texts, and the locale's language where it is not. A
// language without texts of its own gets the source texts, Japanese.
Language desktop_language(const LocaleEnvironment& environment);

// The [ui] language value: "ja" or "en" decide; "auto" (and anything repair did not catch) leaves
// it to the desktop.
Language interface_language(const LocaleEnvironment& environment, const std::string& setting);
Language interface_language(const IniFile& settings);

// The [ui] language values the settings window offers, in its order.
inline constexpr const char* kLanguageSettings[] = {"auto", "ja", "en"};
bool is_language_setting(const std::string& value);

// The catalogue's name for the language: "ja", "en".
const char* language_code(Language language);
