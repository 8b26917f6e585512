#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>

#include <cstdio>

#include "gui_test_support.h"
#include "main_window.h"
#include "settings_window.h"

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace {

using namespace std::chrono_literals;

Display* x_display() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// Puts Num Lock and Caps Lock in a known state.
void set_locks(bool num_lock, bool caps_lock) {
    Display* d = x_display();
    const unsigned num = XkbKeysymToModifiers(d, XK_Num_Lock);
    const unsigned mask = num | LockMask;
    const unsigned values = (num_lock ? num : 0u) | (caps_lock ? LockMask : 0u);
    XkbLockModifiers(d, XkbUseCoreKbd, mask, values);
    XSync(d, False);
}

class HotKeys : public ::testing::Test {
protected:
    void TearDown() override {
        close_all_windows();
        set_locks(false, false);
    }

    // A main window whose presets are 1, 2 and 3 minutes, so the started one is known.
    MainWindow* open_main(const char* alt, const char* ctrl, const char* shift, const char* win) {
        dir_ = std::make_unique<WorkDir>(config_with({{"button/btn1_time", "1"},
                                                      {"button/btn2_time", "2"},
                                                      {"button/btn3_time", "3"},
                                                      {"timer/short_alt", alt},
                                                      {"timer/short_ctrl", ctrl},
                                                      {"timer/short_shift", shift},
                                                      {"timer/short_windows", win}}));
        auto* window = new MainWindow();
        window->Show();
        pump_until([window] { return window->IsShownOnScreen(); });
        return window;
    }

    // What the key did: "1".."3" for a started preset, "toggle" for a pause, "" for nothing.
    static std::string effect(MainWindow* w) {
        pump_until([w] { return w->countdown().state() != CountdownState::Idle; }, 600ms);
        switch (w->countdown().state()) {
            case CountdownState::Idle:
                return "";
            case CountdownState::Running:
                return w->countdown().minutes_text();
            default:
                return "toggle";
        }
    }

    std::unique_ptr<WorkDir> dir_;
};

struct KeyCase {
    const char* name;
    const char* chosen;  // the modifier set: letters a(lt), c(trl), s(hift), w(indows)
    bool num_lock;
    bool caps_lock;
    const char* held;
    const char* key;
    const char* fires;  // as effect() reports it
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

const KeyCase kKeyCases[] = {
    {"ctrl_alt_1", "ac", false, false, "ctrl+alt", "1", "1"},
    {"ctrl_alt_2_num_lock_on", "ac", true, false, "ctrl+alt", "2", "2"},
    {"ctrl_alt_3_caps_lock_on", "ac", false, true, "ctrl+alt", "3", "3"},
    {"ctrl_alt_9_toggles", "ac", false, false, "ctrl+alt", "9", "toggle"},
    {"ctrl_alt_keypad_1", "ac", true, false, "ctrl+alt", "KP_1", "1"},
    {"ctrl_alt_keypad_3_both_locks", "ac", true, true, "ctrl+alt", "KP_3", "3"},
    {"ctrl_alt_keypad_9_toggles", "ac", true, false, "ctrl+alt", "KP_9", "toggle"},
    {"keypad_without_num_lock", "ac", false, false, "ctrl+alt", "KP_End", ""},
    {"alt_alone", "ac", false, false, "alt", "1", ""},
    {"extra_shift", "ac", false, false, "ctrl+alt+shift", "1", ""},
    {"digit_4", "ac", false, false, "ctrl+alt", "4", ""},
    {"digit_0", "ac", false, false, "ctrl+alt", "0", ""},
    {"keypad_5", "ac", true, false, "ctrl+alt", "KP_5", ""},
    {"bare_digit", "", false, false, "", "2", "2"},
    {"bare_keypad", "", true, false, "", "KP_3", "3"},
    {"bare_8", "", false, false, "", "8", ""},
    {"bare_set_ignores_ctrl", "", false, false, "ctrl", "1", ""},
    {"shift_1", "s", false, false, "shift", "1", "1"},
    {"windows_key_3", "w", false, false, "super", "3", "3"},
    {"all_four", "acsw", false, false, "ctrl+alt+shift+super", "2", "2"},
    {"all_four_missing_one", "acsw", false, false, "ctrl+alt+shift", "2", ""},
};

class HotKeyTable : public HotKeys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(HotKeyTable, FiresTheRightHandlerOrNothing) {
    const KeyCase& c = GetParam();
    const std::string chosen = c.chosen;
    const auto word = [&](char letter) {
        return chosen.find(letter) != std::string::npos ? "True" : "False";
    };
    MainWindow* w = open_main(word('a'), word('c'), word('s'), word('w'));
    set_locks(c.num_lock, c.caps_lock);
    const bool toggles = std::string(c.fires) == "toggle";
    if (toggles) click(named<wxWindow>(w, MainWindow::kPresetNames[0]));  // something to pause
    press(c.held, c.key);
    if (toggles) {
        EXPECT_TRUE(
            pump_until([w] { return w->countdown().state() == CountdownState::Paused; }, 2s));
    } else {
        EXPECT_EQ(effect(w), c.fires);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HotKeyTable, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HotKeys, WorkWhileAnotherClientHasTheFocus) {
    MainWindow* w = open_main("True", "True", "False", "False");
    ASSERT_EQ(run("xmessage -name other-client 'another application' >/dev/null 2>&1 & "
                  "timeout 10 xdotool search --sync --classname other-client windowfocus --sync"),
              0);
    press("ctrl+alt", "3");
    EXPECT_EQ(effect(w), "3");
    run("pkill -f other-client");
}

TEST_F(HotKeys, ACombinationHeldElsewhereLeavesTheOthersWorking) {
    // Another client takes Ctrl+Alt+2 before the timer starts.
    FILE* holder = ::popen(TEST_BIN_DIR "/x_key_holder 2 0xC", "r");
    ASSERT_NE(holder, nullptr);
    char ready[16] = {};
    ASSERT_NE(std::fgets(ready, sizeof ready, holder), nullptr);

    MainWindow* w = open_main("True", "True", "False", "False");
    press("ctrl+alt", "2");
    EXPECT_EQ(effect(w), "");
    press("ctrl+alt", "1");
    EXPECT_EQ(effect(w), "1");
    press("ctrl+alt", "KP_3");
    EXPECT_TRUE(pump_until([w] { return w->countdown().minutes_text() == "3"; }, 2s));
    run("pkill -f x_key_holder");
    ::pclose(holder);
}

TEST_F(HotKeys, ReRegistrationReplacesTheModifierSet) {
    MainWindow* w = open_main("True", "False", "False", "False");
    // Saved twice: registering twice must not make a key fire twice.
    for (int i = 0; i < 2; ++i) {
        click(named<wxWindow>(w, MainWindow::kSettingsName));
        ASSERT_TRUE(pump_until([] { return open_windows<SettingsWindow>().size() == 1; }));
        SettingsWindow* settings = open_windows<SettingsWindow>().front();
        settings->Move(300, 300);  // away from the main window's buttons
        named<wxCheckBox>(settings, SettingsWindow::kModifierNames[0])->SetValue(false);
        named<wxCheckBox>(settings, SettingsWindow::kModifierNames[2])->SetValue(true);
        click(named<wxWindow>(settings, SettingsWindow::kSaveName));
        ASSERT_TRUE(pump_until([] { return open_windows<SettingsWindow>().empty(); }));
    }
    press("alt", "1");
    EXPECT_EQ(effect(w), "");
    press("shift", "1");
    EXPECT_EQ(effect(w), "1");
    // One press, one toggle: a doubled route would pause and resume again.
    press("shift", "9");
    pump_for(300ms);
    EXPECT_EQ(w->countdown().state(), CountdownState::Paused);
}

TEST_F(HotKeys, GrabsAreReleasedWithTheWindow) {
    MainWindow* w = open_main("True", "True", "False", "False");
    w->Destroy();
    pump_until([] { return wxTopLevelWindows.empty(); });
    // Another client can now take every combination the timer held.
    FILE* holder = ::popen(TEST_BIN_DIR "/x_key_holder 1 0xC; echo $?", "r");
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, holder), nullptr);
    EXPECT_STREQ(line, "ready\n");
    run("pkill -f x_key_holder");
    ::pclose(holder);
}

}  // namespace
