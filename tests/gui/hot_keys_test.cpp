// The hot keys of the main window: what each key does, keys held elsewhere, saving new modifiers.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <map>

#include "child_process.h"
#include "gui_test_support.h"
#include "main_window.h"
#include "settings_hot_keys_group.h"
#include "settings_window.h"
#include "test_timer.h"
#include "x11_hot_keys.h"

// Last: Xlib's macros clash with names in the headers above.
#include "x_keyboard.h"

namespace {

using namespace x_keyboard;

using namespace std::chrono_literals;

// A key combination of the test's own, grabbed by this process as the timer's keys are. The server
// delivers one client's key presses in order, so once the marker's press has arrived, every press
// before it has been handled: a key that must do nothing has had its chance, and a key that acted
// twice has done so.
class PressMarker {
public:
    PressMarker() : keys_([this](int) { ++seen_; }) {
        registered_ = keys_.register_key(1, kAllFour, '5');
    }

    bool registered() const { return registered_; }

    // Presses the marker and waits until it has arrived.
    bool press_and_wait() {
        const int before = seen_;
        press("ctrl+alt+shift+super", "5");
        return wait_until([&] { return seen_ > before; });
    }

private:
    static constexpr unsigned kAllFour =
        hotkey::kAlt | hotkey::kControl | hotkey::kShift | hotkey::kWin;
    X11HotKeys keys_;
    int seen_ = 0;
    bool registered_ = false;
};

class HotKeys : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(marker_.registered()); }
    void TearDown() override {
        timer_.reset();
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
        timer_ = std::make_unique<TestTimer>();
        return timer_->open_window();
    }

    // What the window shows: "1".."3" for a running preset, "toggle" for a paused one, "" for
    // nothing started.
    std::string effect(MainWindow*) {
        switch (timer_->countdown().state()) {
            case CountdownState::Idle:
                return "";
            case CountdownState::Running:
                return timer_->countdown().minutes_text();
            default:
                return "toggle";
        }
    }

    // Presses the keys, waits for the effect expected of them, and then until every press has
    // been handled, so that an action that should not be or that came twice shows as well; what
    // the window then shows.
    std::string effect_of_press(MainWindow* w, const std::string& held, const std::string& key,
                                const std::string& expected) {
        press(held, key);
        wait_until([&] { return effect(w) == expected; });
        EXPECT_TRUE(marker_.press_and_wait()) << "the marker key never arrived";
        return effect(w);
    }

    PressMarker marker_;
    std::unique_ptr<WorkDir> dir_;
    std::unique_ptr<TestTimer> timer_;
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
    if (std::string(c.fires) == "toggle") {
        click(named<wxWindow>(w, MainWindow::kPresetNames[0]));  // something to pause
        ASSERT_TRUE(wait_until([this, w] { return effect(w) == "1"; }));
    }
    EXPECT_EQ(effect_of_press(w, c.held, c.key, c.fires), c.fires);
}

INSTANTIATE_TEST_SUITE_P(Cases, HotKeyTable, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HotKeys, WorkWhileAnotherClientHasTheFocus) {
    MainWindow* w = open_main("True", "True", "False", "False");
    ChildProcess other({"xmessage", "-name", "other-client", "another application"});
    ASSERT_EQ(run("timeout 10 xdotool search --sync --classname other-client windowfocus --sync"),
              0);
    EXPECT_EQ(effect_of_press(w, "ctrl+alt", "3", "3"), "3");
}

TEST_F(HotKeys, ACombinationHeldElsewhereLeavesTheOthersWorkingAndIsNamedOnce) {
    // Another client takes Ctrl+Alt+2 before the timer starts.
    ChildProcess holder({kKeyHolder, "2", "0xC"});
    ASSERT_EQ(holder.read_line(10s), "ready");

    DialogRecorder dialogs;
    MainWindow* w = open_main("True", "True", "False", "False");
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 1; }));
    EXPECT_NE(dialogs.shown[0].message.find("Ctrl+Alt+2 を登録できませんでした"), std::string::npos)
        << dialogs.shown[0].message;
    EXPECT_EQ(effect_of_press(w, "ctrl+alt", "2", ""), "");
    EXPECT_EQ(effect_of_press(w, "ctrl+alt", "1", "1"), "1");
    EXPECT_EQ(effect_of_press(w, "ctrl+alt", "KP_3", "3"), "3");
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

