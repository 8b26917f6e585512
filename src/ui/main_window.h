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
#include "desktop_hot_keys.h"
#include "ini_file.h"
#include "sound_player.h"
#include "started_by.h"
#include "tick_timer.h"
#include "timer_listener.h"
#include "timer_settings.h"

class PaintedLabel;
class RunHistory;
struct ConfigStartup;
class wxBitmapButton;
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

    // The listener and the history, when given, must outlive the window. Each finished run goes
    // into the history, which is opened when it is first needed (see open_history).
    explicit MainWindow(TimerListener* listener = nullptr, RunHistory* history = nullptr);
    ~MainWindow() override;

    // What the preset buttons, the pause button and the hot keys do; by says which of them (or
    // what else) started the run, for the history.
    void start_preset(int preset, StartedBy by = StartedBy::Button);
    void toggle_pause();

    // Opens the history and takes over the log, unless that was done before in this process, and
    // tells the user once of what stands in its way. Not at start: loading SQLite would cost the
    // timer's start its time and an idle timer its memory; the first finished run or the
    // statistics window opens it.
    void open_history();

    const Countdown& countdown() const { return countdown_; }
    const IniFile& settings() const { return settings_; }
    // The three preset buttons' labels: the stored minutes followed by 分.
    std::array<std::string, kPresetCount> preset_labels() const;

private:
    void build_controls();
    void build_layout();
    void bind_events();
    void tell_about_startup(const ConfigStartup& startup);
    void apply_saved_settings();
    void relabel_presets();
    void register_hot_keys();

    void start_countdown(int preset, long minutes, StartedBy by);
    void expect_end();
    void on_tick(wxTimerEvent& event);
    void log_finished_run();
    void record_in_history(std::chrono::system_clock::time_point ended);
    void give_end_notice();
    void show_pause_image(const char* path);
    void on_hot_key(HotKeyAction action);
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

    wxPanel* panel_ = nullptr;
    std::array<wxButton*, kPresetCount> preset_buttons_{};
    wxBitmapButton* pause_button_ = nullptr;
    PaintedLabel* remaining_label_ = nullptr;
    wxBitmapButton* minimise_button_ = nullptr;
    wxBitmapButton* log_button_ = nullptr;
    wxBitmapButton* help_button_ = nullptr;
    wxBitmapButton* settings_button_ = nullptr;

    SoundPlayer sound_player_;  // the end sounds and the settings' previews
    std::unique_ptr<TickTimer> tick_timer_;
    std::unique_ptr<DesktopHotKeys> hot_keys_;
    bool told_log_write_failure_ = false;
    bool told_history_failure_ = false;
};
