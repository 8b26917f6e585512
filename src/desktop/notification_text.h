// What the desktop's notification at the end of a period says, and its buttons: which period
// ended, the end message, what comes next and whether it started by itself. Plain text; the
// notification client decides how the desktop gets it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "goal_text.h"
#include "ini_file.h"
#include "preset.h"
#include "session_observer.h"
#include "translatable.h"

// The program's name as the desktop shows it beside its notifications and its panel item.
inline constexpr const char* kProgramName = N_("なぎタイマー");

struct NotificationText {
    std::string summary;
    std::string body;
    // The buttons, key and label, in the order shown.
    std::vector<std::pair<std::string, std::string>> actions;
    std::string app_name = kProgramName;  // in the user's language
};

// The key of the action that does what a preset's button does, and back.
std::string start_action_key(Preset preset);
std::optional<Preset> preset_of_action(const std::string& key);
// The action of a click on the notification itself: the timer's window comes up.
inline constexpr const char* kShowWindowAction = "default";
// The action that carries on the work period that ended, for the minutes the button says.
inline constexpr const char* kExtendAction = "extend";

// "作業時間（25分）が終わりました" ("作業時間（25分）が終わりました：資料作成" with a task), the
// end message, a line on what starts next (its minutes as settings stores them, e.g. "５"), and
// the buttons that start the next period and work, and after work the one that carries it on
// for the settings' extend_minutes; in the language texts translates to.
NotificationText notification_text(const PeriodEnd& end, const IniFile& settings,
                                   const Translator& texts = source_texts());

// The day's progress towards its goal under the end of work's body: "今日の目標（2時間）を達成
// しました。" for the end that reached it, else "今日の目標：1時間15分 / 2時間".
void add_goal_line(NotificationText& text, const GoalProgress& progress,
                   const Translator& texts = source_texts());

// "一時停止の時間が終わりました" and, when the pause for a while had paused a period, that it goes
// on
// ("作業時間の続きを再開しました。"); a click shows the window.
NotificationText pause_over_text(const std::optional<PeriodRun>& resumed,
                                 const Translator& texts = source_texts());
