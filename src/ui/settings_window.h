// The settings window: presets, log size, end notice, sound, message, hot-key modifiers, the
// cycle of work and breaks, the user away or busy, and the interface's language (applied at the
// next start). It edits the settings it is given and reports a successful save; what depends on the
// settings (button labels, hot keys, the cycle) is the owner's business.
#pragma once

#include <wx/frame.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "ini_file.h"
#include "preset.h"
#include "settings_form.h"
#include "sound_player.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

class SettingsWindow : public wxFrame {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kIntroName = "intro";
    static constexpr const char* kMinutesLabelNames[kPresetCount] = {
        "preset1_minutes_label", "preset2_minutes_label", "preset3_minutes_label"};
    static constexpr const char* kMinutesFieldNames[kPresetCount] = {
        "preset1_minutes", "preset2_minutes", "preset3_minutes"};
    static constexpr const char* kLogSizeLabelName = "log_size_label";
    static constexpr const char* kLogSizeFieldName = "log_size";
    static constexpr const char* kEndActionName = "end_action";
    static constexpr const char* kSoundName = "sound";
    static constexpr const char* kEndMessageName = "end_message";
    static constexpr const char* kModifierNames[4] = {"alt", "ctrl", "shift", "windows"};
    static constexpr const char* kKeysNoteName = "keys_note";
    static constexpr const char* kCycleBoxName = "cycle";
    static constexpr const char* kLongBreakEveryLabelName = "long_break_every_label";
    static constexpr const char* kLongBreakEveryFieldName = "long_break_every";
    static constexpr const char* kAutoStartBreaksName = "auto_start_breaks";
    static constexpr const char* kAutoStartWorkName = "auto_start_work";
    static constexpr const char* kPauseOnLockName = "pause_on_lock";
    static constexpr const char* kLockNoteName = "lock_note";
    static constexpr const char* kNotifyName = "notify";
    static constexpr const char* kExtendMinutesLabelName = "extend_minutes_label";
    static constexpr const char* kExtendMinutesFieldName = "extend_minutes";
    static constexpr const char* kPresenceBoxName = "presence";
    static constexpr const char* kIdleMinutesLabelName = "idle_pause_minutes_label";
    static constexpr const char* kIdleMinutesFieldName = "idle_pause_minutes";
    static constexpr const char* kStartWorkOnActivityName = "start_work_on_activity";
    static constexpr const char* kIdleNoteName = "idle_note";
    static constexpr const char* kQuietWhenBusyName = "quiet_when_busy";
    static constexpr const char* kBusyNoteName = "busy_note";
    static constexpr const char* kLanguageBoxName = "language_box";
    static constexpr const char* kLanguageName = "language";
    static constexpr const char* kLanguageNoteName = "language_note";
    static constexpr const char* kCancelName = "cancel";
    static constexpr const char* kSaveName = "save";

    // settings and sounds must outlive the window: the owner holds them all. sounds plays the
    // previews. keys_note: what the user should know about the hot keys (the desktop decides
    // them, or another program holds some), shown below the modifiers; none when empty.
    // on_saved runs after the new values were stored in settings (and, if possible, written to
    // config.ini).
    SettingsWindow(wxWindow* owner, IniFile& settings, SoundPlayer& sounds,
                   const wxString& keys_note, std::function<void()> on_saved);

    // Whether this desktop tells when the session is locked. Where it does not, the option to
    // pause for the lock is greyed, with a note that says why; until it is known, it is open.
    void show_lock_detectable(bool detectable);
    // Likewise whether it tells the time since the last input (idle), and whether the user is
    // busy (busy).
    void show_presence_detectable(bool idle, bool busy);

private:
    void build_controls(const wxString& keys_note);
    wxSizer* build_cycle_group(wxWindow* panel);
    wxSizer* build_presence_group(wxWindow* panel);  // settings_presence_group.cpp
    wxSizer* build_language_group(wxWindow* panel);
    // A field for a number setting, and a check box for a flag, each shown from and read into
    // the form through its row.
    wxTextCtrl* number_field(wxWindow* panel, const Setting& setting, const char* name);
    // A number field with its label before it, both with the tip.
    wxSizer* number_row(wxWindow* panel, const Setting& setting, const wxString& text,
                        const char* label_name, const char* field_name, const wxString& tip);
    wxCheckBox* flag_box(wxWindow* panel, const Setting& setting, const wxString& text,
                         const char* name);
    void show_form(const SettingsForm& form);
    SettingsForm form_from_controls() const;
    void enable_for_end_action();

    void on_end_action_changed(wxCommandEvent& event);
    void on_sound_changed(wxCommandEvent& event);
    void on_save_clicked(wxCommandEvent& event);
    void on_cancel_clicked(wxCommandEvent& event);
    void on_key(wxKeyEvent& event);
    void on_close(wxCloseEvent& event);

    IniFile& settings_;
    SoundPlayer& sounds_;
    std::function<void()> on_saved_;

    std::vector<std::pair<wxTextCtrl*, const Setting*>> number_fields_;
    std::vector<std::pair<wxCheckBox*, const Setting*>> flag_boxes_;
    wxRadioBox* end_action_choice_ = nullptr;
    wxRadioBox* sound_choice_ = nullptr;
    int previewed_sound_ = 1;  // the sound (1..3) selected before the last click
    wxTextCtrl* end_message_field_ = nullptr;
    wxCheckBox* pause_on_lock_box_ = nullptr;
    wxStaticText* lock_note_ = nullptr;
    wxTextCtrl* idle_minutes_field_ = nullptr;
    wxCheckBox* start_on_input_box_ = nullptr;
    wxStaticText* idle_note_ = nullptr;
    wxCheckBox* quiet_box_ = nullptr;
    wxStaticText* busy_note_ = nullptr;
    wxChoice* language_choice_ = nullptr;
    wxButton* cancel_button_ = nullptr;
    wxButton* save_button_ = nullptr;
};

// A table one short still compiles, with a null where the last name should be.
static_assert(SettingsWindow::kMinutesLabelNames[kPresetCount - 1] != nullptr &&
                  SettingsWindow::kMinutesFieldNames[kPresetCount - 1] != nullptr,
              "names for every preset's row");
