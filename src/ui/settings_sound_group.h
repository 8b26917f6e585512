// The settings window's group of the sounds: how loud the end's sound and the warning are, a file
// of the user's own for the end of work and of a break (chosen with a file dialog; empty, the
// built-in sound), the warning before an end, and the tick while work runs with its volume. Each
// sound has a button to hear it as the fields hold it now.
#pragma once

#include <functional>

#include "settings_controls.h"
#include "settings_group.h"

class SettingsLayout;
class SoundPlayer;
class wxButton;
class wxSizer;
class wxTextCtrl;
class wxWindow;

class SettingsSoundGroup : public SettingsGroup {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kSoundsBoxName = "sounds";
    static constexpr const char* kVolumeLabelName = "volume_label";
    static constexpr const char* kVolumeFieldName = "volume";
    static constexpr const char* kWorkEndFileLabelName = "work_end_file_label";
    static constexpr const char* kWorkEndFileName = "work_end_file";
    static constexpr const char* kChooseWorkEndFileName = "choose_work_end_file";
    static constexpr const char* kHearWorkEndName = "hear_work_end";
    static constexpr const char* kBreakEndFileLabelName = "break_end_file_label";
    static constexpr const char* kBreakEndFileName = "break_end_file";
    static constexpr const char* kChooseBreakEndFileName = "choose_break_end_file";
    static constexpr const char* kHearBreakEndName = "hear_break_end";
    static constexpr const char* kWarningLabelName = "warning_seconds_label";
    static constexpr const char* kWarningFieldName = "warning_seconds";
    static constexpr const char* kHearWarningName = "hear_warning";
    static constexpr const char* kTickName = "tick";
    static constexpr const char* kTickVolumeLabelName = "tick_volume_label";
    static constexpr const char* kTickVolumeFieldName = "tick_volume";
    static constexpr const char* kHearTickName = "hear_tick";

    // Beside the rows, below the groups added before it. sounds plays what is heard and must
    // outlive the group; built_in_sound is the built-in sound (1..3) chosen in the window now.
    SettingsSoundGroup(SettingsLayout& layout, const SettingsForm& form, SoundPlayer& sounds,
                       std::function<int()> built_in_sound);
    void put_into(SettingsForm& form) override;

private:
    // The file row of one end: its field, a button that chooses the file and one to hear it.
    struct FileRow {
        wxTextCtrl* field = nullptr;
        wxButton* choose = nullptr;
        wxButton* hear = nullptr;
    };
    FileRow file_row(wxSizer* rows, const wxString& label, const char* label_name,
                     const char* field_name, const char* choose_name, const char* hear_name);
    wxButton* hear_button(const char* name, const wxString& what);
    void choose_file(wxTextCtrl* field, const wxString& title);
    void hear_end(wxTextCtrl* field);
    void hear(const std::string& path, int volume);
    // What a number field holds now, when it is a volume; else its row's default.
    int volume_in(wxTextCtrl* field, const Setting& row) const;

    wxWindow* panel_;
    SoundPlayer& sounds_;
    std::function<int()> built_in_sound_;
    RowControls rows_;
    wxTextCtrl* volume_field_ = nullptr;
    FileRow work_end_;
    FileRow break_end_;
    wxTextCtrl* tick_volume_field_ = nullptr;
};
