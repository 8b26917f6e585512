#include "notification_text.h"

#include "timer_settings.h"

namespace {

constexpr const char* kActionPrefix = "start-";

// After work, the period may be carried on a little; a break's end is the time to start working.
long extension_offered(const PeriodEnd& end, const IniFile& settings) {
    return end.run.preset == Preset::Work ? cycle_settings(settings).extend_minutes : 0;
}

}  // namespace

std::string start_action_key(Preset preset) {
    return kActionPrefix + std::to_string(preset_number(preset));
}

std::optional<Preset> preset_of_action(const std::string& key) {
    for (const Preset preset : kPresets) {
        if (key == start_action_key(preset)) return preset;
    }
    return std::nullopt;
}

NotificationText notification_text(const PeriodEnd& end, const IniFile& settings,
                                   const Translator& texts) {
    const auto name = [&texts](Preset preset) { return texts.text(facts_of(preset).name); };
    const PeriodRun& run = end.run;
    NotificationText text;
    text.app_name = texts.text(kProgramName);
    // The minutes as they ran; the task is the user's own text, as typed.
    const std::string minutes = std::to_string(run.minutes);
    text.summary = run.task.empty() ? fill(texts.text(N_("%s（%s分）が終わりました")),
                                           {name(run.preset), minutes})
                                    : fill(texts.text(N_("%s（%s分）が終わりました：%s")),
                                           {name(run.preset), minutes, run.task});

    text.body = end.message;
    // The next preset's minutes as the user wrote them, as its button shows them.
    const std::string next_minutes = preset_minutes_text(settings, end.next);
    std::string follow;
    if (end.follow_up == FollowUp::StartsNow) {
        follow = fill(texts.text(N_("%s（%s分）を開始しました。")), {name(end.next), next_minutes});
    } else if (end.follow_up == FollowUp::AfterUnlock) {
        follow = fill(texts.text(N_("画面のロックを解除すると%s（%s分）を開始します。")),
                      {name(end.next), next_minutes});
    } else if (end.follow_up == FollowUp::AtInput) {
        follow = fill(texts.text(N_("キーボードかマウスを操作すると%s（%s分）を開始します。")),
                      {name(end.next), next_minutes});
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
    if (const long extension = extension_offered(end, settings); extension > 0)
        text.actions.emplace_back(kExtendAction,
                                  fill(texts.text(N_("%s分延長")), {std::to_string(extension)}));
    text.actions.emplace_back(kShowWindowAction, texts.text(N_("ウィンドウを表示")));
    return text;
}

void add_goal_line(NotificationText& text, const GoalProgress& progress, const Translator& texts) {
    const std::string line = progress.reached_now ? goal_reached_line(progress, texts)
                                                  : goal_progress_line(progress, texts);
    text.body += (text.body.empty() ? "" : "\n") + line;
}

NotificationText pause_over_text(const std::optional<PeriodRun>& resumed, const Translator& texts) {
    NotificationText text;
    text.app_name = texts.text(kProgramName);
    text.summary = texts.text(N_("一時停止の時間が終わりました"));
    if (resumed) {
        text.body = fill(texts.text(N_("%sの続きを再開しました。")),
                         {texts.text(facts_of(resumed->preset).name)});
    }
    text.actions.emplace_back(kShowWindowAction, texts.text(N_("ウィンドウを表示")));
    return text;
}
