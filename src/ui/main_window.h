// The main window: three presets, the remaining time, pause and resume, and the small buttons.
// It owns the settings and the countdown for as long as it is open.
#pragma once

#include <wx/frame.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "countdown.h"
#include "cycle.h"
#include "desktop_hot_keys.h"
#include "ini_file.h"
#include "screen_lock.h"
#include "sound_player.h"
#include "started_by.h"
#include "tick_timer.h"
#include "timer_listener.h"
#include "timer_settings.h"

class PaintedLabel;
class PictureButton;
class RunHistory;
struct ConfigStartup;
class wxButton;
class wxPanel;

class MainWindow : public wxFrame {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kPresetNames[kPresetCount] = {"preset1", "preset2", "preset3"};
    static constexpr const char* kPauseName = "pause";
    static constexpr const char* kRemainingName = "remaining";
    static constexpr const char* kMinimiseName = "minimise";
    static constexpr const char* kLogName = "log";
    static constexpr const char* kSettingsName = "settings";
    static constexpr const char* kHelpName = "help";
    // The id every countdown's tick timer carries; tests send ticks with it rather than wait.
    static constexpr int kTickTimerId = wxID_HIGHEST + 1;

    // The listener and the history, when given, must outlive the window. Each finished run goes
    // into the history, which is opened when it is first needed (see open_history).
    explicit MainWindow(TimerListener* listener = nullptr, RunHistory* history = nullptr);
    ~MainWindow() override;

    // What the preset buttons, the pause button and the hot keys do; by says which of them (or
    // what else) started the run, for the history.
    void start_preset(int preset, StartedBy by = StartedBy::Button);
    void toggle_pause();
    // Starts the period that comes next in the cycle, as its preset button would.
    void start_next(StartedBy by = StartedBy::Button);
    Period next_period() const;
    // Whether the session is locked, as the desktop said last; false while nothing is watched.
    bool session_locked() const { return screen_lock_ && screen_lock_->locked(); }

    // Opens the history and takes over the log, unless that was done before in this process, and
    // tells the user once of what stands in its way. Not at start: loading SQLite would cost the
    // timer's start its time and an idle timer its memory; the first finished run or the
    // statistics window opens it.
    void open_history();

    // Tells the listener the countdown, the preset labels and the next period as they stand, for
    // one that came after they were told.
    void report_state();

    const Countdown& countdown() const { return countdown_; }
    const IniFile& settings() const { return settings_; }
    // The three preset buttons' labels: the stored minutes followed by 分.
    std::array<std::string, kPresetCount> preset_labels() const;

private:
    void build_controls();
    void build_layout();
    void bind_events();
    void tell_about_startup(const ConfigStartup& startup);
    void tell_about_pictures();
    void apply_saved_settings();
    void relabel_presets();
    void register_hot_keys();

    bool start_countdown(int preset, long minutes, StartedBy by);
    void start_period(Period period, StartedBy by);
    ToggleResult pause_or_resume();
    void expect_end();
    void on_tick(wxTimerEvent& event);
    void finish_period();
    void log_finished_run();
    bool give_end_notice();
    void record_in_history(std::chrono::system_clock::time_point ended);
    void report_next_period();
    void watch_screen_lock();
    void on_screen_lock_changed();
    void show_lock_detectable_in(wxWindow* settings_window);
    void on_hot_key(HotKeyAction action);
    void on_hot_keys_held(const HotKeyHolding& holding);
    // What the settings window says about the hot keys; empty when there is nothing to say.
    wxString hot_keys_note() const;
    void report_countdown();

    void on_minimise_clicked(wxCommandEvent& event);
    void on_log_clicked(wxCommandEvent& event);
    void on_settings_clicked(wxCommandEvent& event);
    void on_help_clicked(wxCommandEvent& event);

    TimerListener* listener_;
    RunHistory* history_;
    IniFile settings_;
    Countdown countdown_;
    // The countdown started last, as the history records it when it completes.
    struct RunStart {
        std::chrono::system_clock::time_point at;  // the instant its log entry's start shows
        int preset = 0;
        long minutes = 0;
        StartedBy by = StartedBy::Unknown;
    };
    std::optional<RunStart> run_start_;
    // While the countdown runs, the wall-clock instant it completes.
    std::optional<std::chrono::system_clock::time_point> ends_at_;
    Cycle cycle_;
    Period period_ = Period::Work;  // of the countdown started last
    // The session's lock, watched once the settings pause for it or a settings window asks.
    std::unique_ptr<ScreenLock> screen_lock_;
    bool paused_by_lock_ = false;               // the lock paused the countdown, not the user
    std::optional<Period> start_after_unlock_;  // an automatic start held back by the lock
    // Fires when an hour's rest turns the next period to work, so that the bus tells it.
    wxTimer fresh_start_timer_;

    wxPanel* panel_ = nullptr;
    std::array<wxButton*, kPresetCount> preset_buttons_{};
    PictureButton* pause_button_ = nullptr;
    PaintedLabel* remaining_label_ = nullptr;
    PictureButton* minimise_button_ = nullptr;
    PictureButton* log_button_ = nullptr;
    PictureButton* help_button_ = nullptr;
    PictureButton* settings_button_ = nullptr;

    SoundPlayer sound_player_;  // the end sounds and the settings' previews
    std::unique_ptr<TickTimer> tick_timer_;
    std::unique_ptr<DesktopHotKeys> hot_keys_;
    bool told_log_write_failure_ = false;
    std::string told_refused_keys_;  // the keys last said to be refused
    bool told_history_failure_ = false;
};
