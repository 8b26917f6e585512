// The settings window's group for the user away from the desk or busy: the minutes without input
// before work pauses, work that waits for the first input after a break, and the end's notice
// held while busy. Where the desktop tells neither, its options are greyed with a note.
#pragma once

#include "settings_controls.h"
#include "settings_group.h"

class SettingsLayout;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

class SettingsPresenceGroup : public SettingsGroup {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kPresenceBoxName = "presence";
    static constexpr const char* kIdleMinutesLabelName = "idle_pause_minutes_label";
    static constexpr const char* kIdleMinutesFieldName = "idle_pause_minutes";
    static constexpr const char* kStartWorkOnActivityName = "start_work_on_activity";
    static constexpr const char* kIdleNoteName = "idle_note";
    static constexpr const char* kQuietWhenBusyName = "quiet_when_busy";
    static constexpr const char* kBusyNoteName = "busy_note";

    // Beside the rows, below the groups added before it.
    SettingsPresenceGroup(SettingsLayout& layout, const SettingsForm& form);
    void put_into(SettingsForm& form) override { rows_.put_into(form); }

    // Whether this desktop tells the time since the last input (idle), and whether the user is
    // busy (busy); until it is known, it does. true when a note came or went, and the window
    // must be laid out again.
    bool show_detectable(bool idle, bool busy);

private:
    RowControls rows_;
    wxStaticText* idle_minutes_label_ = nullptr;
    wxTextCtrl* idle_minutes_field_ = nullptr;
    wxCheckBox* start_on_input_box_ = nullptr;
    wxStaticText* idle_note_ = nullptr;
    wxCheckBox* quiet_box_ = nullptr;
    wxStaticText* busy_note_ = nullptr;
};
