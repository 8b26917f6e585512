#include "settings_form.h"

#include <gtest/gtest.h>

namespace {

SettingsForm valid_form() {
    SettingsForm form;
    form.time1 = "25";
    form.time2 = "5";
    form.time3 = "15";
    form.log_max = "200";
    form.end_message = "おわり";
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
             f.time1 = "";
             f.log_max = "0";
         },
         "作業時間は数字を入力してください\nログの最大保存数は1～200の数字を入力してください\n"},
        {"99", [](SettingsForm& f) { f.time1 = "99"; },
         "作業時間は1～60の数字を入力してください\n"},
        {"60", [](SettingsForm& f) { f.time1 = "60"; }, ""},
        {"1", [](SettingsForm& f) { f.time1 = "1"; }, ""},
        {"00 is a range error", [](SettingsForm& f) { f.time2 = "00"; },
         "短い休憩は1～60の数字を入力してください\n"},
        {"letters", [](SettingsForm& f) { f.time3 = "a"; }, "長い休憩は数字を入力してください\n"},
        {"sign", [](SettingsForm& f) { f.time3 = "-1"; }, "長い休憩は数字を入力してください\n"},
        {"250", [](SettingsForm& f) { f.log_max = "250"; },
         "ログの最大保存数は1～200の数字を入力してください\n"},
        {"200", [](SettingsForm& f) { f.log_max = "200"; }, ""},
        {"log max letters", [](SettingsForm& f) { f.log_max = "x1"; },
         "ログの最大保存数は数字を入力してください\n"},
        {"full-width 25", [](SettingsForm& f) { f.time1 = "\uFF12\uFF15"; }, ""},
        {"mixed scripts 15", [](SettingsForm& f) { f.time1 = "\uFF115"; }, ""},
        {"stored 120", [](SettingsForm& f) { f.time1 = "120"; },
         "作業時間は1～60の数字を入力してください\n"},
        {"30 digits", [](SettingsForm& f) { f.time2 = "123456789012345678901234567890"; },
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
        {"every field",
         [](SettingsForm& f) {
             f.time1 = "x";
             f.time2 = "61";
             f.time3 = "";
             f.log_max = "201";
             f.end_message = std::string(51, 'a');
         },
         "作業時間は数字を入力してください\n短い休憩は1～60の数字を入力してください\n"
         "長い休憩は数字を入力してください\nログの最大保存数は1～200の数字を入力してください\n"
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
        "short_windows = On\nend_message = m%\n[timer_log]\nmax = 7\ncurrent = 1\n");
    SettingsForm form = read_form(ini);
    EXPECT_EQ(form.time1, "\uFF12\uFF15");
    EXPECT_EQ(form.end_type_choice, 1);
    EXPECT_EQ(form.sound_choice, 2);
    EXPECT_TRUE(form.alt);
    EXPECT_FALSE(form.ctrl);
    EXPECT_TRUE(form.windows);
    EXPECT_EQ(form.log_max, "7");

    form.alt = false;
    form.shift = true;
    form.end_type_choice = 0;
    form.sound_choice = 1;
    store_form(ini, form);
    EXPECT_EQ(ini.get("timer", "short_alt"), "False");
    EXPECT_EQ(ini.get("timer", "short_shift"), "True");
    EXPECT_EQ(ini.get("timer", "short_windows"), "True");
    EXPECT_EQ(ini.get("timer", "end_type"), "1");
    EXPECT_EQ(ini.get("timer", "sound"), "2");
    EXPECT_EQ(ini.get("button", "btn1_time"), "\uFF12\uFF15");
    EXPECT_EQ(ini.get("timer", "end_message"), "m%");
}

TEST(SettingsForm, OutOfRangeChoicesSelectTheFirst) {
    for (const char* stored : {"0", "4", "x", "", "\uFF13"}) {
        IniFile ini;
        ini.parse(std::string("[timer]\nend_type = ") + stored + "\nsound = " + stored + "\n");
        const SettingsForm form = read_form(ini);
        const int expected_sound = std::string(stored) == "\uFF13" ? 2 : 0;
        EXPECT_EQ(form.sound_choice, expected_sound) << stored;
        EXPECT_EQ(form.end_type_choice, 0) << stored;
    }
}

}  // namespace
