// The settings window's group of the log: how many finished runs config.ini keeps.
#pragma once

#include "settings_controls.h"
#include "settings_group.h"

class SettingsLayout;

class SettingsLogGroup : public SettingsGroup {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kLogSizeLabelName = "log_size_label";
    static constexpr const char* kLogSizeFieldName = "log_size";

    SettingsLogGroup(SettingsLayout& layout, const SettingsForm& form);
    void put_into(SettingsForm& form) override { rows_.put_into(form); }

private:
    RowControls rows_;
};
