#include "settings_form.h"

#include <gtest/gtest.h>

#include "test_dir.h"

namespace {

SettingsForm valid_form() {
    SettingsForm form;
    form.preset_minutes[0] = "25";
    form.preset_minutes[1] = "5";
    form.preset_minutes[2] = "15";
    form.log_size = "200";
    form.end_message = "おわり";
    form.long_break_every = "4";
    return form;
}

TEST(Validation, Cases) {
    struct Case {
        const char* name;
        void (*edit)(SettingsForm&);
        const char* lines;
    } cases[] = {
        {"valid", [](SettingsForm&) {}, ""},
        {"empty work time and max 0",
         [](SettingsForm& f) {
             f.preset_minutes[0] = "";
             f.log_size = "0";
         },
         "作業時間は数字を入力してください\nログの最大保存数は1～200の数字を入力してください\n"},
        {"99", [](SettingsForm& f) { f.preset_minutes[0] = "99"; },
         "作業時間は1～60の数字を入力してください\n"},
        {"60", [](SettingsForm& f) { f.preset_minutes[0] = "60"; }, ""},
        {"1", [](SettingsForm& f) { f.preset_minutes[0] = "1"; }, ""},
        {"00 is a range error", [](SettingsForm& f) { f.preset_minutes[1] = "00"; },
         "短い休憩は1～60の数字を入力してください\n"},
        {"letters", [](SettingsForm& f) { f.preset_minutes[2] = "a"; },
         "長い休憩は数字を入力してください\n"},
        {"sign", [](SettingsForm& f) { f.preset_minutes[2] = "-1"; },
         "長い休憩は数字を入力してください\n"},
        {"250", [](SettingsForm& f) { f.log_size = "250"; },
         "ログの最大保存数は1～200の数字を入力してください\n"},
        {"200", [](SettingsForm& f) { f.log_size = "200"; }, ""},
        {"log max letters", [](SettingsForm& f) { f.log_size = "x1"; },
         "ログの最大保存数は数字を入力してください\n"},
        {"full-width 25", [](SettingsForm& f) { f.preset_minutes[0] = "\uFF12\uFF15"; }, ""},
        {"mixed scripts 15", [](SettingsForm& f) { f.preset_minutes[0] = "\uFF115"; }, ""},
        {"stored 120", [](SettingsForm& f) { f.preset_minutes[0] = "120"; },
         "作業時間は1～60の数字を入力してください\n"},
        {"30 digits",
         [](SettingsForm& f) { f.preset_minutes[1] = "123456789012345678901234567890"; },
         "短い休憩は1～60の数字を入力してください\n"},
        {"51 code points",
         [](SettingsForm& f) {
             f.end_message.clear();
             for (int i = 0; i < 51; ++i) f.end_message += "あ";
         },
         "終了メッセージは50文字以内で入力してください\n"},
        {"50 kana",
         [](SettingsForm& f) {
             f.end_message.clear();
             for (int i = 0; i < 50; ++i) f.end_message += "あ";
         },
         ""},
        // The long break's count: 0 (never) to 99.
        {"count 0", [](SettingsForm& f) { f.long_break_every = "0"; }, ""},
        {"count 00", [](SettingsForm& f) { f.long_break_every = "00"; }, ""},
        {"count 99", [](SettingsForm& f) { f.long_break_every = "99"; }, ""},
        {"full-width count", [](SettingsForm& f) { f.long_break_every = "\uFF14"; }, ""},
        {"count 100", [](SettingsForm& f) { f.long_break_every = "100"; },
         "長い休憩までの回数は0～99の数字を入力してください\n"},
        {"count empty", [](SettingsForm& f) { f.long_break_every = ""; },
         "長い休憩までの回数は数字を入力してください\n"},
        {"count with a sign", [](SettingsForm& f) { f.long_break_every = "-1"; },
         "長い休憩までの回数は数字を入力してください\n"},
        {"every field",
         [](SettingsForm& f) {
             f.preset_minutes[0] = "x";
             f.preset_minutes[1] = "61";
             f.preset_minutes[2] = "";
             f.log_size = "201";
             f.long_break_every = "x";
             f.end_message = std::string(51, 'a');
         },
         "作業時間は数字を入力してください\n短い休憩は1～60の数字を入力してください\n"
         "長い休憩は数字を入力してください\nログの最大保存数は1～200の数字を入力してください\n"
         "長い休憩までの回数は数字を入力してください\n"
         "終了メッセージは50文字以内で入力してください\n"},
    };
    for (const auto& c : cases) {
        SettingsForm form = valid_form();
        c.edit(form);
        EXPECT_EQ(validate_form(form), c.lines) << c.name;
    }
}

TEST(SettingsForm, ReadsAndStoresEveryValue) {
    IniFile ini;
    ini.parse(
        "[button]\nbtn1_time = \uFF12\uFF15\nbtn2_time = 5\nbtn3_time = 15\n"
        "[timer]\nend_type = 2\nsound = 3\nshort_alt = yes\nshort_ctrl = 0\nshort_shift = off\n"
        "short_windows = On\nend_message = m%\n[timer_log]\nmax = 7\ncurrent = 1\n"
        "[cycle]\nlong_break_every = \uFF13\nauto_start_breaks = yes\nauto_start_work = no\n"
        "pause_on_lock = 1\nnotify = off\n");
    SettingsForm form = read_form(ini);
    EXPECT_EQ(form.preset_minutes[0], "\uFF12\uFF15");
    EXPECT_EQ(form.end_action, EndAction::ShowMessage);
    EXPECT_EQ(form.sound, 3);
    EXPECT_EQ(form.modifiers, hotkey::kAlt | hotkey::kWin);
    EXPECT_EQ(form.log_size, "7");
    EXPECT_EQ(form.long_break_every, "\uFF13");
    EXPECT_TRUE(form.auto_start_breaks);
    EXPECT_FALSE(form.auto_start_work);
    EXPECT_TRUE(form.pause_on_lock);
    EXPECT_FALSE(form.notify);

    form.modifiers = hotkey::kShift | hotkey::kWin;
    form.long_break_every = "0";
    form.auto_start_breaks = false;
    form.auto_start_work = true;
    form.notify = true;
    form.end_action = EndAction::PlaySound;
    form.sound = 2;
    EXPECT_TRUE(store_form(ini, form));
    EXPECT_EQ(ini.get("timer", "short_alt"), "False");
    EXPECT_EQ(ini.get("timer", "short_shift"), "True");
    EXPECT_EQ(ini.get("timer", "short_windows"), "True");
    EXPECT_EQ(ini.get("timer", "end_type"), "1");
    EXPECT_EQ(ini.get("timer", "sound"), "2");
    EXPECT_EQ(ini.get("button", "btn1_time"), "\uFF12\uFF15");
    EXPECT_EQ(ini.get("timer", "end_message"), "m%");
    EXPECT_EQ(ini.get("cycle", "long_break_every"), "0");
    EXPECT_EQ(ini.get("cycle", "auto_start_breaks"), "False");
    EXPECT_EQ(ini.get("cycle", "auto_start_work"), "True");
    EXPECT_EQ(ini.get("cycle", "pause_on_lock"), "True");
    EXPECT_EQ(ini.get("cycle", "notify"), "True");
}

// Flags outside the flag rule (hand edits not yet repaired) read as their defaults.
TEST(SettingsForm, CycleFlagsOutsideTheRuleReadAsTheirDefaults) {
    IniFile ini;
    ini.parse(
        "[cycle]\nlong_break_every = x\nauto_start_breaks = maybe\nauto_start_work = 2\n"
        "pause_on_lock = \nnotify = nope\n");
    const SettingsForm form = read_form(ini);
    EXPECT_EQ(form.long_break_every, "x") << "shown as stored, for the user to correct";
    EXPECT_FALSE(form.auto_start_breaks);
    EXPECT_FALSE(form.auto_start_work);
    EXPECT_FALSE(form.pause_on_lock);
    EXPECT_TRUE(form.notify);
    EXPECT_EQ(cycle_settings(ini).long_break_every, 4);
}

TEST(SettingsForm, OutOfRangeChoicesSelectTheFirst) {
    for (const char* stored : {"0", "4", "x", "", "\uFF13"}) {
        IniFile ini;
        ini.parse(std::string("[timer]\nend_type = ") + stored + "\nsound = " + stored + "\n");
        const SettingsForm form = read_form(ini);
        const int expected_sound = std::string(stored) == "\uFF13" ? 3 : 1;
        EXPECT_EQ(form.sound, expected_sound) << stored;
        EXPECT_EQ(form.end_action, EndAction::PlaySound) << stored;
    }
}

TEST(EndMessage, NormalisationCases) {
    const std::pair<std::string, std::string> cases[] = {
        {"おわり", "おわり"},
        {"a\nb", "a b"},
        {"a\rb", "a b"},
        {"a\r\nb", "a b"},   // one break, one space
        {"a\n\rb", "a  b"},  // LF then CR: two breaks
        {"a\r\n\r\nb", "a  b"},
        {"a\u2028b", "a b"},
        {"a\u2029b", "a b"},
        {"a\u0085b", "a b"},
        {"a\tb", "a\tb"},  // white space inside stays
        {"a\u3000b", "a\u3000b"},
        {" \u3000a b\t\n", "a b"},
        {"\n\r\n", ""},
        {"\u3000\u3000", ""},
        {"#a\n;b", "#a ;b"},
        {"%(sound)s", "%(sound)s"},
        {"時間です\r\nお疲れさま\u3000", "時間です お疲れさま"},
    };
    for (const auto& [typed, kept] : cases) EXPECT_EQ(normalize_end_message(typed), kept) << typed;
}

// Whatever is typed, the normalised message is stored and reads back as it is shown.
TEST(EndMessage, NormalisedMessagesSurviveTheFile) {
    TestDir dir;
    const std::string typed[] = {
        "a\rb",          "a\r\nb",     "a\n",    "\ta",     "a\v",   " a ",
        "\u3000a\u3000", "a\u00a0",    "a\n  b", "a\n \nb", "a\n#b", "a\n;b",
        "a\n[b]",        "=a",         ":a",     "%%",      "%(x)s", "a\u2028\u2029\u0085b",
        "\r\n",          "x\x01\x1fy",
    };
    for (const std::string& message : typed) {
        IniFile ini;
        ini.parse("[button]\n[timer]\n[timer_log]\n[cycle]\n");
        SettingsForm form = valid_form();
        form.end_message = normalize_end_message(message);
        ASSERT_TRUE(store_form(ini, form)) << message;
        ASSERT_TRUE(ini.write("config.ini"));
        IniFile back;
        ASSERT_TRUE(back.load("config.ini"));
        EXPECT_EQ(back.get("timer", "end_message"), form.end_message) << message;
        EXPECT_EQ(read_form(back).end_message, form.end_message) << message;
    }
}

TEST(SettingsForm, StoresAllValuesOrNone) {
    const std::string file =
        "[button]\nbtn1_time = 25\nbtn2_time = 5\nbtn3_time = 15\n"
        "[timer]\nend_type = 1\nsound = 1\nend_message = old\n[timer_log]\nmax = 200\n"
        "[cycle]\nlong_break_every = 4\n";
    struct Case {
        const char* name;
        void (*edit)(SettingsForm&);
    } refused[] = {
        {"message with a CR", [](SettingsForm& f) { f.end_message = "a\rb"; }},
        {"message with a trailing space", [](SettingsForm& f) { f.end_message = "a "; }},
        {"first field with a leading space", [](SettingsForm& f) { f.preset_minutes[0] = " 25"; }},
        {"message not UTF-8", [](SettingsForm& f) { f.end_message = "\xFF"; }},
        {"last section's field with a leading space",
         [](SettingsForm& f) { f.long_break_every = " 4"; }},
    };
    for (const auto& c : refused) {
        IniFile ini;
        ini.parse(file);
        const std::string before = ini.serialize();
        SettingsForm form = valid_form();
        form.preset_minutes[1] = "7";  // a change that must not be stored alone
        form.modifiers = hotkey::kAlt;
        c.edit(form);
        EXPECT_FALSE(store_form(ini, form)) << c.name;
        EXPECT_EQ(ini.serialize(), before) << c.name;
    }
    IniFile missing_section;
    missing_section.parse("[button]\n[timer]\n");
    EXPECT_FALSE(store_form(missing_section, valid_form()));
    EXPECT_EQ(missing_section.serialize(), "[button]\n\n[timer]\n\n");
}

}  // namespace
