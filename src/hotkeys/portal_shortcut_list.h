// The four shortcuts offered to a desktop that decides the keys itself: start each preset, pause
// or resume. Each carries the combination the user chose in the settings as a preference.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hot_keys.h"
#include "translatable.h"

struct PortalShortcut {
    // Unique for one preference: desktops keep the key they first stored under an id, so a new
    // modifier set must come with new ids for the change to take effect.
    std::string id;
    std::string description;
    std::string preferred_trigger;  // in the XDG shortcuts form, e.g. "CTRL+ALT+1"
    HotKeyAction action;
};

// The hotkey::Modifier bits with the key, in the XDG shortcuts form.
std::string preferred_trigger(unsigned modifiers, const std::string& key);

// The four shortcuts for this modifier set, in the order presets 1, 2, 3, then pause.
std::vector<PortalShortcut> portal_shortcut_list(unsigned modifiers,
                                                 const Translator& texts = source_texts());

// The action of the shortcut with this id in the list.
std::optional<HotKeyAction> portal_shortcut_action(const std::vector<PortalShortcut>& list,
                                                   const std::string& id);
