// The settings window's group of the daily goal: the work every day is to reach, and a field for
// each weekday that differs (empty: every day's goal; 0: a day off). In the column further on,
// with the working hours the week's other shape, so that the window grows no taller.
#pragma once

#include <array>

#include "settings_controls.h"
#include "settings_group.h"

class SettingsLayout;
class wxTextCtrl;

class SettingsGoalGroup : public SettingsGroup {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kGoalBoxName = "goal";
    static constexpr const char* kGoalLabelName = "goal_minutes_label";
    static constexpr const char* kGoalFieldName = "goal_minutes";
    // Monday first, as setting::kWeekGoals.
    static constexpr std::array<const char*, 7> kDayFieldNames = {
        "goal_mon", "goal_tue", "goal_wed", "goal_thu", "goal_fri", "goal_sat", "goal_sun"};
    static constexpr std::array<const char*, 7> kDayLabelNames = {
        "goal_mon_label", "goal_tue_label", "goal_wed_label", "goal_thu_label",
        "goal_fri_label", "goal_sat_label", "goal_sun_label"};

    // In the column further on, below the groups added there before it.
    SettingsGoalGroup(SettingsLayout& layout, const SettingsForm& form);
    void put_into(SettingsForm& form) override;

private:
    RowControls rows_;
    std::array<wxTextCtrl*, 7> day_fields_{};
};
