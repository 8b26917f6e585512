// The real program's language as a terminal runs it: the desktop's variables and config.ini
// choose it, and a damaged catalogue leaves the texts Japanese.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <optional>
#include <string>

#include "gui_test_support.h"
#include "in_child.h"
#include "scoped_env.h"
#include "ui_text.h"

namespace {

// The real program, as a terminal runs it: the desktop's variables and config.ini decide.
TEST(ProgramLanguage, UsageFollowsTheDesktopAndTheSetting) {
    const struct {
        const char* language;  // LANGUAGE
        const char* lang;      // LANG
        const char* setting;   // [ui] language; nullptr: no config.ini
        const char* first_line;
    } cases[] = {
        {"", "C", nullptr, "使い方 / Usage: wbtimer"},
        {"", "ja_JP.UTF-8", nullptr, "使い方 / Usage: wbtimer"},
        {"", "en_US.UTF-8", nullptr, "Usage: wbtimer"},
        {"en", "ja_JP.UTF-8", nullptr, "Usage: wbtimer"},
        {"en", "C", nullptr, "使い方 / Usage: wbtimer"},
        {"fr:en", "fr_FR.UTF-8", nullptr, "Usage: wbtimer"},
        {"", "de_DE.UTF-8", nullptr, "使い方 / Usage: wbtimer"},
        {"", "en_US.UTF-8", "ja", "使い方 / Usage: wbtimer"},
        {"", "ja_JP.UTF-8", "en", "Usage: wbtimer"},
        {"", "C", "en", "Usage: wbtimer"},
        {"", "en_US.UTF-8", "auto", "Usage: wbtimer"},
        {"", "en_US.UTF-8", "broken", "Usage: wbtimer"},
    };
    for (const auto& c : cases) {
        const std::string name = std::string("LANGUAGE=") + c.language + " LANG=" + c.lang +
                                 " language=" + (c.setting ? c.setting : "(no file)");
        WorkDir dir(c.setting
                        ? std::optional<std::string>(config_with({{"ui/language", c.setting}}))
                        : std::nullopt);
        std::string output;
        const int status = run(std::string("env -u LC_ALL -u LC_MESSAGES LANGUAGE='") + c.language +
                                   "' LANG='" + c.lang + "' '" PROGRAM_PATH "' --help 2>&1",
                               &output);
        EXPECT_EQ(status, 0) << name;
        EXPECT_EQ(output.rfind(c.first_line, 0), 0u) << name << ":\n" << output;
        // Reading the language never writes the file.
        if (c.setting == nullptr) {
            EXPECT_FALSE(std::filesystem::exists("config.ini")) << name;
        }
    }
}

// An installed program whose English catalogue was cut short (an interrupted install or copy, a
// full disk): the texts stay Japanese, which is said once, and every command works.
TEST(ProgramLanguage, ADamagedCatalogueLeavesTheTextsJapanese) {
    namespace fs = std::filesystem;
    const TestDir tree;
    fs::create_directories(tree.file("lib/wbtimer"));
    fs::copy_file(PROGRAM_PATH, tree.file("lib/wbtimer/wbtimer"));
    const std::string catalogues = tree.file("share/locale/en/LC_MESSAGES");
    fs::create_directories(catalogues);
    const std::string whole =
        read_file(fs::path(PROGRAM_PATH).parent_path().parent_path().parent_path().string() +
                  "/share/locale/en/LC_MESSAGES/wbtimer.mo");
    ASSERT_GT(whole.size(), 10000u);
    for (std::size_t cut = 500; cut < whole.size(); cut += 1500) {
        write_file(catalogues + "/wbtimer.mo", whole.substr(0, cut));
        ChildProcess help(
            {tree.file("lib/wbtimer/wbtimer"), "--help"},
            {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}, {"LC_ALL", ""}}, "", "", -1});
        EXPECT_EQ(help.exit_code(), 0) << cut;
        EXPECT_EQ(help.output().rfind("使い方 / Usage: wbtimer", 0), 0u) << cut << help.output();
        const std::string said = help.errors();
        EXPECT_NE(said.find("damaged"), std::string::npos) << cut << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << cut << ": " << said;
    }
    // The whole catalogue is read as ever.
    write_file(catalogues + "/wbtimer.mo", whole);
    ChildProcess help({tree.file("lib/wbtimer/wbtimer"), "--help"},
                      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}, {"LC_ALL", ""}}, "", "", -1});
    EXPECT_EQ(help.exit_code(), 0);
    EXPECT_EQ(help.output().rfind("Usage: wbtimer", 0), 0u) << help.output();
    EXPECT_EQ(help.errors(), "");
}

// The toolkit's own texts (the file dialog, a message box's buttons) follow the desktop's locale,
// numbers are written as ever. The desktop's Japanese locale is made for the test, where the
// machine may have none.
TEST(ToolkitLanguage, FollowsTheDesktopsLocale) {
    const TestDir locales;
    ASSERT_EQ(run("localedef -i ja_JP -f UTF-8 '" + locales.file("ja_JP.UTF-8") + "' 2>&1"), 0);
    EXPECT_TRUE(passes_in_child([&] {
        const ScopedEnv path("LOCPATH", locales.path().c_str());
        const ScopedEnv lang("LANG", "ja_JP.UTF-8");
        const ScopedEnv all("LC_ALL", nullptr);
        const ScopedEnv messages("LC_MESSAGES", nullptr);
        const ScopedEnv language("LANGUAGE", nullptr);
        EXPECT_STREQ(g_dgettext("gtk30", "_Cancel"), "_Cancel") << "the toolkit kept in C";
        follow_the_desktops_messages();
        EXPECT_STREQ(g_dgettext("gtk30", "_Cancel"), "キャンセル(_C)");
        EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    }));
}

}  // namespace
