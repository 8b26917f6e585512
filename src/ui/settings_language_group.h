// The settings window's group of the interface's language: automatic (the desktop's), Japanese
// or English, each named in itself, applied at the next start.
#pragma once

#include "settings_group.h"

class SettingsLayout;
class wxChoice;

class SettingsLanguageGroup : public SettingsGroup {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kLanguageBoxName = "language_box";
    static constexpr const char* kLanguageName = "language";
    static constexpr const char* kLanguageNoteName = "language_note";

    // Beside the rows, below the groups added before it.
    SettingsLanguageGroup(SettingsLayout& layout, const SettingsForm& form);
    void put_into(SettingsForm& form) override;

private:
    wxChoice* language_choice_ = nullptr;
};
