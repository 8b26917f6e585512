#include "desktop_presence.h"

#include <algorithm>
#include <limits>

#include "timer_control.h"

namespace {

// Each entry by name: a new one never shifts the others.
PanelActions panel_actions(TimerControl& control, std::function<void()> quit) {
    PanelActions actions;
    actions.start_preset = [&control](int preset) {
        control.start_preset(preset, StartedBy::Panel);
    };
    actions.toggle = [&control] { control.toggle_pause(); };
    actions.show_window = [&control] { control.show_main_window(); };
    actions.show_statistics = [&control] { control.show_statistics(); };
    actions.quit = std::move(quit);
    return actions;
}

}  // namespace

DesktopPresence::DesktopPresence(TimerControl& control, const std::string& folder,
                                 std::function<void()> quit)
    : bus_(control, folder), panel_("img/timer.ico", panel_actions(control, std::move(quit))) {}

void DesktopPresence::countdown_changed(
    const Countdown& countdown, std::optional<std::chrono::system_clock::time_point> ends_at) {
    ControlStatus status;
    status.state = state_word(countdown.state());
    status.time = countdown.shown_time();
    if (ends_at) {
        status.ends_at =
            std::chrono::duration_cast<std::chrono::microseconds>(ends_at->time_since_epoch())
                .count();
    }
    status.remaining = static_cast<std::uint32_t>(
        std::min<long>(countdown.seconds_left(), std::numeric_limits<std::uint32_t>::max()));
    bus_.publish(status);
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
    countdown_changed(idle, std::nullopt);
}
