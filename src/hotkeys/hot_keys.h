// The eight system-wide hot keys and how they are (re-)registered, over any platform layer that
// can grab a key combination for the whole desktop.
#pragma once

#include <array>
#include <optional>

#include "ini_file.h"

namespace hotkey {
// The same bits as the toolkit's wxMOD_ALT, wxMOD_CONTROL, wxMOD_SHIFT and wxMOD_WIN.
enum Modifier : unsigned {
    kAlt = 0x1,
    kControl = 0x2,
    kShift = 0x4,
    kWin = 0x8,
};
}  // namespace hotkey

// A platform's system-wide key grabs. Keys are Windows virtual-key codes.
class HotKeyBackend {
public:
    virtual ~HotKeyBackend() = default;
    // Whether the combination was taken; a refused one does nothing when pressed.
    virtual bool register_key(int id, unsigned modifiers, int virtual_key) = 0;
    // Passing an id that is not registered is harmless.
    virtual void unregister_key(int id) = 0;
};

enum class HotKeyAction { StartPreset1, StartPreset2, StartPreset3, Toggle };

struct HotKeyBinding {
    int id;
    int virtual_key;
    HotKeyAction action;
};

inline constexpr std::array<HotKeyBinding, 8> kHotKeys{{
    {1001, 0x31, HotKeyAction::StartPreset1},
    {1002, 0x32, HotKeyAction::StartPreset2},
    {1003, 0x33, HotKeyAction::StartPreset3},
    {1999, 0x39, HotKeyAction::Toggle},
    {2001, 0x61, HotKeyAction::StartPreset1},
    {2002, 0x62, HotKeyAction::StartPreset2},
    {2003, 0x63, HotKeyAction::StartPreset3},
    {2999, 0x69, HotKeyAction::Toggle},
}};

// The modifier set the four short_* flags give; a word outside the flag rule counts as clear.
unsigned hot_key_modifiers(const IniFile& ini);

// Unregisters all eight, then registers all eight with the modifiers read now.
void register_hot_keys(HotKeyBackend& backend, unsigned modifiers);

std::optional<HotKeyAction> hot_key_action(int id);
