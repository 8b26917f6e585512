// The eight system-wide hot keys and how they are (re-)registered, over any platform layer that
// can grab a key combination for the whole desktop.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "preset.h"
#include "timer_settings.h"

// What a hot key does: start one of the presets, or pause and resume.
struct HotKeyAction {
    std::optional<Preset> preset;  // nothing: pause or resume

    static constexpr HotKeyAction start(Preset preset) { return HotKeyAction{preset}; }
    static constexpr HotKeyAction toggle() { return HotKeyAction{}; }
    constexpr bool toggles() const { return !preset.has_value(); }
    friend constexpr bool operator==(HotKeyAction a, HotKeyAction b) {
        return a.preset == b.preset;
    }
    friend constexpr bool operator!=(HotKeyAction a, HotKeyAction b) { return !(a == b); }
};

// A hot key's digit: the preset's number, or 9 for pause and resume.
inline constexpr int kToggleDigit = 9;
constexpr int digit_of(HotKeyAction action) {
    return action.toggles() ? kToggleDigit : preset_number(*action.preset);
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
    int id = 0;
    int virtual_key = 0;
    HotKeyAction action;
};

// A key's registration id: 1000 plus the digit's action on the main row (1001..1003, and 1999
// for pause), 2000 plus it on the keypad.
constexpr HotKeyBinding hot_key(KeyRow row, HotKeyAction action) {
    const int base = row == KeyRow::Main ? 1000 : 2000;
    return {base + (action.toggles() ? 999 : preset_number(*action.preset)),
            digit_key(row, digit_of(action)), action};
}

// Each row's presets in their order, then pause and resume.
constexpr std::array<HotKeyBinding, 2 * (kPresetCount + 1)> every_hot_key() {
    std::array<HotKeyBinding, 2 * (kPresetCount + 1)> keys{};
    std::size_t at = 0;
    for (const KeyRow row : {KeyRow::Main, KeyRow::Keypad}) {
        for (const Preset preset : kPresets) keys[at++] = hot_key(row, HotKeyAction::start(preset));
        keys[at++] = hot_key(row, HotKeyAction::toggle());
    }
    return keys;
}

// In the order they are registered: the main row's 1, 2, 3, 9, then the keypad's.
inline constexpr auto kHotKeys = every_hot_key();

// Unregisters all eight, then registers all eight with these hotkey::Modifier bits. Returns the
// keys the platform refused (another program holds them), in table order.
std::vector<HotKeyBinding> register_hot_keys(HotKeyBackend& backend, unsigned modifiers);

// Unregisters all eight.
void unregister_hot_keys(HotKeyBackend& backend);

std::optional<HotKeyAction> hot_key_action(int id);
