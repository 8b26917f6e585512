#include "held_keys.h"

#include <algorithm>

bool HeldKeys::press(KeyCode code, Time time) {
    Key& key = keys_[code];
    if (key.down) return false;
    key.down = true;
    // Unsigned arithmetic keeps the difference right across the clock's wrap.
    const bool repeat_pair =
        key.released_once && static_cast<Time>(time - key.released_at) <= kRepeatPairSlack;
    return !repeat_pair;
}

void HeldKeys::release(KeyCode code, Time time) {
    const auto it = keys_.find(code);
    if (it == keys_.end()) return;  // never pressed as a hot key
    it->second.down = false;
    it->second.released_once = true;
    it->second.released_at = time;
}

void HeldKeys::forget_released(const std::function<bool(KeyCode)>& is_down) {
    for (auto& [code, key] : keys_) {
        // Not a release the server announced, so it cannot pair with a repeat.
        if (key.down && !is_down(code)) key = Key{};
    }
}

bool HeldKeys::any_down() const {
    return std::any_of(keys_.begin(), keys_.end(),
                       [](const auto& entry) { return entry.second.down; });
}
