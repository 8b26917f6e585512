// The settings window's group of the hot keys: the modifiers pressed with 1, 2 and 3 to start a
// preset, and below them what the user should know about the keys.
#pragma once

#include <wx/string.h>

#include "settings_controls.h"
#include "settings_group.h"

class SettingsLayout;

class SettingsHotKeysGroup : public SettingsGroup {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kModifierNames[4] = {"alt", "ctrl", "shift", "windows"};
    static constexpr const char* kKeysNoteName = "keys_note";

    // keys_note: the desktop decides the keys, or another program holds some; none when empty.
    SettingsHotKeysGroup(SettingsLayout& layout, const SettingsForm& form,
                         const wxString& keys_note);
    void put_into(SettingsForm& form) override { rows_.put_into(form); }

private:
    RowControls rows_;
};
