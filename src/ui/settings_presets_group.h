// The settings window's group of the presets' minutes: a row for each, its label and its field.
#pragma once

#include "preset.h"
#include "settings_controls.h"
#include "settings_group.h"

class SettingsLayout;

class SettingsPresetsGroup : public SettingsGroup {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kMinutesLabelNames[kPresetCount] = {
        "preset1_minutes_label", "preset2_minutes_label", "preset3_minutes_label"};
    static constexpr const char* kMinutesFieldNames[kPresetCount] = {
        "preset1_minutes", "preset2_minutes", "preset3_minutes"};

    SettingsPresetsGroup(SettingsLayout& layout, const SettingsForm& form);
    void put_into(SettingsForm& form) override { rows_.put_into(form); }

private:
    RowControls rows_;
};

// A table one short still compiles, with a null where the last name should be.
static_assert(SettingsPresetsGroup::kMinutesLabelNames[kPresetCount - 1] != nullptr &&
                  SettingsPresetsGroup::kMinutesFieldNames[kPresetCount - 1] != nullptr,
              "names for every preset's row");
