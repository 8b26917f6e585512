// Which language the interface speaks: the desktop's variables in gettext's order, and
// config.ini's [ui] language over them.
#include "interface_language.h"

#include <gtest/gtest.h>

#include "parsed_ini.h"
#include "scoped_env.h"

namespace {

constexpr Language ja = Language::Japanese;
constexpr Language en = Language::English;

TEST(InterfaceLanguage, DesktopVariablesAndTheSettingDecide) {
    struct Case {
        LocaleEnvironment environment;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        Language automatic;             // [ui] language = auto (or a value repair missed)
    } cases[] = {
        {{"", "", "", ""}, ja},  // no locale at all: C
        {{"", "", "", "C"}, ja},
        {{"", "", "", "POSIX"}, ja},
        {{"", "", "", "C.UTF-8"}, ja},
        {{"", "", "", "ja_JP.UTF-8"}, ja},
        {{"", "", "", "en_US.UTF-8"}, en},
        {{"", "", "", "en_GB"}, en},
        {{"", "", "", "en"}, en},
        {{"", "", "", "de_DE.UTF-8"}, ja},  // no texts of its own: the source texts
        {{"", "", "", "enx_XX"}, ja},
        // LC_ALL over LC_MESSAGES over LANG.
        {{"", "ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, ja},
        {{"", "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8"}, en},
        {{"", "", "en_US.UTF-8", "ja_JP.UTF-8"}, en},
        {{"", "", "ja_JP.UTF-8", "en_US.UTF-8"}, ja},
        {{"", "C", "", "en_US.UTF-8"}, ja},
        // LANGUAGE over the locale, except in the C locale, where gettext ignores it.
        {{"en", "", "", "ja_JP.UTF-8"}, en},
        {{"ja", "", "", "en_US.UTF-8"}, ja},
        {{"en", "", "", "C"}, ja},
        {{"en", "", "", ""}, ja},
        {{"en", "C.UTF-8", "", "en_US.UTF-8"}, ja},
        // The first entry with texts decides; entries without any are passed over.
        {{"fr:de:en_GB:ja", "", "", "ja_JP.UTF-8"}, en},
        {{"fr:ja:en", "", "", "en_US.UTF-8"}, ja},
        {{"fr", "", "", "en_US.UTF-8"}, ja},  // none with texts: the source texts
        {{":en", "", "", "de_DE.UTF-8"}, en},
    };
    for (const auto& c : cases) {
        const auto& e = c.environment;
        const std::string name = "LANGUAGE=" + e.language + " LC_ALL=" + e.lc_all +
                                 " LC_MESSAGES=" + e.lc_messages + " LANG=" + e.lang;
        EXPECT_EQ(desktop_language(e), c.automatic) << name;
        EXPECT_EQ(interface_language(e, "auto"), c.automatic) << name;
        EXPECT_EQ(interface_language(e, "ja"), ja) << name;
        EXPECT_EQ(interface_language(e, "en"), en) << name;
        // A value that slipped past repair (a file read without it) counts as auto.
        EXPECT_EQ(interface_language(e, "fr"), c.automatic) << name;
        EXPECT_EQ(interface_language(e, ""), c.automatic) << name;
    }
}

TEST(InterfaceLanguage, ReadsThisProcessesVariablesAndTheFile) {
    const ScopedEnv language("LANGUAGE", nullptr);
    const ScopedEnv all("LC_ALL", nullptr);
    const ScopedEnv messages("LC_MESSAGES", "en_US.UTF-8");
    const ScopedEnv lang("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(interface_language(parsed("[ui]\nlanguage = auto\n")), en);
    EXPECT_EQ(interface_language(parsed("[ui]\nlanguage = ja\n")), ja);
    EXPECT_EQ(interface_language(parsed("[timer]\nsound = 1\n")), en);
}

}  // namespace
