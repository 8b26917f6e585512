#include "portal_shortcut_list.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(PortalShortcutList, TriggersInTheXdgForm) {
    const struct {
        unsigned modifiers;
        const char* key;
        const char* trigger;
    } cases[] = {
        {hotkey::kControl | hotkey::kAlt, "1", "CTRL+ALT+1"},
        {hotkey::kAlt, "9", "ALT+9"},
        {hotkey::kShift, "2", "SHIFT+2"},
        {hotkey::kWin, "3", "LOGO+3"},
        {hotkey::kWin | hotkey::kShift | hotkey::kAlt | hotkey::kControl, "9",
         "CTRL+ALT+SHIFT+LOGO+9"},
        {0, "1", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(preferred_trigger(c.modifiers, c.key), c.trigger) << c.modifiers;
    }
}

// A desktop keeps the key it stored under an id, so a changed preference needs new ids, and an
// unchanged one must find its old ids (and whatever the user set for them) again.
TEST(PortalShortcutList, IdsAreStablePerModifierSetAndDistinctAcrossSets) {
    std::set<std::string> ids;
    for (unsigned modifiers = 0; modifiers < 16; ++modifiers) {
        const auto list = portal_shortcut_list(modifiers);
        const auto again = portal_shortcut_list(modifiers);
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].id, again[i].id);
            ids.insert(list[i].id);
        }
    }
    EXPECT_EQ(ids.size(), 16u * 4u);
}

TEST(PortalShortcutList, ActionsAreFoundOnlyForIdsOfTheList) {
    const auto list = portal_shortcut_list(hotkey::kAlt);
    EXPECT_EQ(portal_shortcut_action(list, "timer-2@ALT+2"),
              HotKeyAction::start(Preset::ShortBreak));
    EXPECT_EQ(portal_shortcut_action(list, "pause-resume@ALT+9"), HotKeyAction::toggle());
    EXPECT_EQ(portal_shortcut_action(list, "timer-2@CTRL+ALT+2"), std::nullopt);
    EXPECT_EQ(portal_shortcut_action(list, "timer-2"), std::nullopt);
    EXPECT_EQ(portal_shortcut_action(list, ""), std::nullopt);
}

}  // namespace
