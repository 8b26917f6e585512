#include "period_end.h"

namespace {

constexpr const char* kActionPrefix = "start-";

}  // namespace

FollowUp follow_up_for(const CycleSettings& settings, Preset next, bool session_locked,
                       bool wait_for_input) {
    const bool automatic =
        next == Preset::Work ? settings.auto_start_work : settings.auto_start_breaks;
    if (!automatic) return FollowUp::None;
    // An empty desk must not run up work periods, nor a break nobody takes.
    if (settings.pause_on_lock && session_locked) return FollowUp::AfterUnlock;
    if (wait_for_input && next == Preset::Work) return FollowUp::AtInput;
    return FollowUp::StartsNow;
}

bool pauses_while_locked(const CycleSettings& settings, Preset running) {
    return settings.pause_on_lock && running == Preset::Work;
}

std::string start_action_key(Preset preset) {
    return kActionPrefix + std::to_string(preset_number(preset));
}

std::optional<Preset> preset_of_action(const std::string& key) {
    for (const Preset preset : kPresets) {
        if (key == start_action_key(preset)) return preset;
    }
    return std::nullopt;
}

NotificationText notification_text(const PeriodEnd& end, const Translator& texts) {
    const auto name = [&texts](Preset preset) { return texts.text(facts_of(preset).name); };
    NotificationText text;
    text.app_name = texts.text(kProgramName);
    // The minutes are the user's own text, as the preset's button shows them; so is the task.
    text.summary = end.task.empty() ? fill(texts.text(N_("%s（%s分）が終わりました")),
                                           {name(end.ended), end.minutes})
                                    : fill(texts.text(N_("%s（%s分）が終わりました：%s")),
                                           {name(end.ended), end.minutes, end.task});

    text.body = end.message;
    std::string follow;
    if (end.follow_up == FollowUp::StartsNow) {
        follow =
            fill(texts.text(N_("%s（%s分）を開始しました。")), {name(end.next), end.next_minutes});
    } else if (end.follow_up == FollowUp::AfterUnlock) {
        follow = fill(texts.text(N_("画面のロックを解除すると%s（%s分）を開始します。")),
                      {name(end.next), end.next_minutes});
    } else if (end.follow_up == FollowUp::AtInput) {
        follow = fill(texts.text(N_("キーボードかマウスを操作すると%s（%s分）を開始します。")),
                      {name(end.next), end.next_minutes});
    }
    if (!follow.empty()) text.body += (text.body.empty() ? "" : "\n") + follow;

    // The next period has a button unless it already runs; work has one too, to cut a break
    // short, unless that is the same button.
    if (end.follow_up != FollowUp::StartsNow)
        text.actions.emplace_back(start_action_key(end.next),
                                  texts.text(facts_of(end.next).start_label));
    if (end.next != Preset::Work)
        text.actions.emplace_back(start_action_key(Preset::Work),
                                  texts.text(facts_of(Preset::Work).start_label));
    if (end.extend_minutes > 0)
        text.actions.emplace_back(
            kExtendAction, fill(texts.text(N_("%s分延長")), {std::to_string(end.extend_minutes)}));
    text.actions.emplace_back(kShowWindowAction, texts.text(N_("ウィンドウを表示")));
    return text;
}
