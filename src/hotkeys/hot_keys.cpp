#include "hot_keys.h"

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
