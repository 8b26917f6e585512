// The user's media players and the breaks, as [media] asks: as a break starts, every player on
// the session bus that plays is paused (MediaPlayers); as the break ends, or as work starts, those
// still paused as the timer left them are resumed, at once or at the first input after that. It
// follows the session's events, and reaches the bus only while the option is on or it holds a
// player.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bus_connection.h"
#include "glib_ptr.h"
#include "ini_file.h"
#include "media_players.h"
#include "session_observer.h"
#include "session_ports.h"

class TimerSession;

class BreakMedia : private SessionObserver {
public:
    enum class Change { Paused, Resumed };
    // The players paused at this break, or resumed after it, so far (MediaPlayers::Told).
    using Told = std::function<void(Change change, const std::vector<std::string>& players)>;

    // session, settings and input must outlive this object; it follows session from now on,
    // reading settings as each event comes. input is a watch of its own: the session's asks one
    // thing at a time.
    BreakMedia(TimerSession& session, const IniFile& settings, IdleWatch& input, Told told);
    // A player it holds is resumed: the break ends with the timer.
    ~BreakMedia() override;
    BreakMedia(const BreakMedia&) = delete;
    BreakMedia& operator=(const BreakMedia&) = delete;

    // The session bus may be reached from now on: once the timer's window is on its way to the
    // screen, as the other views of the desktop. A break that started before is paused then.
    void follow();
    // Whether it holds any player now, for the tests.
    bool holding() const { return players_ && players_->holding(); }

private:
    // Told after every save, and so the place to follow the settings.
    void presets_changed(const std::array<std::string, kPresetCount>& labels) override;
    void period_started(const PeriodRun& run) override;
    void period_ended(const PeriodEnd& end) override;
    void period_carried_on(const PeriodRun& run, long added) override;
    void period_abandoned(const PeriodRun& run, AbandonReason why) override;

    void settle();
    void open();
    void opened(OpenedBus bus);
    void bus_gone();
    void listed();
    void pause();
    void resume(bool at_input);
    void resume_now();
    void input_changed();

    TimerSession& session_;
    const IniFile& settings_;
    IdleWatch& input_;
    Told told_;
    bool following_ = false;
    bool pause_wanted_ = false;  // a break started before the players were known
    bool waiting_for_input_ = false;
    glib::Object<GCancellable> cancellable_{g_cancellable_new()};
    bool opening_ = false;
    glib::Object<GDBusConnection> bus_;
    std::unique_ptr<ClosedWatch> closed_;
    std::unique_ptr<MediaPlayers> players_;
};
