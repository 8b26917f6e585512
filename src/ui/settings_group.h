// One group of the settings window over some rows of the settings table. Its constructor makes
// its controls on the window's panel (SettingsLayout), binds their events and shows the rows'
// values from the form the window read; a save takes them back from it. A new group is a class
// of its own and one line in the window.
#pragma once

#include "settings_form.h"

class SettingsGroup {
public:
    virtual ~SettingsGroup() = default;
    SettingsGroup(const SettingsGroup&) = delete;
    SettingsGroup& operator=(const SettingsGroup&) = delete;

    // Puts its rows' values, as its controls hold them, into form, each as it will be stored;
    // where that is not what was typed (the message's line breaks), the control shows it so.
    virtual void put_into(SettingsForm& form) = 0;

protected:
    SettingsGroup() = default;
};
