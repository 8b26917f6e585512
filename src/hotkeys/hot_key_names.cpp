/*
 * Builds the text in one pass over the given bindings: modifier prefixes first, then each key's
 * digit, with a keypad key dropped when the list also holds the main row's key for the same
 * action.
 */
#include "hot_key_names.h"

#include <algorithm>

namespace {

bool on_row(const HotKeyBinding& key, KeyRow row) {
    return key.virtual_key == digit_key(row, digit_of(key.action));
}

bool listed(const std::vector<HotKeyBinding>& keys, KeyRow row, HotKeyAction action) {
    return std::any_of(keys.begin(), keys.end(), [&](const HotKeyBinding& key) {
        return key.action == action && on_row(key, row);
    });
}

}  // namespace

std::string hot_keys_text(unsigned modifiers, const std::vector<HotKeyBinding>& keys,
                          const Translator& texts) {
    std::string text;
    if (modifiers & hotkey::kControl) text += "Ctrl+";
    if (modifiers & hotkey::kAlt) text += "Alt+";
    if (modifiers & hotkey::kShift) text += "Shift+";
    if (modifiers & hotkey::kWin) text += "Windows+";
    bool first = true;
    for (const HotKeyBinding& key : keys) {
        // Ids 1001 and 2001 together read "1"; 2001 alone gets the keypad wording.
        const bool keypad = on_row(key, KeyRow::Keypad);
        // Both rows' keys of a digit read as the digit.
        if (keypad && listed(keys, KeyRow::Main, key.action)) continue;
        // Decided after the skip above, so a dropped keypad key leaves no stray separator.
        if (!first) text += texts.text(N_("、"));
        first = false;
        const std::string digit = std::to_string(digit_of(key.action));
        text += keypad ? fill(texts.text(N_("テンキーの%s")), {digit}) : digit;
    }
    return text;
}
