#include "hot_keys.h"

unsigned hot_key_modifiers(const IniFile& ini) {
    const auto on = [&](const char* key) { return flag(ini.get("timer", key)).value_or(false); };
    unsigned mask = 0;
    if (on("short_alt")) mask |= hotkey::kAlt;
    if (on("short_ctrl")) mask |= hotkey::kControl;
    if (on("short_shift")) mask |= hotkey::kShift;
    if (on("short_windows")) mask |= hotkey::kWin;
    return mask;
}

void register_hot_keys(HotKeyBackend& backend, unsigned modifiers) {
    for (const auto& key : kHotKeys) backend.unregister_key(key.id);
    for (const auto& key : kHotKeys) backend.register_key(key.id, modifiers, key.virtual_key);
}

std::optional<HotKeyAction> hot_key_action(int id) {
    for (const auto& key : kHotKeys) {
        if (key.id == id) return key.action;
    }
    return std::nullopt;
}
