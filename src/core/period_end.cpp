#include "period_end.h"

namespace {

constexpr const char* kActionPrefix = "start-";

// What a button that starts the period says: 作業を開始, 短い休憩を開始, 長い休憩を開始.
std::string start_label(Period period) {
    return std::string(period == Period::Work ? "作業" : period_name(period)) + "を開始";
}

std::string with_minutes(Period period, const std::string& minutes) {
    return std::string(period_name(period)) + "（" + minutes + "分）";
}

}  // namespace

FollowUp follow_up_for(const CycleSettings& settings, Period next, bool session_locked) {
    const bool automatic =
        next == Period::Work ? settings.auto_start_work : settings.auto_start_breaks;
    if (!automatic) return FollowUp::None;
    // An empty desk must not run up work periods, nor a break nobody takes.
    if (settings.pause_on_lock && session_locked) return FollowUp::AfterUnlock;
    return FollowUp::StartsNow;
}

bool pauses_while_locked(const CycleSettings& settings, Period running) {
    return settings.pause_on_lock && running == Period::Work;
}

std::string start_action_key(Period period) {
    return kActionPrefix + std::to_string(preset_of(period));
}

std::optional<Period> period_of_action(const std::string& key) {
    for (const Period period : {Period::Work, Period::ShortBreak, Period::LongBreak}) {
        if (key == start_action_key(period)) return period;
    }
    return std::nullopt;
}

NotificationText notification_text(const PeriodEnd& end) {
    NotificationText text;
    text.summary = with_minutes(end.ended, end.minutes) + "が終わりました";

    text.body = end.message;
    std::string follow;
    if (end.follow_up == FollowUp::StartsNow) {
        follow = with_minutes(end.next, end.next_minutes) + "を開始しました。";
    } else if (end.follow_up == FollowUp::AfterUnlock) {
        follow = "画面のロックを解除すると" + with_minutes(end.next, end.next_minutes) +
                 "を開始します。";
    }
    if (!follow.empty()) text.body += (text.body.empty() ? "" : "\n") + follow;

    // The next period has a button unless it already runs; work has one too, to cut a break
    // short, unless that is the same button.
    if (end.follow_up != FollowUp::StartsNow)
        text.actions.emplace_back(start_action_key(end.next), start_label(end.next));
    if (end.next != Period::Work)
        text.actions.emplace_back(start_action_key(Period::Work), start_label(Period::Work));
    text.actions.emplace_back(kShowWindowAction, "ウィンドウを表示");
    return text;
}
