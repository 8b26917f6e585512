#include "portal_shortcut_list.h"

namespace {

// The ids desktops store the keys under: "timer-1" .. "timer-3" and "pause-resume". They stay
// as they are from version to version, or the desktop would forget the user's keys.
std::string id_of(HotKeyAction action) {
    return action.toggles() ? "pause-resume"
                            : "timer-" + std::to_string(preset_number(*action.preset));
}

std::string description_of(HotKeyAction action, const Translator& texts) {
    return action.toggles() ? texts.text(N_("タイマーの一時停止・再開"))
                            : fill(texts.text(N_("タイマー%sを開始")),
                                   {std::to_string(preset_number(*action.preset))});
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

std::vector<PortalShortcut> portal_shortcut_list(unsigned modifiers, const Translator& texts) {
    std::vector<PortalShortcut> list;
    // A trigger names one key: the main row's; the keypad twin is left to the desktop.
    for (const auto& key : kHotKeys) {
        if (key.virtual_key != digit_key(KeyRow::Main, digit_of(key.action))) continue;
        const std::string trigger =
            preferred_trigger(modifiers, std::to_string(digit_of(key.action)));
        list.push_back({id_of(key.action) + "@" + trigger, description_of(key.action, texts),
                        trigger, key.action});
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
