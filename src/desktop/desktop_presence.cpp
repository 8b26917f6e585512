#include "desktop_presence.h"

#include "timer_control.h"

DesktopPresence::DesktopPresence(TimerControl& control, const std::string& folder,
                                 std::function<void()> quit)
    : bus_(control, folder),
      panel_("img/timer.ico",
             PanelActions{[&control](int preset) { control.start_preset(preset); },
                          [&control] { control.toggle_pause(); },
                          [&control] { control.show_main_window(); }, std::move(quit)}) {}

void DesktopPresence::countdown_changed(const Countdown& countdown) {
    bus_.publish(state_word(countdown.state()), countdown.shown_time());
    // Only a countdown that runs or is paused has a time worth a place in the panel, and only
    // then is there something to pause or resume.
    const bool counting =
        countdown.state() == CountdownState::Running || countdown.state() == CountdownState::Paused;
    panel_.show_status(counting, countdown.shown_time());
}

void DesktopPresence::presets_changed(const std::array<std::string, kPresetCount>& labels) {
    panel_.set_preset_labels(labels);
}

void DesktopPresence::main_window_closed() {
    const Countdown idle;
    countdown_changed(idle);
}
