// The settings window: a frame that holds the groups over the rows of the settings table (the
// presets, the log, the end notice, the hot keys, the cycle of work and breaks, the user away or
// busy, the interface's language, applied at the next start, the working hours and the user's
// hooks), the buttons and the save. It
// edits the settings it is given, follows what the session can tell of the desktop, and tells the
// session of a save; what else depends on the settings (the hot keys) is the owner's business.
#pragma once

#include <wx/frame.h>

#include <functional>
#include <memory>
#include <vector>

#include "session_observer.h"

class FittingPanel;
class HookRunner;
class IniFile;
class SettingsCycleGroup;
class SettingsForm;
class SettingsGroup;
class SettingsPresenceGroup;
class SoundPlayer;
class TimerSession;
class wxButton;
class wxSizer;
class wxToggleButton;

// What the settings window edits and tells; each must outlive the window.
struct SettingsWindowUses {
    TimerSession& session;  // told of a save; tells whether the lock, input, being busy are known
    IniFile& settings;      // what the window edits
    SoundPlayer& sounds;    // the previews
    HookRunner& hooks;      // listed, and run with a sample event
};

class SettingsWindow : public wxFrame, private SessionObserver {
public:
    // Names of its own controls, for finding them with FindWindowByName; each group names its.
    static constexpr const char* kIntroName = "intro";
    static constexpr const char* kCancelName = "cancel";
    static constexpr const char* kSaveName = "save";
    // Shows and hides the column of working hours and hooks, which is hidden as it opens.
    static constexpr const char* kMoreName = "more";

    // keys_note: what the user should know about the hot keys (the desktop decides them, or
    // another program holds some), shown below the modifiers; none when empty. on_saved runs
    // after the new values were stored in the settings (and, if possible, written to config.ini)
    // and the session was told.
    SettingsWindow(wxWindow* owner, const SettingsWindowUses& uses, const wxString& keys_note,
                   std::function<void()> on_saved);
    ~SettingsWindow() override;

private:
    void build_groups(const SettingsWindowUses& uses, const wxString& keys_note);
    template <typename Group, typename... Made>
    Group* add(Made&&... made);
    SettingsForm form_from_groups();
    void fit_to_groups();
    void show_further(bool shown);
    // Whether what is wrong in values is in the column further on.
    static bool wrong_further_on(const SettingsForm& values);

    // The options the desktop lets the session follow, greyed where it does not.
    void lock_changed() override;
    void presence_changed() override;

    void on_save_clicked(wxCommandEvent& event);
    void on_key(wxKeyEvent& event);
    void on_close(wxCloseEvent& event);

    TimerSession& session_;
    IniFile& settings_;
    std::function<void()> on_saved_;

    std::vector<std::unique_ptr<SettingsGroup>> groups_;
    SettingsCycleGroup* cycle_ = nullptr;
    SettingsPresenceGroup* presence_ = nullptr;
    wxButton* save_button_ = nullptr;
    FittingPanel* content_ = nullptr;  // every group's controls, scrolled where the screen is small
    wxToggleButton* more_button_ = nullptr;
    wxSizer* further_ = nullptr;  // the panel's sizer holds it
};
