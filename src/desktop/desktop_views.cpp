#include "desktop_views.h"

#include <algorithm>
#include <limits>

#include "media_notice.h"
#include "notification_text.h"
#include "timer_control.h"
#include "timer_session.h"
#include "timer_settings.h"

namespace {

// Each entry by name: a new one never shifts the others.
PanelActions panel_actions(TimerControl& control, const IniFile& settings) {
    PanelActions actions;
    actions.start_preset = [&control](Preset preset) {
        control.start_preset(preset, StartedBy::Panel);
    };
    actions.toggle = [&control] { control.toggle_pause(); };
    // A panel host hands on no activation token.
    actions.show_window = [&control] { control.show_main_window(""); };
    actions.show_statistics = [&control] { control.show_statistics(); };
    actions.quit = [&control] { control.quit(); };
    actions.start_next = [&control] { control.start_next(StartedBy::Panel); };
    actions.extend = [&control] { control.extend(0); };
    actions.set_task = [&control](const std::string& task) { control.set_task(task); };
    actions.pause_for = [&control](long minutes) { control.pause_for(minutes); };
    actions.pause_until_tomorrow = [&control, &settings] {
        control.pause_until(pause_until_tomorrow(settings));
    };
    actions.postpone = [&control] { control.postpone(); };
    actions.skip = [&control] { control.skip(); };
    return actions;
}

}  // namespace

DesktopViews::DesktopViews(TimerSession& session, const IniFile& settings, TimerControl& control,
                           std::string folder, const Translator& texts)
    : session_(session),
      settings_(settings),
      control_(control),
      folder_(std::move(folder)),
      texts_(texts),
      notifications_([this](const std::string& action) { on_notification_action(action); }) {
    session_.add_observer(this);
}

void DesktopViews::appear() {
    if (bus_) return;
    bus_ = std::make_unique<ControlService>(control_, folder_);
    panel_ = std::make_unique<PanelIndicator>("img/timer.ico", panel_actions(control_, settings_),
                                              texts_);
    // Told anew what stands, now that there is somewhere to show it.
    session_.remove_observer(this);
    session_.add_observer(this);
}

DesktopViews::~DesktopViews() { session_.remove_observer(this); }

void DesktopViews::countdown_changed(const Countdown& countdown,
                                     std::optional<std::chrono::system_clock::time_point> ends_at) {
    status_.state = state_word(countdown.state());
    status_.pause_reason = pause_reason_word(session_.pause_reason());
    const bool counting =
        countdown.state() == CountdownState::Running || countdown.state() == CountdownState::Paused;
    // The time left, which the label shows from the first tick on: asked for at once after a
    // start, it is the new countdown's, not the last one's.
    status_.time = counting ? remaining_text(countdown.seconds_left()) : countdown.shown_time();
    status_.ends_at =
        ends_at ? std::chrono::duration_cast<std::chrono::microseconds>(ends_at->time_since_epoch())
                      .count()
                : 0;
    status_.remaining = static_cast<std::uint32_t>(
        std::min<long>(countdown.seconds_left(), std::numeric_limits<std::uint32_t>::max()));
    if (!bus_) return;
    bus_->publish(status_);
    // Only a countdown that runs or is paused has a time worth a place in the panel, and only
    // then is there something to pause or resume.
    panel_->show_status(counting, countdown.shown_time());
}

void DesktopViews::presets_changed(const std::array<std::string, kPresetCount>& labels) {
    if (!panel_) return;
    panel_->set_preset_labels(labels);
    // Told after every save, as the extension's minutes may have changed with the presets'.
    panel_->set_extend_label(
        fill(texts_.text(N_("%s分延長")), {std::to_string(session_.extend_minutes())}));
    panel_->set_pause_until_label(
        fill(texts_.text(N_("明日の%sまで")), {time_of_day_text(pause_until_tomorrow(settings_))}));
    // A save may have changed the goal too.
    show_goal();
}

void DesktopViews::period_started(const PeriodRun& run) {
    if (!run.automatic()) close_notification();
    // The day may have turned since the last end.
    show_goal();
}

void DesktopViews::period_carried_on(const PeriodRun&, long) { close_notification(); }

void DesktopViews::period_ended(const PeriodEnd& end) {
    media_lines_.clear();
    // Counted whether or not a notification says it: the panel shows it too.
    const auto goal = goal_ != nullptr ? goal_->after(end.run) : std::nullopt;
    show_goal();
    if (cycle_settings(settings_).notify) {
        end_text_ = notification_text(end, settings_, texts_);
        if (goal && end.run.preset == Preset::Work) add_goal_line(*end_text_, *goal, texts_);
        notifications_.show(*end_text_, end.sound_plays);
    } else {
        close_notification();
    }
}

void DesktopViews::close_notification() {
    notifications_.close();
    end_text_.reset();
    media_lines_.clear();
}

void DesktopViews::media_changed(BreakMedia::Change change,
                                 const std::vector<std::string>& players) {
    if (!cycle_settings(settings_).notify) return;
    // One the user or the server closed stays closed: the lines come on their own.
    if (!notifications_.showing()) {
        end_text_.reset();
        media_lines_.clear();
    }
    media_lines_[change] = media_line(change, players, texts_);
    std::vector<std::string> lines;
    for (const auto& [told, line] : media_lines_) lines.push_back(line);
    const NotificationText text = with_media_lines(end_text_, lines, texts_);
    if (!end_text_) end_text_ = with_media_lines(std::nullopt, {}, texts_);
    // Said once already, if at all.
    notifications_.show(text, true);
}

void DesktopViews::next_period_changed(Preset next) {
    status_.next_period = facts_of(next).word;
    if (bus_) bus_->publish(status_);
}

void DesktopViews::task_changed(const std::string& task, const std::vector<std::string>& offered) {
    status_.task = task;
    if (!bus_) return;
    bus_->publish(status_);
    panel_->set_tasks(task, offered);
}

void DesktopViews::paused_until_changed(
    std::optional<std::chrono::system_clock::time_point> until) {
    status_.paused_until =
        until ? std::chrono::duration_cast<std::chrono::microseconds>(until->time_since_epoch())
                    .count()
              : 0;
    if (bus_) bus_->publish(status_);
}

void DesktopViews::pause_for_a_while_over(const std::optional<PeriodRun>& resumed) {
    if (cycle_settings(settings_).notify)
        notifications_.show(pause_over_text(resumed, texts_), false);
}

void DesktopViews::break_screen_changed(const BreakScreenView& view) {
    status_.break_screen = view.on_screen();
    if (!bus_) return;
    bus_->publish(status_);
    // A skip at the firm level is the screen's held button alone.
    const bool shows = view.shows != BreakScreenShows::Nothing;
    panel_->set_break_entries(shows && view.may_postpone, shows && view.may_skip);
}

void DesktopViews::on_notification_action(const std::string& action) {
    // Exactly what the buttons do: the preset the button named, or the window.
    if (const auto preset = preset_of_action(action)) {
        control_.start_preset(*preset, StartedBy::Notification);
    } else if (action == kExtendAction) {
        // The period that ended goes on, as one run with it. Where that end is over (a start of
        // the user's own since, or an hour's rest), the window shows what stands instead.
        if (!session_.carry_on(session_.extend_minutes())) control_.show_main_window("");
    } else if (action == kShowWindowAction) {
        control_.show_main_window("");
    }
}
