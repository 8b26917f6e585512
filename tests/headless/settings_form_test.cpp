/*
 * Follows the settings from an ini file to the form and back. read_form turns stored values into
 * the form's texts, flags and choices, validate_form answers with one line of text for each wrong
 * field, and store_form writes the form into the file in memory. Checking and storing are separate
 * steps: store_form has refusals of its own, and after one the file is as it was. An end message
 * has to go through normalize_end_message before it is stored, since a carriage return or a blank
 * at its end is refused.
 */
#include "settings_form.h"

#include <gtest/gtest.h>

#include "config_repair.h"
#include "test_dir.h"
#include "timer_settings.h"

namespace {

using namespace setting;

// The defaults of a fresh file are a valid form; the message is the user's own.
SettingsForm valid_form() {
    SettingsForm form;
    form.set_text(kEndMessage, "おわり");
    return form;
}

// Repeats whole strings, so a character of several bytes is never cut: 51 times あ is 153 bytes in
// UTF-8 but 51 code points, and the limit counts the latter.
std::string repeated(const char* text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// The expected text is compared whole, so the order of the lines and the break after each one
// count too; an empty text means the form is valid. Text that is no number and a number outside
// the range give different lines, and even 30 digits are answered as out of range.
TEST(Validation, Cases) {
    struct Case {
        const char* name;
        void (*edit)(SettingsForm&);
        const char* lines;
    } cases[] = {
        {"valid", [](SettingsForm&) {}, ""},
        {"empty work time and max 0",
         [](SettingsForm& f) {
             f.set_text(kWorkMinutes, "");
             f.set_text(kLogSize, "0");
         },
         "作業時間は数字を入力してください\nログの最大保存数は1～200の数字を入力してください\n"},
        {"99", [](SettingsForm& f) { f.set_text(kWorkMinutes, "99"); },
         "作業時間は1～60の数字を入力してください\n"},
        {"60", [](SettingsForm& f) { f.set_text(kWorkMinutes, "60"); }, ""},
        {"1", [](SettingsForm& f) { f.set_text(kWorkMinutes, "1"); }, ""},
        {"00 is a range error", [](SettingsForm& f) { f.set_text(kShortBreakMinutes, "00"); },
         "短い休憩は1～60の数字を入力してください\n"},
        {"letters", [](SettingsForm& f) { f.set_text(kLongBreakMinutes, "a"); },
         "長い休憩は数字を入力してください\n"},
        {"sign", [](SettingsForm& f) { f.set_text(kLongBreakMinutes, "-1"); },
         "長い休憩は数字を入力してください\n"},
        {"250", [](SettingsForm& f) { f.set_text(kLogSize, "250"); },
         "ログの最大保存数は1～200の数字を入力してください\n"},
        {"200", [](SettingsForm& f) { f.set_text(kLogSize, "200"); }, ""},
        {"log max letters", [](SettingsForm& f) { f.set_text(kLogSize, "x1"); },
         "ログの最大保存数は数字を入力してください\n"},
        {"full-width 25", [](SettingsForm& f) { f.set_text(kWorkMinutes, "\uFF12\uFF15"); }, ""},
        {"mixed scripts 15", [](SettingsForm& f) { f.set_text(kWorkMinutes, "\uFF115"); }, ""},
        {"stored 120", [](SettingsForm& f) { f.set_text(kWorkMinutes, "120"); },
         "作業時間は1～60の数字を入力してください\n"},
        {"30 digits",
         [](SettingsForm& f) { f.set_text(kShortBreakMinutes, "123456789012345678901234567890"); },
         "短い休憩は1～60の数字を入力してください\n"},
        {"51 code points", [](SettingsForm& f) { f.set_text(kEndMessage, repeated("あ", 51)); },
         "終了メッセージは50文字以内で入力してください\n"},
        {"50 kana", [](SettingsForm& f) { f.set_text(kEndMessage, repeated("あ", 50)); }, ""},
        // The long break's count: 0 (never) to 99.
        {"count 0", [](SettingsForm& f) { f.set_text(kLongBreakEvery, "0"); }, ""},
        {"count 00", [](SettingsForm& f) { f.set_text(kLongBreakEvery, "00"); }, ""},
        {"count 99", [](SettingsForm& f) { f.set_text(kLongBreakEvery, "99"); }, ""},
        {"full-width count", [](SettingsForm& f) { f.set_text(kLongBreakEvery, "\uFF14"); }, ""},
        {"count 100", [](SettingsForm& f) { f.set_text(kLongBreakEvery, "100"); },
         "長い休憩までの回数は0～99の数字を入力してください\n"},
        {"count empty", [](SettingsForm& f) { f.set_text(kLongBreakEvery, ""); },
         "長い休憩までの回数は数字を入力してください\n"},
        {"count with a sign", [](SettingsForm& f) { f.set_text(kLongBreakEvery, "-1"); },
         "長い休憩までの回数は数字を入力してください\n"},
        // Minutes without input before work pauses: 0 (never) to 60.
        {"away 0", [](SettingsForm& f) { f.set_text(kIdlePauseMinutes, "0"); }, ""},
        {"away 60", [](SettingsForm& f) { f.set_text(kIdlePauseMinutes, "６０"); }, ""},
        {"away 61", [](SettingsForm& f) { f.set_text(kIdlePauseMinutes, "61"); },
         "離席とみなすまでの時間は0～60の数字を入力してください\n"},
        {"away empty", [](SettingsForm& f) { f.set_text(kIdlePauseMinutes, ""); },
         "離席とみなすまでの時間は数字を入力してください\n"},
        // What an extension adds: 1 to 60 minutes; none is no extension.
        {"extend 1", [](SettingsForm& f) { f.set_text(kExtendMinutes, "1"); }, ""},
        {"extend 60", [](SettingsForm& f) { f.set_text(kExtendMinutes, "６０"); }, ""},
        {"extend 0", [](SettingsForm& f) { f.set_text(kExtendMinutes, "0"); },
         "延長する時間は1～60の数字を入力してください\n"},
        {"extend 61", [](SettingsForm& f) { f.set_text(kExtendMinutes, "61"); },
         "延長する時間は1～60の数字を入力してください\n"},
        {"extend empty", [](SettingsForm& f) { f.set_text(kExtendMinutes, ""); },
         "延長する時間は数字を入力してください\n"},
        {"every field",
         [](SettingsForm& f) {
             // One wrong value for each checked field but the extension's. x, an empty text and -
             // are no numbers; 61, 201 and the 51 letters are past their limits. Each field gives
             // one line, the message's coming last.
             f.set_text(kWorkMinutes, "x");
             f.set_text(kShortBreakMinutes, "61");
             f.set_text(kLongBreakMinutes, "");
             f.set_text(kLogSize, "201");
             f.set_text(kLongBreakEvery, "x");
             f.set_text(kIdlePauseMinutes, "-");
             f.set_text(kEndMessage, std::string(51, 'a'));
         },
         "作業時間は数字を入力してください\n短い休憩は1～60の数字を入力してください\n"
         "長い休憩は数字を入力してください\nログの最大保存数は1～200の数字を入力してください\n"
         "長い休憩までの回数は数字を入力してください\n"
         "離席とみなすまでの時間は数字を入力してください\n"
         "終了メッセージは50文字以内で入力してください\n"},
    };
    for (const auto& c : cases) {
        SettingsForm form = valid_form();
        c.edit(form);
        EXPECT_EQ(validate_form(form), c.lines) << c.name;
    }
}

// The rows' defaults are one: a fresh file holds them, the form shows them, they pass the form's
// own checks, and storing them changes nothing.
TEST(SettingsForm, AFreshFileIsTheDefaultFormAndValid) {
    IniFile fresh;
    repair_settings(fresh);
    const SettingsForm form = read_form(fresh);
    for (const Setting* s : setting::kAll) {
        if (!s->in_form) continue;
        EXPECT_EQ(form.text(*s), SettingsForm().text(*s)) << s->key;
        EXPECT_EQ(fresh.get(s->section, s->key), s->fallback) << s->key;
    }
    EXPECT_EQ(validate_form(form), "");
    // Storing goes into a copy, so the repaired file stays as the thing to compare with. The
    // serialized texts are compared, which catches a changed spelling or order as well as a
    // changed value.
    IniFile stored = fresh;
    ASSERT_TRUE(store_form(stored, form));
    EXPECT_EQ(stored.serialize(), fresh.serialize());
}

TEST(SettingsForm, ReadsAndStoresEveryValue) {
    IniFile ini;
    // The flags come in several spellings, yes, on, On, 1, no, off and 0, and some numbers in
    // full-width digits or with a leading zero. There is no [media] section.
    ini.parse(
        "[button]\nbtn1_time = \uFF12\uFF15\nbtn2_time = 5\nbtn3_time = 15\n"
        "[timer]\nend_type = 2\nsound = 3\nshort_alt = yes\nshort_ctrl = 0\nshort_shift = off\n"
        "short_windows = On\nend_message = m%\n[timer_log]\nmax = 7\ncurrent = 1\n"
        "[cycle]\nlong_break_every = \uFF13\nauto_start_breaks = yes\nauto_start_work = no\n"
        "pause_on_lock = 1\nnotify = off\n"
        "[presence]\nidle_pause_minutes = 07\nstart_work_on_activity = on\nquiet_when_busy = 0\n");
    SettingsForm form = read_form(ini);
    EXPECT_EQ(form.text(kWorkMinutes), "\uFF12\uFF15");
    EXPECT_EQ(form.choice(kEndAction), 2);
    EXPECT_EQ(form.choice(kSound), 3);
    EXPECT_TRUE(form.flag(kAlt));
    EXPECT_FALSE(form.flag(kCtrl));
    EXPECT_FALSE(form.flag(kShift));
    EXPECT_TRUE(form.flag(kWindows));
    EXPECT_EQ(form.text(kLogSize), "7");
    EXPECT_EQ(form.text(kLongBreakEvery), "\uFF13");
    EXPECT_TRUE(form.flag(kAutoStartBreaks));
    EXPECT_FALSE(form.flag(kAutoStartWork));
    EXPECT_TRUE(form.flag(kPauseOnLock));
    EXPECT_FALSE(form.flag(kNotify));
    EXPECT_EQ(form.text(kIdlePauseMinutes), "07");
    EXPECT_TRUE(form.flag(kStartWorkOnActivity));
    EXPECT_FALSE(form.flag(kQuietWhenBusy));

    // Some fields are changed and others left alone, since store_form writes both: kWindows and
    // kPauseOnLock are untouched, yet On and 1 come back as True below.
    form.set_flag(kAlt, false);
    form.set_flag(kQuietWhenBusy, true);
    form.set_flag(kShift, true);
    form.set_text(kLongBreakEvery, "0");
    form.set_flag(kAutoStartBreaks, false);
    form.set_flag(kAutoStartWork, true);
    form.set_flag(kNotify, true);
    form.set_choice(kEndAction, 1);
    form.set_choice(kSound, 2);
    EXPECT_TRUE(store_form(ini, form));
    EXPECT_EQ(ini.get("timer", "short_alt"), "False");
    EXPECT_EQ(ini.get("timer", "short_shift"), "True");
    EXPECT_EQ(ini.get("timer", "short_windows"), "True");
    EXPECT_EQ(ini.get("timer", "end_type"), "1");
    EXPECT_EQ(ini.get("timer", "sound"), "2");
    // Texts go back as they were read: full-width digits and the zero in 07 aren't turned into
    // plain numbers.
    EXPECT_EQ(ini.get("button", "btn1_time"), "\uFF12\uFF15");
    EXPECT_EQ(ini.get("timer", "end_message"), "m%");
    EXPECT_EQ(ini.get("cycle", "long_break_every"), "0");
    EXPECT_EQ(ini.get("cycle", "auto_start_breaks"), "False");
    EXPECT_EQ(ini.get("cycle", "auto_start_work"), "True");
    EXPECT_EQ(ini.get("cycle", "pause_on_lock"), "True");
    EXPECT_EQ(ini.get("cycle", "notify"), "True");
    EXPECT_EQ(ini.get("presence", "idle_pause_minutes"), "07");
    EXPECT_EQ(ini.get("presence", "start_work_on_activity"), "True");
    EXPECT_EQ(ini.get("presence", "quiet_when_busy"), "True");
    EXPECT_EQ(ini.get("media", "pause_at_breaks"), "False") << "a section made for it";
}

// Flags outside the flag rule (hand edits not yet repaired) read as their defaults.
TEST(SettingsForm, CycleFlagsOutsideTheRuleReadAsTheirDefaults) {
    // Each stored flag fails the flag rule in its own way, a 2 and an empty value among them.
    IniFile ini;
    ini.parse(
        "[cycle]\nlong_break_every = x\nauto_start_breaks = maybe\nauto_start_work = 2\n"
        "pause_on_lock = \nnotify = nope\n");
    const SettingsForm form = read_form(ini);
    EXPECT_EQ(form.text(kLongBreakEvery), "x") << "shown as stored, for the user to correct";
    EXPECT_FALSE(form.flag(kAutoStartBreaks));
    EXPECT_FALSE(form.flag(kAutoStartWork));
    EXPECT_FALSE(form.flag(kPauseOnLock));
    // The default here is on, so an unreadable flag isn't simply taken as off.
    EXPECT_TRUE(form.flag(kNotify));
    // The form keeps x as text, but cycle_settings has to give a number and falls back to 4.
    EXPECT_EQ(cycle_settings(ini).long_break_every, 4);
}

TEST(SettingsForm, OutOfRangeChoicesSelectTheFirst) {
    // Values below and above the choices, a letter, an empty one, and a full-width digit that does
    // count as a number.
    for (const char* stored : {"0", "4", "x", "", "\uFF13"}) {
        IniFile ini;
        ini.parse(std::string("[timer]\nend_type = ") + stored + "\nsound = " + stored + "\n");
        const SettingsForm form = read_form(ini);
        // Full-width 3 reads as 3, which is a sound but lies past the end actions, so the sound
        // takes 3 and the end action falls back to 1.
        const int expected_sound = std::string(stored) == "\uFF13" ? 3 : 1;
        EXPECT_EQ(form.choice(kSound), expected_sound) << stored;
        EXPECT_EQ(form.choice(kEndAction), 1) << stored;
    }
}

TEST(EndMessage, NormalisationCases) {
    // Each line break turns into one space, CR LF counting as one break, and white space at both
    // ends goes. So LF, CR, LF makes two spaces, of which trimming leaves an empty text. Tabs and
    // ideographic spaces between letters are kept.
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
    // Many of these mean something in an ini file: # and ; begin comments, [b] a section, = and :
    // part key from value, and an indented line may continue the one before. Others try breaks,
    // blanks at the edges, percent signs and control characters.
    const std::string typed[] = {
        "a\rb",          "a\r\nb",     "a\n",    "\ta",     "a\v",   " a ",
        "\u3000a\u3000", "a\u00a0",    "a\n  b", "a\n \nb", "a\n#b", "a\n;b",
        "a\n[b]",        "=a",         ":a",     "%%",      "%(x)s", "a\u2028\u2029\u0085b",
        "\r\n",          "x\x01\x1fy",
    };
    for (const std::string& message : typed) {
        IniFile ini;
        // The sections [presence] and [media] are absent, and storing still succeeds;
        // StoresAllValuesOrNone ends with a refusal where [timer_log] and [cycle] are absent too.
        ini.parse("[button]\n[timer]\n[timer_log]\n[cycle]\n");
        SettingsForm form = valid_form();
        form.set_text(kEndMessage, normalize_end_message(message));
        ASSERT_TRUE(store_form(ini, form)) << message;
        ASSERT_TRUE(ini.write("config.ini"));
        // Loaded into a new object, so the values compared come from the written file and not from
        // memory.
        IniFile back;
        ASSERT_TRUE(back.load("config.ini"));
        EXPECT_EQ(back.get("timer", "end_message"), form.text(kEndMessage)) << message;
        EXPECT_EQ(read_form(back).text(kEndMessage), form.text(kEndMessage)) << message;
    }
}

TEST(SettingsForm, StoresAllValuesOrNone) {
    const std::string file =
        "[button]\nbtn1_time = 25\nbtn2_time = 5\nbtn3_time = 15\n"
        "[timer]\nend_type = 1\nsound = 1\nend_message = old\n[timer_log]\nmax = 200\n"
        "[cycle]\nlong_break_every = 4\n";
    // The bad value sits in the first section, in the middle or in the last one. A store that
    // wrote as it checked would have changed [button] and [timer] before it came upon the long
    // break's count.
    struct Case {
        const char* name;
        void (*edit)(SettingsForm&);
    } refused[] = {
        {"message with a CR", [](SettingsForm& f) { f.set_text(kEndMessage, "a\rb"); }},
        {"message with a trailing space", [](SettingsForm& f) { f.set_text(kEndMessage, "a "); }},
        {"first field with a leading space",
         [](SettingsForm& f) { f.set_text(kWorkMinutes, " 25"); }},
        {"message not UTF-8", [](SettingsForm& f) { f.set_text(kEndMessage, "\xFF"); }},
        {"last section's field with a leading space",
         [](SettingsForm& f) { f.set_text(kLongBreakEvery, " 4"); }},
    };
    for (const auto& c : refused) {
        IniFile ini;
        ini.parse(file);
        // Taken after parsing, so differences of layout between the text above and serialize don't
        // count.
        const std::string before = ini.serialize();
        SettingsForm form = valid_form();
        form.set_text(kShortBreakMinutes, "7");  // a change that must not be stored alone
        form.set_flag(kCtrl, false);
        c.edit(form);
        EXPECT_FALSE(store_form(ini, form)) << c.name;
        EXPECT_EQ(ini.serialize(), before) << c.name;
    }
    IniFile missing_section;
    // With both [timer_log] and [cycle] missing store_form refuses, though it makes [media] itself
    // where only that is lacking. The two sections stay empty; the blank lines are serialize's.
    missing_section.parse("[button]\n[timer]\n");
    EXPECT_FALSE(store_form(missing_section, valid_form()));
    EXPECT_EQ(missing_section.serialize(), "[button]\n\n[timer]\n\n");
}

}  // namespace
