#include "hot_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingBackend : public HotKeyBackend {
public:
    bool register_key(int id, unsigned modifiers, int virtual_key) override {
        calls.push_back("+" + std::to_string(id) + "/" + std::to_string(modifiers) + "/" +
                        std::to_string(virtual_key));
        return true;
    }
    void unregister_key(int id) override { calls.push_back("-" + std::to_string(id)); }
    std::vector<std::string> calls;
};

IniFile flags(const char* alt, const char* ctrl, const char* shift, const char* win) {
    IniFile ini;
    ini.parse(std::string("[timer]\nshort_alt = ") + alt + "\nshort_ctrl = " + ctrl +
              "\nshort_shift = " + shift + "\nshort_windows = " + win + "\n");
    return ini;
}

TEST(HotKeys, UnregistersAllEightThenRegistersInTableOrder) {
    RecordingBackend backend;
    register_hot_keys(backend, hot_key_modifiers(flags("True", "True", "False", "False")));
    const std::vector<std::string> expected = {
        "-1001",      "-1002",      "-1003",      "-1999",       "-2001",      "-2002",
        "-2003",      "-2999",      "+1001/3/49", "+1002/3/50",  "+1003/3/51", "+1999/3/57",
        "+2001/3/97", "+2002/3/98", "+2003/3/99", "+2999/3/105",
    };
    EXPECT_EQ(backend.calls, expected);
}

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

TEST(HotKeys, IdsRouteToTheirActions) {
    EXPECT_EQ(hot_key_action(1001), HotKeyAction::start(1));
    EXPECT_EQ(hot_key_action(2003), HotKeyAction::start(3));
    EXPECT_EQ(hot_key_action(1999), HotKeyAction::toggle());
    EXPECT_EQ(hot_key_action(2999), HotKeyAction::toggle());
    EXPECT_EQ(hot_key_action(1004), std::nullopt);
}

}  // namespace
