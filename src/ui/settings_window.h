// The settings window: a frame that holds the groups over the rows of the settings table (the
// presets, the log, the end notice, the hot keys, the cycle of work and breaks, the user away or
// busy, and the interface's language, applied at the next start), the buttons and the save. It
// edits the settings it is given and reports a successful save; what depends on the settings
// (button labels, hot keys, the cycle) is the owner's business.
#pragma once

#include <wx/frame.h>

#include <functional>
#include <memory>
#include <vector>

class IniFile;
class SettingsCycleGroup;
class SettingsForm;
class SettingsGroup;
class SettingsPresenceGroup;
class SoundPlayer;
class wxButton;

class SettingsWindow : public wxFrame {
public:
    // Names of its own controls, for finding them with FindWindowByName; each group names its.
    static constexpr const char* kIntroName = "intro";
    static constexpr const char* kCancelName = "cancel";
    static constexpr const char* kSaveName = "save";

    // settings and sounds must outlive the window: the owner holds them all. sounds plays the
    // previews. keys_note: what the user should know about the hot keys (the desktop decides
    // them, or another program holds some), shown below the modifiers; none when empty.
    // on_saved runs after the new values were stored in settings (and, if possible, written to
    // config.ini).
    SettingsWindow(wxWindow* owner, IniFile& settings, SoundPlayer& sounds,
                   const wxString& keys_note, std::function<void()> on_saved);
    ~SettingsWindow() override;

    // Whether this desktop tells when the session is locked. Where it does not, the option to
    // pause for the lock is greyed, with a note that says why; until it is known, it is open.
    void show_lock_detectable(bool detectable);
    // Likewise whether it tells the time since the last input (idle), and whether the user is
    // busy (busy).
    void show_presence_detectable(bool idle, bool busy);

private:
    void build_groups(SoundPlayer& sounds, const wxString& keys_note);
    template <typename Group, typename... Made>
    Group* add(Made&&... made);
    SettingsForm form_from_groups();
    void fit_to_groups();

    void on_save_clicked(wxCommandEvent& event);
    void on_key(wxKeyEvent& event);
    void on_close(wxCloseEvent& event);

    IniFile& settings_;
    std::function<void()> on_saved_;

    std::vector<std::unique_ptr<SettingsGroup>> groups_;
    SettingsCycleGroup* cycle_ = nullptr;
    SettingsPresenceGroup* presence_ = nullptr;
    wxButton* save_button_ = nullptr;
};
