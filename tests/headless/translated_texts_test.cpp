// The texts the layers without a toolkit put together go through the translator they are given,
// every part of them, and what the user typed does not: a translator that marks each text it is
// asked for shows what was asked. With none, the texts are the Japanese source texts.
#include <gtest/gtest.h>

#include "config_repair.h"
#include "hot_key_names.h"
#include "notification_text.h"
#include "parsed_ini.h"
#include "portal_shortcut_list.h"
#include "settings_form.h"
#include "timer_settings.h"
#include "translatable.h"

namespace {

// Marks each text it is asked for with <…> around it.
class Marking : public Translator {
public:
    std::string text(const char* source) const override { return "<" + std::string(source) + ">"; }
};

TEST(TranslatedTexts, NotificationTextsAreWholeTextsWithTheUsersPartsLeftAsTheyAre) {
    PeriodEnd end;
    end.run.preset = Preset::Work;
    end.run.minutes = 25;
    end.run.task = "資料";
    end.message = "お茶の時間";
    end.next = Preset::ShortBreak;
    end.follow_up = FollowUp::AfterUnlock;
    IniFile settings;
    repair_settings(settings);
    settings.set("button", "btn2_time", "５");
    const NotificationText marked = notification_text(end, settings, Marking());
    EXPECT_EQ(marked.app_name, "<なぎタイマー>");
    EXPECT_EQ(marked.summary, "<<作業時間>（25分）が終わりました：資料>");
    EXPECT_EQ(marked.body,
              "お茶の時間\n<画面のロックを解除すると<短い休憩>（５分）を開始します。>");
    ASSERT_EQ(marked.actions.size(), 4u);
    EXPECT_EQ(marked.actions[0].second, "<短い休憩を開始>");
    EXPECT_EQ(marked.actions[1].second, "<作業を開始>");
    EXPECT_EQ(marked.actions[2].second, "<5分延長>");
    EXPECT_EQ(marked.actions[3].second, "<ウィンドウを表示>");

    // The source texts: what the notification always said.
    const NotificationText japanese = notification_text(end, settings);
    EXPECT_EQ(japanese.app_name, "なぎタイマー");
    EXPECT_EQ(japanese.summary, "作業時間（25分）が終わりました：資料");
    EXPECT_EQ(japanese.body, "お茶の時間\n画面のロックを解除すると短い休憩（５分）を開始します。");
}

TEST(TranslatedTexts, ValidationLinesPresetLabelsKeysAndShortcuts) {
    SettingsForm form;
    form.set_text(setting::kWorkMinutes, "");
    form.set_text(setting::kLogSize, "0");
    form.set_text(setting::kEndMessage, std::string(51, 'a'));
    EXPECT_EQ(validate_form(form, Marking()),
              "<作業時間は数字を入力してください>\n"
              "<ログの最大保存数は1～200の数字を入力してください>\n"
              "<終了メッセージは50文字以内で入力してください>\n");

    const IniFile ini = parsed("[button]\nbtn1_time = ２５\n");
    EXPECT_EQ(preset_label(ini, Preset::Work, Marking()), "<２５分>");
    EXPECT_EQ(preset_label(ini, Preset::Work), "２５分");

    const std::vector<HotKeyBinding> keys = {kHotKeys[0], kHotKeys[1], kHotKeys[7]};
    EXPECT_EQ(hot_keys_text(hotkey::kControl | hotkey::kAlt, keys, Marking()),
              "Ctrl+Alt+1<、>2<、><テンキーの9>");

    for (const PortalShortcut& shortcut : portal_shortcut_list(hotkey::kAlt, Marking())) {
        const bool toggles = shortcut.action.toggles();
        EXPECT_EQ(shortcut.description,
                  toggles ? "<タイマーの一時停止・再開>"
                          : "<タイマー" + std::to_string(preset_number(*shortcut.action.preset)) +
                                "を開始>");
    }
}

}  // namespace
