/*
 * Registers the hot keys on a keyboard kept in memory, then presses combinations and compares the
 * actions they set off. The keyboard stores each grab with its id, and a press turns the ids of
 * the matching grabs back into actions, so a missing grab and a doubled one both show.
 * Combinations marked as taken beforehand are refused, which tests the list of refused keys and
 * its wording. The modifier mask is read from the settings in a separate test.
 */
#include "hot_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hot_key_names.h"
#include "parsed_ini.h"

namespace {

// Windows virtual-key codes, as the desktop reports the keys: the main row's digits are their
// characters, the keypad's start at 0x60.
constexpr int kDigit = '0';
// Adding the digit gives the key: keypad 3 is 0x63, while 3 on the main row is 0x33.
constexpr int kKeypad = 0x60;

// A desktop that holds the grabs the hot keys take and delivers presses to them, routed the way the
// program routes a grabbed key's id.
class Keyboard : public HotKeyBackend {
public:
    // Only combinations of another program are refused. A second grab of one already in grabs_ is
    // accepted and kept beside the first, so registering without releasing shows up as two actions
    // for one press.
    bool register_key(int id, unsigned modifiers, int virtual_key) override {
        for (const Grab& taken : taken_) {
            if (taken.modifiers == modifiers && taken.virtual_key == virtual_key) return false;
        }
        grabs_.push_back({id, modifiers, virtual_key});
        return true;
    }

    // Another program holds the combination: grabbing it is refused.
    void take(unsigned modifiers, int virtual_key) {
        // The id is a filler: taken combinations are compared by modifiers and key alone.
        taken_.push_back({0, modifiers, virtual_key});
    }
    // Drops every grab with this id; an id that holds none changes nothing.
    void unregister_key(int id) override {
        std::vector<Grab> kept;
        for (const Grab& grab : grabs_) {
            if (grab.id != id) kept.push_back(grab);
        }
        grabs_ = kept;
    }

