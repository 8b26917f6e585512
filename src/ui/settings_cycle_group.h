// The settings window's group of the cycle of work and breaks: the long break's count, the
// periods that start by themselves, the pause while the screen is locked, the notification at
// every end and what an extension adds. Where the desktop does not tell the lock, its option is
// greyed with a note that says why.
#pragma once

#include "settings_controls.h"
#include "settings_group.h"

class SettingsLayout;
class wxCheckBox;
class wxSizer;
class wxStaticText;

class SettingsCycleGroup : public SettingsGroup {
public:
    // Names of its controls, for finding them with FindWindowByName.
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

    // Beside the rows, below the groups added before it.
    SettingsCycleGroup(SettingsLayout& layout, const SettingsForm& form);
    void put_into(SettingsForm& form) override { rows_.put_into(form); }

    // Whether this desktop tells when the session is locked; until it is known, it does. true
    // when the note came or went, and the window must be laid out again.
    bool show_lock_detectable(bool detectable);

private:
    RowControls rows_;
    wxCheckBox* pause_on_lock_box_ = nullptr;
    wxStaticText* lock_note_ = nullptr;
};