// A timer in another folder holds every key: the user is told once, the settings window says so
// too, and choosing other modifiers there gives the keys back.
TEST_F(HotKeys, KeysAnotherTimerHoldsAreToldOnceAndAnotherSetWorks) {
    WorkDir other(config_with({}));
    Program first;
    ASSERT_EQ(wait_for_windows(1).size(), 1u);

    DialogRecorder dialogs;
    MainWindow* w = open_main("True", "True", "False", "False");
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 1; }));
    EXPECT_NE(dialogs.shown[0].message.find("Ctrl+Alt+1、2、3、9 を登録できませんでした"),
              std::string::npos)
        << dialogs.shown[0].message;
    EXPECT_EQ(effect_of_press(w, "ctrl+alt", "1", ""), "");

    const auto open_settings = [&] {
        click(named<wxWindow>(w, MainWindow::kSettingsName));
        EXPECT_TRUE(wait_until([] { return open_windows<SettingsWindow>().size() == 1; }));
        SettingsWindow* settings = open_windows<SettingsWindow>().front();
        move_to(settings, 300, 300);  // away from the main window's buttons
        return settings;
    };
    const auto save = [&](SettingsWindow* settings) {
        click(named<wxWindow>(settings, SettingsWindow::kSaveName));
        EXPECT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    };
    SettingsWindow* settings = open_settings();
    const std::string note = named<wxStaticText>(settings, SettingsHotKeysGroup::kKeysNoteName)
                                 ->GetLabel()
                                 .utf8_string();
    EXPECT_NE(note.find("Ctrl+Alt+1、2、3、9"), std::string::npos) << note;
    // Saved as it is: nothing new to tell.
    save(settings);
    EXPECT_TRUE(marker_.press_and_wait());
    EXPECT_EQ(dialogs.shown.size(), 1u);

    settings = open_settings();
    named<wxCheckBox>(settings, SettingsHotKeysGroup::kModifierNames[2])->SetValue(true);
    save(settings);
    EXPECT_EQ(effect_of_press(w, "ctrl+alt+shift", "2", "2"), "2");
    EXPECT_EQ(dialogs.shown.size(), 1u);
    settings = open_settings();
    EXPECT_EQ(settings->FindWindow(SettingsHotKeysGroup::kKeysNoteName), nullptr);
}

TEST_F(HotKeys, ReRegistrationReplacesTheModifierSet) {
    MainWindow* w = open_main("True", "False", "False", "False");
    // Saved twice: registering twice must not make a key fire twice.
    for (int i = 0; i < 2; ++i) {
        click(named<wxWindow>(w, MainWindow::kSettingsName));
        ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().size() == 1; }));
        SettingsWindow* settings = open_windows<SettingsWindow>().front();
        move_to(settings, 300, 300);  // away from the main window's buttons
        named<wxCheckBox>(settings, SettingsHotKeysGroup::kModifierNames[0])->SetValue(false);
        named<wxCheckBox>(settings, SettingsHotKeysGroup::kModifierNames[2])->SetValue(true);
        click(named<wxWindow>(settings, SettingsWindow::kSaveName));
        ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
    }
    EXPECT_EQ(effect_of_press(w, "alt", "1", ""), "");
    EXPECT_EQ(effect_of_press(w, "shift", "1", "1"), "1");
    // One press, one toggle: a doubled route would pause and resume again.
    EXPECT_EQ(effect_of_press(w, "shift", "9", "toggle"), "toggle");
}

TEST_F(HotKeys, GrabsAreReleasedWithTheWindow) {
    MainWindow* w = open_main("True", "True", "False", "False");
    w->Destroy();
    wait_until([] { return wxTopLevelWindows.empty(); });
    // Another client can now take every combination the timer held.
    ChildProcess holder({kKeyHolder, "1", "0xC"});
    EXPECT_EQ(holder.read_line(10s), "ready");
}

}  // namespace
