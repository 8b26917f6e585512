// The settings window's group for the break screen: its mode (off, gentle, firm, strict), the
// minutes a postpone lets work go on, and the postpones in a row the firm mode allows.
#pragma once

#include "settings_controls.h"
#include "settings_group.h"

class SettingsLayout;
class wxChoice;

class SettingsBreakScreenGroup : public SettingsGroup {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kBoxName = "break_screen_box";
    static constexpr const char* kModeName = "break_screen_mode";
    static constexpr const char* kPostponeMinutesLabelName = "postpone_minutes_label";
    static constexpr const char* kPostponeMinutesFieldName = "postpone_minutes";
    static constexpr const char* kPostponesInARowLabelName = "postpones_in_a_row_label";
    static constexpr const char* kPostponesInARowFieldName = "postpones_in_a_row";

    // In the further column: the one beside the rows has no room left.
    SettingsBreakScreenGroup(SettingsLayout& layout, const SettingsForm& form);
    void put_into(SettingsForm& form) override;

private:
    RowControls rows_;
    wxChoice* mode_ = nullptr;
};
