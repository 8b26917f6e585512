// The eight system-wide hot keys and how they are (re-)registered, over any platform layer that
// can grab a key combination for the whole desktop.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "timer_settings.h"

// What a hot key does: start one of the presets, or pause and resume.
struct HotKeyAction {
    int preset = 0;  // 1..3; 0 pauses or resumes

    static constexpr HotKeyAction start(int preset) { return HotKeyAction{preset}; }
    static constexpr HotKeyAction toggle() { return HotKeyAction{0}; }
    constexpr bool toggles() const { return preset == 0; }
    friend constexpr bool operator==(HotKeyAction a, HotKeyAction b) {
        return a.preset == b.preset;
    }
    friend constexpr bool operator!=(HotKeyAction a, HotKeyAction b) { return !(a == b); }
};

// A hot key's digit: the preset's number, or 9 for pause and resume.
inline constexpr int kToggleDigit = 9;
constexpr int digit_of(HotKeyAction action) {
    return action.toggles() ? kToggleDigit : action.preset;
}

// Keys are named by Windows virtual-key codes, as the settings have always described them: the
// main row's digits are '0'..'9' (0x30..0x39), the keypad's VK_NUMPAD0..VK_NUMPAD9 (0x60..0x69).
enum class KeyRow { Main, Keypad };
inline constexpr int kMainRowZeroKey = 0x30;
inline constexpr int kKeypadZeroKey = 0x60;
constexpr int digit_key(KeyRow row, int digit) {
    return (row == KeyRow::Main ? kMainRowZeroKey : kKeypadZeroKey) + digit;
}

// A platform's system-wide key grabs. Keys are Windows virtual-key codes.
class HotKeyBackend {
public:
    virtual ~HotKeyBackend() = default;
    // Whether the combination was taken; a refused one does nothing when pressed.
    virtual bool register_key(int id, unsigned modifiers, int virtual_key) = 0;
    // Passing an id that is not registered is harmless.
    virtual void unregister_key(int id) = 0;
};

struct HotKeyBinding {
    int id;
    int virtual_key;
    HotKeyAction action;
};

// A key's registration id: 1000 plus the digit's action on the main row (1001..1003, and 1999
// for pause), 2000 plus it on the keypad.
constexpr HotKeyBinding hot_key(KeyRow row, HotKeyAction action) {
    const int base = row == KeyRow::Main ? 1000 : 2000;
    return {base + (action.toggles() ? 999 : action.preset), digit_key(row, digit_of(action)),
            action};
}

// In the order they are registered: the main row's 1, 2, 3, 9, then the keypad's.
inline constexpr std::array<HotKeyBinding, 8> kHotKeys{{
    hot_key(KeyRow::Main, HotKeyAction::start(1)),
    hot_key(KeyRow::Main, HotKeyAction::start(2)),
    hot_key(KeyRow::Main, HotKeyAction::start(3)),
    hot_key(KeyRow::Main, HotKeyAction::toggle()),
    hot_key(KeyRow::Keypad, HotKeyAction::start(1)),
    hot_key(KeyRow::Keypad, HotKeyAction::start(2)),
    hot_key(KeyRow::Keypad, HotKeyAction::start(3)),
    hot_key(KeyRow::Keypad, HotKeyAction::toggle()),
}};

// Unregisters all eight, then registers all eight with these hotkey::Modifier bits. Returns the
// keys the platform refused (another program holds them), in table order.
std::vector<HotKeyBinding> register_hot_keys(HotKeyBackend& backend, unsigned modifiers);

// Unregisters all eight.
void unregister_hot_keys(HotKeyBackend& backend);

std::optional<HotKeyAction> hot_key_action(int id);
