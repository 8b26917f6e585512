// The settings window's group of what ends a countdown: the sound or the message, which sound
// (each new choice played as a preview) and the message, the one of the two not in use greyed.
#pragma once

#include "settings_group.h"

class SettingsLayout;
class SoundPlayer;
class wxRadioBox;
class wxTextCtrl;

class SettingsEndNoticeGroup : public SettingsGroup {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kEndActionName = "end_action";
    static constexpr const char* kSoundName = "sound";
    static constexpr const char* kEndMessageName = "end_message";

    // sounds plays the previews and must outlive the group.
    SettingsEndNoticeGroup(SettingsLayout& layout, const SettingsForm& form, SoundPlayer& sounds);
    void put_into(SettingsForm& form) override;
    // The built-in sound (1..3) chosen now.
    int chosen_sound() const;

private:
    void show(const SettingsForm& form);
    void enable_for_end_action();
    void preview_sound();

    SoundPlayer& sounds_;
    wxRadioBox* end_action_choice_ = nullptr;
    wxRadioBox* sound_choice_ = nullptr;
    int previewed_sound_ = 1;  // the sound (1..3) selected before the last click
    wxTextCtrl* end_message_field_ = nullptr;
};
