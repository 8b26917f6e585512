// What the end of a period tells the desktop, and the notification made of it: which period
// ended, what comes next and whether it starts by itself. Plain text; the notification client
// decides how the desktop gets it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "preset.h"
#include "timer_settings.h"
#include "translatable.h"

// What happens after the end, as the settings and the screen lock decide.
enum class FollowUp {
    None,         // the user starts the next period
    StartsNow,    // it was started automatically
    AfterUnlock,  // it starts automatically once the session is unlocked
    AtInput,      // it starts automatically at the user's first input
};

// Whether next starts by itself when a period ends: the settings' switch for breaks or for work,
// held back while the session is locked when the settings pause for the lock, and work held back
// until the user's first input when wait_for_input (the settings want it and input is followed).
FollowUp follow_up_for(const CycleSettings& settings, Preset next, bool session_locked,
                       bool wait_for_input = false);

// Whether a running period pauses while the session is locked: work does, when the settings say
// so; a break runs on, since being away is its point.
bool pauses_while_locked(const CycleSettings& settings, Preset running);

struct PeriodEnd {
    Preset ended = Preset::Work;
    std::string minutes;  // the minutes that ran, e.g. "25"
    std::string message;  // the end message as shown, in the user's language
    Preset next = Preset::ShortBreak;
    std::string next_minutes;  // the next preset's minutes as stored, e.g. "5" or "５"
    FollowUp follow_up = FollowUp::None;
    bool notify = true;        // the settings want a desktop notification
    bool sound_plays = false;  // the timer plays its own sound for this end
    bool notice_held = false;  // the sound or message waits until the desktop is no longer busy
    long extend_minutes = 0;   // what the extension's button adds: after work only; 0 none
    std::string task{};        // what the work that ended was for; none for a break
};

// The program's name as the desktop shows it beside its notifications.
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
// end message, a line on what starts next, and the buttons that start the next period and work;
// in the language texts translates to.
NotificationText notification_text(const PeriodEnd& end, const Translator& texts = source_texts());
