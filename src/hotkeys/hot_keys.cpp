/*
 * Walks the fixed key table to register, release or look up keys; it keeps no state, so what is
 * grabbed is for the backend to know.
 */
#include "hot_keys.h"

std::vector<HotKeyBinding> register_hot_keys(HotKeyBackend& backend, unsigned modifiers) {
    // Frees the ids before they are reused with other modifiers.
    unregister_hot_keys(backend);
    std::vector<HotKeyBinding> refused;
    for (const auto& key : kHotKeys) {
        if (!backend.register_key(key.id, modifiers, key.virtual_key)) refused.push_back(key);
    }
    return refused;
}

void unregister_hot_keys(HotKeyBackend& backend) {
    for (const auto& key : kHotKeys) backend.unregister_key(key.id);
}

std::optional<HotKeyAction> hot_key_action(int id) {
    for (const auto& key : kHotKeys) {
        if (key.id == id) return key.action;
    }
    return std::nullopt;
}
