/*
 * Settles on Japanese or English from a stored setting or, when that names neither, from four
 * locale variables. The variables are first copied into a struct, so the decision depends on its
 * arguments alone; the overload taking the settings object gathers both inputs and passes them on.
 */
#include "interface_language.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "timer_settings.h"

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from a null pointer; unset and empty variables both become
    // "".
    return value == nullptr ? std::string() : std::string(value);
}

// "en_GB.UTF-8@euro" names English; "ja_JP" Japanese; anything else no language with texts.
std::optional<Language> language_of(std::string_view locale) {
    // Without a separator the npos count takes the whole text, so plain "ja" matches.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    if (code == "ja") return Language::Japanese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

}  // namespace

LocaleEnvironment locale_environment() {
    return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

Language desktop_language(const LocaleEnvironment& environment) {
    std::string_view locale = environment.lc_all;
    if (locale.empty()) locale = environment.lc_messages;
    if (locale.empty()) locale = environment.lang;
    // rfind at position 0 is a prefix test, which catches "C.UTF-8".
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0)
        return Language::Japanese;
    if (environment.language.empty()) return language_of(locale).value_or(Language::Japanese);
    // LANGUAGE, where set, replaces the locale's language: none of its entries with texts leaves
    // the source texts.
    std::string_view list = environment.language;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (const auto language = language_of(list.substr(0, colon))) return *language;
        // "fr:en_GB" leaves "en_GB", which returns English. The npos case needs its own branch:
        // npos + 1 wraps to 0 and would repeat the last entry forever.
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return Language::Japanese;
}

Language interface_language(const LocaleEnvironment& environment, const std::string& setting) {
    if (setting == "ja") return Language::Japanese;
    if (setting == "en") return Language::English;
    return desktop_language(environment);
}

Language interface_language(const IniFile& settings) {
    return interface_language(locale_environment(), stored_text(settings, setting::kLanguage));
}

bool is_language_setting(const std::string& value) {
    // Compares contents exactly, so "EN" is refused.
    for (const char* known : kLanguageSettings) {
        if (value == known) return true;
    }
    return false;
}

const char* language_code(Language language) { return language == Language::English ? "en" : "ja"; }
