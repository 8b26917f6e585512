// The settings window's group of working hours: a field per weekday for its ranges
// ("09:00-12:00 13:00-18:00"), and the hour a pause until tomorrow ends at. The window checks
// the ranges as it saves (validate_form).
#pragma once

#include <array>

#include "settings_group.h"

class SettingsLayout;
class wxTextCtrl;

class SettingsHoursGroup : public SettingsGroup {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kHoursBoxName = "hours";
    // Monday first, as setting::kWeekHours.
    static constexpr const char* kDayFieldNames[7] = {
        "hours_mon", "hours_tue", "hours_wed", "hours_thu", "hours_fri", "hours_sat", "hours_sun"};
    static constexpr const char* kDayLabelNames[7] = {
        "hours_mon_label", "hours_tue_label", "hours_wed_label", "hours_thu_label",
        "hours_fri_label", "hours_sat_label", "hours_sun_label"};
    static constexpr const char* kPauseUntilLabelName = "pause_until_tomorrow_label";
    static constexpr const char* kPauseUntilFieldName = "pause_until_tomorrow";

    // In the column beyond the groups beside the rows.
    SettingsHoursGroup(SettingsLayout& layout, const SettingsForm& form);
    void put_into(SettingsForm& form) override;

private:
    std::array<wxTextCtrl*, 7> day_fields_{};
    wxTextCtrl* pause_until_field_ = nullptr;
};
