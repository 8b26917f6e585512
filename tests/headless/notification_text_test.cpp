// What the notification at the end of a period says and offers, from the end as the session tells
// it and the settings as they stand.
#include "notification_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config_repair.h"

namespace {

// Short names for the table below. The action keys number these presets 1, 2 and 3, so kShort's
// button has the key "start-2".
constexpr Preset kWork = Preset::Work;
constexpr Preset kShort = Preset::ShortBreak;
constexpr Preset kLong = Preset::LongBreak;

using Actions = std::vector<std::pair<std::string, std::string>>;

// One row of the table in TextsAndButtons. Rows are filled by position, so a field added or moved
// here has to be added or moved in each row too.
struct Case {
    const char* name;
    Preset ended;
    // Length of the run that ended, which the summary shows. It is independent of the settings: a
    // 30-minute work run reads 30分 though no row's settings give work that length.
    long minutes;
    // First line of the body. When it is empty, the sentence about the next period stands alone,
    // with no line break before it.
    std::string message;
    Preset next;
    FollowUp follow_up;
    // When not empty, it follows the summary after "：", with characters such as % and < unchanged.
    std::string task;
    std::map<std::string, std::string> settings;  // "section/key" over a fresh config.ini's
    const char* summary;
    const char* body;
    // Pairs of key and label, compared as a vector, so the order of the buttons counts as well as
    // their texts.
    Actions actions;
};

PeriodEnd end_of(const Case& c) {
    PeriodEnd end;
    end.run.preset = c.ended;
    end.run.minutes = c.minutes;
    end.run.task = c.task;
    end.message = c.message;
    end.next = c.next;
    end.follow_up = c.follow_up;
    return end;
}

// The defaults come first and the row's values go over them, so repair_settings never sees those
// values and full-width digits reach notification_text as written.
IniFile settings_of(const Case& c) {
    IniFile ini;
    repair_settings(ini);
    for (const auto& [where, value] : c.settings) {
        // For "button/btn1_time" the slash is at 6, giving section "button" and key "btn1_time". A
        // name without a slash would end up whole as both section and key.
        const auto slash = where.find('/');
        ini.set(where.substr(0, slash), where.substr(slash + 1), value);
    }
    return ini;
}

const std::pair<std::string, std::string> kShow{"default", "ウィンドウを表示"};
const std::pair<std::string, std::string> kStartWork{"start-1", "作業を開始"};
// The 5 is what fresh settings give for cycle/extend_minutes; the row that sets 3 spells out its
// own pair.
const std::pair<std::string, std::string> kExtendFive{"extend", "5分延長"};

TEST(EndNotification, TextsAndButtons) {
    const Case cases[] = {
        {"work ends, a short break is next",
         kWork,
         25,
         "お疲れさまでした。",
         kShort,
         FollowUp::None,
         "",
         {},
         "作業時間（25分）が終わりました",
         "お疲れさまでした。",
         {{"start-2", "短い休憩を開始"}, kStartWork, kExtendFive, kShow}},
        {"work ends, the long break is next",
         kWork,
         25,
         "m",
         kLong,
         FollowUp::None,
         "",
         {},
         "作業時間（25分）が終わりました",
         "m",
         {{"start-3", "長い休憩を開始"}, kStartWork, kExtendFive, kShow}},
        {"a break ends: one button for work, none to carry the break on",
         kShort,
         5,
         "m",
         kWork,
         FollowUp::None,
         "",
         {{"button/btn1_time", "\uFF12\uFF15"}},
         "短い休憩（5分）が終わりました",
         "m",
         {kStartWork, kShow}},
        {"a break started by itself: work can cut it short",
         kWork,
         25,
         "m",
         kShort,
         FollowUp::StartsNow,
         "",
         {},
         "作業時間（25分）が終わりました",
         "m\n短い休憩（5分）を開始しました。",
         {kStartWork, kExtendFive, kShow}},
        {"work started by itself, its minutes as the user wrote them",
         kLong,
         15,
         "",
         kWork,
         FollowUp::StartsNow,
         "",
         {{"button/btn1_time", "\uFF12\uFF15"}},
         "長い休憩（15分）が終わりました",
         "作業時間（\uFF12\uFF15分）を開始しました。",
         {kShow}},
        {"work that ran longer than its preset, carried on by the settings' minutes",
         kWork,
         30,
         "m",
         kShort,
         FollowUp::None,
         "",
         {{"cycle/extend_minutes", "3"}},
         "作業時間（30分）が終わりました",
         "m",
         {{"start-2", "短い休憩を開始"}, kStartWork, {"extend", "3分延長"}, kShow}},
        {"work that was for a task: the summary names it, as typed",
         kWork,
         25,
         "m",
         kShort,
         FollowUp::None,
         "資料作成 %s <b>",
         {},
         "作業時間（25分）が終わりました：資料作成 %s <b>",
         "m",
         {{"start-2", "短い休憩を開始"}, kStartWork, kExtendFive, kShow}},
        {"work waits for the first input",
         kShort,
         5,
         "m",
         kWork,
         FollowUp::AtInput,
         "",
         {},
         "短い休憩（5分）が終わりました",
         "m\nキーボードかマウスを操作すると作業時間（25分）を開始します。",
         {kStartWork, kShow}},
        {"held back by the lock",
         kShort,
         5,
         "m",
         kWork,
         FollowUp::AfterUnlock,
         "",
         {},
         "短い休憩（5分）が終わりました",
         "m\n画面のロックを解除すると作業時間（25分）を開始します。",
         {kStartWork, kShow}},
    };
    for (const Case& c : cases) {
        const NotificationText text = notification_text(end_of(c), settings_of(c));
        // EXPECT rather than ASSERT, so one wrong text does not hide the remaining checks; the
        // row's name tells which case failed.
        EXPECT_EQ(text.summary, c.summary) << c.name;
        EXPECT_EQ(text.body, c.body) << c.name;
        EXPECT_EQ(text.actions, c.actions) << c.name;
        EXPECT_EQ(text.app_name, "なぎタイマー") << c.name;
    }
}

TEST(EndNotification, ActionKeysNameThePresets) {
    // The round trip alone would pass with any distinct numbering, so the fixed keys after it pin
    // the actual numbers.
    for (const Preset preset : kPresets)
        EXPECT_EQ(preset_of_action(start_action_key(preset)), preset);
    EXPECT_EQ(preset_of_action("start-1"), kWork);
    EXPECT_EQ(preset_of_action("start-3"), kLong);
    // The numbers just outside 1 to 3, the keys of the other buttons, the empty key and a trailing
    // space: a key has to match whole to name a preset.
    for (const char* key : {"start-0", "start-4", "default", "extend", "", "start-1 "}) {
        EXPECT_FALSE(preset_of_action(key)) << key;
    }
}

}  // namespace
