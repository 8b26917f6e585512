#include "portal_shortcut_list.h"

#include <array>

namespace {

struct Offered {
    HotKeyAction action;
    const char* name;
    const char* description;
};

constexpr std::array<Offered, 4> kOffered{{
    {HotKeyAction::StartPreset1, "timer-1", "タイマー1を開始"},
    {HotKeyAction::StartPreset2, "timer-2", "タイマー2を開始"},
    {HotKeyAction::StartPreset3, "timer-3", "タイマー3を開始"},
    {HotKeyAction::Toggle, "pause-resume", "タイマーの一時停止・再開"},
}};

// The main-row digit of the action's hot key; a trigger names one key, and the keypad twin is
// left to the desktop.
std::string digit_of(HotKeyAction action) {
    for (const auto& key : kHotKeys) {
        if (key.action == action && key.virtual_key >= '0' && key.virtual_key <= '9') {
            return std::string(1, static_cast<char>(key.virtual_key));
        }
    }
    return "";
}

}  // namespace

std::string preferred_trigger(unsigned modifiers, const std::string& key) {
    std::string trigger;
    if (modifiers & hotkey::kControl) trigger += "CTRL+";
    if (modifiers & hotkey::kAlt) trigger += "ALT+";
    if (modifiers & hotkey::kShift) trigger += "SHIFT+";
    if (modifiers & hotkey::kWin) trigger += "LOGO+";
    return trigger + key;
}

std::vector<PortalShortcut> portal_shortcut_list(unsigned modifiers) {
    std::vector<PortalShortcut> list;
    for (const auto& offered : kOffered) {
        const std::string trigger = preferred_trigger(modifiers, digit_of(offered.action));
        list.push_back({std::string(offered.name) + "@" + trigger, offered.description, trigger,
                        offered.action});
    }
    return list;
}

std::optional<HotKeyAction> portal_shortcut_action(const std::vector<PortalShortcut>& list,
                                                   const std::string& id) {
    for (const auto& shortcut : list) {
        if (shortcut.id == id) return shortcut.action;
    }
    return std::nullopt;
}
