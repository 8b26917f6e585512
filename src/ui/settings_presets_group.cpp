/*
 * Adds a label and a number field for each entry of kPresets, in that order, then fills the fields
 * from the form.
 */
#include "settings_presets_group.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "accessible_names.h"
#include "settings_layout.h"
#include "ui_text.h"

SettingsPresetsGroup::SettingsPresetsGroup(SettingsLayout& layout, const SettingsForm& form)
    : rows_(layout.panel()) {
    // The long break's field has a border of 3, the others' 5.
    for (const Preset preset : kPresets) {
        const PresetFacts& facts = facts_of(preset);
        // The same index picks both names, so the tables in the header must follow the order of
        // preset_index().
        const std::size_t i = preset_index(preset);
        wxStaticText* label =
            named_label(layout.panel(), tr(facts.minutes_label), kMinutesLabelNames[i]);
        wxTextCtrl* minutes = rows_.number_field(facts.minutes, kMinutesFieldNames[i]);
        label_for_readers(label, minutes);
        layout.add_labelled(label, minutes, preset == Preset::LongBreak ? 3 : 5);
    }
    rows_.show(form);
}