    // What one press of the combination sets off: every grab of it acts.
    std::vector<HotKeyAction> press(unsigned modifiers, int virtual_key) const {
        std::vector<HotKeyAction> actions;
        for (const Grab& grab : grabs_) {
            // The modifiers must match exactly, as with a real grab: Ctrl+Alt+Shift+1 does not set
            // off Ctrl+Alt+1.
            if (grab.modifiers != modifiers || grab.virtual_key != virtual_key) continue;
            if (const auto action = hot_key_action(grab.id)) actions.push_back(*action);
        }
        return actions;
    }

private:
    struct Grab {
        int id;
        unsigned modifiers;
        int virtual_key;
    };
    std::vector<Grab> grabs_;
    std::vector<Grab> taken_;
};

// The words go into the file as given, so a test can also pass spellings such as "yes" or words
// that are no flag at all.
IniFile flags(const char* alt, const char* ctrl, const char* shift, const char* win) {
    return parsed(std::string("[timer]\nshort_alt = ") + alt + "\nshort_ctrl = " + ctrl +
                  "\nshort_shift = " + shift + "\nshort_windows = " + win + "\n");
}

constexpr unsigned kCtrlAlt = hotkey::kControl | hotkey::kAlt;
using Actions = std::vector<HotKeyAction>;

TEST(HotKeys, EachKeyOnTheMainRowAndTheKeypadActsOncePerPress) {
    Keyboard keyboard;
    register_hot_keys(keyboard, kCtrlAlt);
    const struct {
        const char* name;
        unsigned held;
        int key;
        Actions actions;
    } presses[] = {
        {"1", kCtrlAlt, kDigit + 1, {HotKeyAction::start(Preset::Work)}},
        {"2", kCtrlAlt, kDigit + 2, {HotKeyAction::start(Preset::ShortBreak)}},
        {"3", kCtrlAlt, kDigit + 3, {HotKeyAction::start(Preset::LongBreak)}},
        {"9", kCtrlAlt, kDigit + 9, {HotKeyAction::toggle()}},
        {"keypad 1", kCtrlAlt, kKeypad + 1, {HotKeyAction::start(Preset::Work)}},
        {"keypad 2", kCtrlAlt, kKeypad + 2, {HotKeyAction::start(Preset::ShortBreak)}},
        {"keypad 3", kCtrlAlt, kKeypad + 3, {HotKeyAction::start(Preset::LongBreak)}},
        {"keypad 9", kCtrlAlt, kKeypad + 9, {HotKeyAction::toggle()}},
        {"0", kCtrlAlt, kDigit, {}},
        {"4", kCtrlAlt, kDigit + 4, {}},
        {"8", kCtrlAlt, kDigit + 8, {}},
        {"keypad 5", kCtrlAlt, kKeypad + 5, {}},
        {"alt alone", hotkey::kAlt, kDigit + 1, {}},
        {"no modifier", 0, kDigit + 1, {}},
        {"shift too", kCtrlAlt | hotkey::kShift, kDigit + 1, {}},
    };
    // Whole lists are compared, so a key that acts twice fails as surely as one that does nothing;
    // an empty list means the combination must stay free for other programs.
    for (const auto& p : presses) EXPECT_EQ(keyboard.press(p.held, p.key), p.actions) << p.name;
}

// A save registers again: the old combinations go, the new ones act, and none acts twice.
TEST(HotKeys, RegisteringAgainMovesEveryKeyToTheNewModifiers) {
    Keyboard keyboard;
    register_hot_keys(keyboard, kCtrlAlt);
    register_hot_keys(keyboard, hotkey::kShift);
    // The same modifiers once more: if the earlier grabs were not released first, each press below
    // would give its action twice.
    register_hot_keys(keyboard, hotkey::kShift);
    EXPECT_EQ(keyboard.press(kCtrlAlt, kDigit + 1), Actions{});
    EXPECT_EQ(keyboard.press(kCtrlAlt, kKeypad + 9), Actions{});
    EXPECT_EQ(keyboard.press(hotkey::kShift, kDigit + 1),
              Actions{HotKeyAction::start(Preset::Work)});
    EXPECT_EQ(keyboard.press(hotkey::kShift, kKeypad + 3),
              Actions{HotKeyAction::start(Preset::LongBreak)});
    EXPECT_EQ(keyboard.press(hotkey::kShift, kDigit + 9), Actions{HotKeyAction::toggle()});
}

// The keys another program holds are given back, and named as the user reads them.
TEST(HotKeys, RefusedKeysAreNamed) {
    // A digit refused on both the main row and the keypad is named once, plainly; one refused on
    // the keypad alone is named as a keypad key. The order is that of the hot keys, not of the
    // taken list: 9, keypad 9 and 1 give "Alt+1、9".
    struct Case {
        unsigned modifiers;
        std::vector<int> taken;
        const char* named;
    } cases[] = {
        {kCtrlAlt,
         {kDigit + 1, kDigit + 2, kDigit + 3, kDigit + 9, kKeypad + 1, kKeypad + 2, kKeypad + 3,
          kKeypad + 9},
         "Ctrl+Alt+1、2、3、9"},
        {kCtrlAlt, {kKeypad + 3}, "Ctrl+Alt+テンキーの3"},
        {hotkey::kShift | hotkey::kWin, {kDigit + 2, kKeypad + 9}, "Shift+Windows+2、テンキーの9"},
        {hotkey::kAlt, {kDigit + 9, kKeypad + 9, kDigit + 1}, "Alt+1、9"},
        {kCtrlAlt, {}, "Ctrl+Alt+"},
    };
    for (const Case& c : cases) {
        Keyboard keyboard;
        for (const int key : c.taken) keyboard.take(c.modifiers, key);
        const std::vector<HotKeyBinding> refused = register_hot_keys(keyboard, c.modifiers);
        // The bindings are counted before the text joins them: "Alt+1、9" stands for three refused
        // keys.
        EXPECT_EQ(refused.size(), c.taken.size()) << c.named;
        EXPECT_EQ(hot_keys_text(c.modifiers, refused), c.named);
    }
}

// Each flag that reads as true adds its bit. A word that is no flag, such as "bogus" or an empty
// one, adds nothing and does not disturb the others.
TEST(HotKeys, ModifierMask) {
    struct Case {
        IniFile ini;
        unsigned mask;
    } cases[] = {
        {flags("False", "False", "False", "False"), 0},
        {flags("yes", "0", "off", "n"), hotkey::kAlt},
        {flags("f", "t", "1", "on"), hotkey::kControl | hotkey::kShift | hotkey::kWin},
        {flags("bogus", "True", "", "False"), hotkey::kControl},
    };
    for (const auto& c : cases) EXPECT_EQ(hot_key_modifiers(c.ini), c.mask);
}

}  // namespace
