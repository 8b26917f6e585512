// The main window: three presets, the remaining time, pause and resume, and the small buttons;
// the time's context menu (a right click, the menu key or Shift+F10) names the task. A view of
// the timer's session: it shows what the session tells it, sends its clicks there, and says once
// what the user should know. Closing it ends the session's countdown.
#pragma once

#include <wx/frame.h>
#include <wx/weakref.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_repair.h"
#include "preset.h"
#include "session_observer.h"

class EndPopup;
class HookRunner;
class IniFile;
class PaintedLabel;
class PictureButton;
class SoundPlayer;
class TimerControl;
class TimerHotKeys;
class TimerSession;
class wxButton;
class wxPanel;

// What the main window shows and calls; each must outlive the window.
struct MainWindowUses {
    TimerSession& session;     // what it is a view of
    IniFile& settings;         // its hot keys' and its settings window's
    SoundPlayer& sounds;       // the settings window's previews
    TimerControl& control;     // the statistics, as the panel opens them
    std::string history_file;  // named when a run could not be stored there
    HookRunner& hooks;         // the settings window lists them
};

class MainWindow : public wxFrame, private SessionObserver {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kPresetNames[kPresetCount] = {"preset1", "preset2", "preset3"};
    static constexpr const char* kPauseName = "pause";
    static constexpr const char* kRemainingName = "remaining";
    static constexpr const char* kMinimiseName = "minimise";
    static constexpr const char* kLogName = "log";
    static constexpr const char* kSettingsName = "settings";
    static constexpr const char* kHelpName = "help";

    // startup: what loading its settings found, told once the window is up.
    MainWindow(const MainWindowUses& uses, const ConfigStartup& startup);
    ~MainWindow() override;

private:
    void build_controls();
    void build_layout();
    void bind_events();
    void tell_later(const wxString& text);
    // Which preset runs, where it stands in the cycle and why a pause is there, as the session
    // tells it now: shown only where it changed.
    void show_what_runs(const Countdown& countdown);
    void show_preset_label(Preset preset);

    // What the session tells.
    void countdown_changed(const Countdown& countdown,
                           std::optional<std::chrono::system_clock::time_point> ends_at) override;
    void presets_changed(const std::array<std::string, kPresetCount>& labels) override;
    void end_message_due(const std::string& message) override;
    void period_started(const PeriodRun& run) override;
    void start_refused(Preset preset) override;
    void run_not_stored(RunStore where) override;
    void end_sound_replaced(const std::string& file) override;

    // The task: the time's menu, and the dialog it opens.
    void on_context_menu(wxContextMenuEvent& event);
    void choose_task(const wxPoint& at);
    void ask_for_task();

    void on_minimise_clicked(wxCommandEvent& event);
    void on_log_clicked(wxCommandEvent& event);
    void on_settings_clicked(wxCommandEvent& event);
    void on_help_clicked(wxCommandEvent& event);

    TimerSession& session_;
    IniFile& settings_;
    SoundPlayer& sounds_;
    HookRunner& hooks_;
    TimerControl& control_;
    const std::string history_file_;

    wxPanel* panel_ = nullptr;
    std::array<wxButton*, kPresetCount> preset_buttons_{};
    PictureButton* pause_button_ = nullptr;
    PaintedLabel* remaining_label_ = nullptr;
    PictureButton* minimise_button_ = nullptr;
    PictureButton* log_button_ = nullptr;
    PictureButton* help_button_ = nullptr;
    PictureButton* settings_button_ = nullptr;

    bool shows_play_ = false;  // the pause button shows the resume picture
    // What show_what_runs shows now.
    std::optional<Preset> marked_preset_;
    std::array<wxString, kPresetCount> preset_labels_;
    struct ShownPeriod {
        std::optional<Preset> running;
        long number = 0;
        long of = 0;
        PauseReason pause = PauseReason::None;
        bool operator==(const ShownPeriod& o) const {
            return running == o.running && number == o.number && of == o.of && pause == o.pause;
        }
    };
    ShownPeriod shown_;
    wxColour time_colour_;  // the time's own, on the white window
    // The end messages still open: those of the end just passed, and those of earlier ends.
    std::vector<wxWeakRef<EndPopup>> this_ends_popups_;
    std::vector<wxWeakRef<EndPopup>> earlier_popups_;
    std::unique_ptr<TimerHotKeys> hot_keys_;
    bool told_log_write_failure_ = false;
    bool told_history_failure_ = false;
};

// A table one short still compiles, with a null where the last name should be.
static_assert(MainWindow::kPresetNames[kPresetCount - 1] != nullptr, "a name for every preset");
