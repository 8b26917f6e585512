#include "break_media.h"

#include <utility>

#include "timer_session.h"
#include "timer_settings.h"

namespace {

bool is_break(Preset preset) { return preset != Preset::Work; }

}  // namespace

BreakMedia::BreakMedia(TimerSession& session, const IniFile& settings, IdleWatch& input, Told told)
    : session_(session), settings_(settings), input_(input), told_(std::move(told)) {
    session_.add_observer(this);
}

BreakMedia::~BreakMedia() {
    session_.remove_observer(this);
    if (waiting_for_input_) input_.cancel();
    g_cancellable_cancel(cancellable_.get());
    if (players_) players_->give_back();
}

void BreakMedia::follow() {
    following_ = true;
    settle();
}

void BreakMedia::presets_changed(const std::array<std::string, kPresetCount>&) { settle(); }

void BreakMedia::settle() {
    const MediaSettings media = media_settings(settings_);
    // Input is watched only for what waits for it.
    if (media.pause_at_breaks && media.resume_at_input) input_.watch([this] { input_changed(); });
    if (waiting_for_input_ && !media.resume_at_input) resume_now();
    if (following_ && (media.pause_at_breaks || pause_wanted_)) open();
}

void BreakMedia::period_started(const PeriodRun& run) {
    const MediaSettings media = media_settings(settings_);
    if (is_break(run.preset)) {
        if (media.pause_at_breaks) pause();
        return;
    }
    // The user's own start is their input; one the cycle made may find nobody at the desk.
    resume(run.automatic() && media.resume_at_input);
}

void BreakMedia::period_ended(const PeriodEnd& end) {
    if (is_break(end.run.preset)) resume(media_settings(settings_).resume_at_input);
}

void BreakMedia::period_carried_on(const PeriodRun& run, long) {
    // Work goes on in place of the break that had begun; a break that goes on is one again.
    if (!is_break(run.preset)) {
        resume(false);
    } else if (media_settings(settings_).pause_at_breaks) {
        pause();
    }
}

void BreakMedia::period_abandoned(const PeriodRun& run, AbandonReason why) {
    // Another start or the period carried on says what follows; a closed window ends the break.
    if (why == AbandonReason::WindowClosed && is_break(run.preset)) resume(false);
}

void BreakMedia::open() {
    if (bus_ && g_dbus_connection_is_closed(bus_.get())) {
        closed_.reset();
        bus_.reset();
    }
    if (bus_ || opening_) return;
    opening_ = true;
    open_bus(MessageBus::Session, cancellable_.get(),
             [this](OpenedBus bus) { opened(std::move(bus)); });
}

void BreakMedia::opened(OpenedBus bus) {
    opening_ = false;
    if (!bus.connection) {
        // No session bus: no players to pause. The next break asks again.
        pause_wanted_ = false;
        return;
    }
    bus_ = std::move(bus.connection);
    closed_ = std::make_unique<ClosedWatch>(bus_.get(), [this] { bus_gone(); });
    players_ = std::make_unique<MediaPlayers>(bus_.get(), [this] { listed(); });
}

void BreakMedia::bus_gone() {
    // Every player went with the bus; the next break opens another.
    players_.reset();
    if (waiting_for_input_) input_.cancel();
    waiting_for_input_ = false;
}

void BreakMedia::listed() {
    if (!pause_wanted_) return;
    pause_wanted_ = false;
    pause();
}

void BreakMedia::pause() {
    // A break that starts while the last one's players wait for input keeps them held.
    if (waiting_for_input_) input_.cancel();
    waiting_for_input_ = false;
    if (!players_ || !players_->listed()) {
        pause_wanted_ = true;
        if (following_) open();
        return;
    }
    players_->pause_playing([this](const std::vector<std::string>& players) {
        if (told_) told_(Change::Paused, players);
    });
}

void BreakMedia::resume(bool at_input) {
    pause_wanted_ = false;
    if (!holding()) return;
    // Where input cannot be told, waiting for it would be waiting for ever.
    if (at_input && input_.detectable() != false) {
        if (waiting_for_input_) return;
        waiting_for_input_ = true;
        input_.when_active([this] {
            waiting_for_input_ = false;
            resume_now();
        });
        return;
    }
    resume_now();
}

void BreakMedia::resume_now() {
    if (waiting_for_input_) input_.cancel();
    waiting_for_input_ = false;
    if (!players_) return;
    players_->resume_held([this](const std::vector<std::string>& players) {
        if (told_) told_(Change::Resumed, players);
    });
}

void BreakMedia::input_changed() {
    if (waiting_for_input_ && input_.detectable() == false) resume_now();
}
