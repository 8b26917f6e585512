#include "timer_views.h"

#include "timer_control.h"

TimerViews::TimerViews(TimerControl& control, const std::string& folder, std::function<void()> quit)
    : bus_(control, folder),
      panel_("img/timer.ico",
             PanelActions{[&control](int preset) { control.start_preset(preset); },
                          [&control] { control.toggle_pause(); },
                          [&control] { control.show_main_window(); }, std::move(quit)}) {}

void TimerViews::countdown_changed(const Countdown& countdown) {
    bus_.publish(state_word(countdown.state()), countdown.shown_time());
    // Only a countdown that runs or is paused has a time worth a place in the panel, and only
    // then is there something to pause or resume.
    const bool counting =
        countdown.state() == CountdownState::Running || countdown.state() == CountdownState::Paused;
    panel_.show_status(counting, counting, countdown.shown_time());
}

void TimerViews::presets_changed(const std::array<std::string, 3>& labels) {
    panel_.set_preset_labels(labels);
}

void TimerViews::main_window_closed() {
    const Countdown idle;
    countdown_changed(idle);
}
