// The settings window's group of the media players: whether those that play are paused while a
// break runs, and whether they are resumed only at the first input after it. The second means
// nothing without the first, and is greyed while the first is off.
#pragma once

#include "settings_controls.h"
#include "settings_group.h"

class SettingsLayout;
class wxCheckBox;

class SettingsMediaGroup : public SettingsGroup {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kMediaBoxName = "media";
    static constexpr const char* kPauseAtBreaksName = "pause_at_breaks";
    static constexpr const char* kResumeAtInputName = "resume_at_input";

    // Beside the rows, below the groups added before it.
    SettingsMediaGroup(SettingsLayout& layout, const SettingsForm& form);
    void put_into(SettingsForm& form) override { rows_.put_into(form); }

private:
    void follow_pause_box();

    RowControls rows_;
    wxCheckBox* pause_box_ = nullptr;
    wxCheckBox* resume_box_ = nullptr;
};
