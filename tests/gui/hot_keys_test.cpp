#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <map>

#include "child_process.h"
#include "gui_test_support.h"
#include "main_window.h"
#include "settings_window.h"
#include "x11_hot_keys.h"

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace {

using namespace std::chrono_literals;

const std::string kKeyHolder = TEST_BIN_DIR "/x_key_holder";

Display* x_display() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

unsigned num_lock_mask() { return XkbKeysymToModifiers(x_display(), XK_Num_Lock); }

// Puts Num Lock and Caps Lock in a known state.
void set_locks(bool num_lock, bool caps_lock) {
    Display* d = x_display();
    const unsigned num = num_lock_mask();
    const unsigned mask = num | LockMask;
    const unsigned values = (num_lock ? num : 0u) | (caps_lock ? LockMask : 0u);
    XkbLockModifiers(d, XkbUseCoreKbd, mask, values);
    XSync(d, False);
}

// Puts Scroll Lock on a modifier of its own (Mod3), as some keyboard maps do, or takes it off.
void map_scroll_lock(bool on) {
    Display* d = x_display();
    XModifierKeymap* map = XGetModifierMapping(d);
    const KeyCode code = XKeysymToKeycode(d, XK_Scroll_Lock);
    map = on ? XInsertModifiermapEntry(map, code, Mod3MapIndex)
             : XDeleteModifiermapEntry(map, code, Mod3MapIndex);
    XSetModifierMapping(d, map);
    XFreeModifiermap(map);
    XSync(d, False);
}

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
        wait_until([window] { return window->IsShownOnScreen(); });
        return window;
    }

    // What the window shows: "1".."3" for a running preset, "toggle" for a paused one, "" for
    // nothing started.
    static std::string effect(MainWindow* w) {
        switch (w->countdown().state()) {
            case CountdownState::Idle:
                return "";
            case CountdownState::Running:
                return w->countdown().minutes_text();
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
        ASSERT_TRUE(wait_until([w] { return effect(w) == "1"; }));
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
    const std::string note =
        named<wxStaticText>(settings, SettingsWindow::kKeysNoteName)->GetLabel().utf8_string();
    EXPECT_NE(note.find("Ctrl+Alt+1、2、3、9"), std::string::npos) << note;
    // Saved as it is: nothing new to tell.
    save(settings);
    EXPECT_TRUE(marker_.press_and_wait());
    EXPECT_EQ(dialogs.shown.size(), 1u);

    settings = open_settings();
    named<wxCheckBox>(settings, SettingsWindow::kModifierNames[2])->SetValue(true);
    save(settings);
    EXPECT_EQ(effect_of_press(w, "ctrl+alt+shift", "2", "2"), "2");
    EXPECT_EQ(dialogs.shown.size(), 1u);
    settings = open_settings();
    EXPECT_EQ(settings->FindWindow(SettingsWindow::kKeysNoteName), nullptr);
}

TEST_F(HotKeys, ReRegistrationReplacesTheModifierSet) {
    MainWindow* w = open_main("True", "False", "False", "False");
    // Saved twice: registering twice must not make a key fire twice.
    for (int i = 0; i < 2; ++i) {
        click(named<wxWindow>(w, MainWindow::kSettingsName));
        ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().size() == 1; }));
        SettingsWindow* settings = open_windows<SettingsWindow>().front();
        move_to(settings, 300, 300);  // away from the main window's buttons
        named<wxCheckBox>(settings, SettingsWindow::kModifierNames[0])->SetValue(false);
        named<wxCheckBox>(settings, SettingsWindow::kModifierNames[2])->SetValue(true);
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

// The hot keys alone, counting what each key does, and how often the server delivered a press
// of the key under test (repeats included) before the hot keys saw it.
class HotKeysAlone : public ::testing::Test {
protected:
    static constexpr int kDone = 2;  // Ctrl+Alt+2 marks the end of a script

    void SetUp() override {
        // First, so that it sees every press before the hot keys' own filter takes it.
        gdk_window_add_filter(gdk_get_default_root_window(), &count_presses, this);
        keys_ = std::make_unique<X11HotKeys>([this](int id) { ++acted_[id]; });
    }

    void TearDown() override {
        keys_.reset();
        gdk_window_remove_filter(gdk_get_default_root_window(), &count_presses, this);
        set_locks(false, false);
        Bool supported = False;
        XkbSetDetectableAutoRepeat(x_display(), True, &supported);
        XAutoRepeatOn(x_display());
        XSync(x_display(), False);
    }

    // Ctrl+Alt with the digit as the id, and the end marker.
    void grab_ctrl_alt(int digit) {
        const unsigned ctrl_alt = hotkey::kControl | hotkey::kAlt;
        ASSERT_TRUE(keys_->register_key(kDone, ctrl_alt, '0' + kDone));
        EXPECT_TRUE(keys_->register_key(digit, ctrl_alt, '0' + digit));
        pressed_code_ = XKeysymToKeycode(x_display(), XK_0 + digit);
    }

    // Runs the xdotool steps with Ctrl and Alt held around them, then presses the end marker
    // and waits for it: X delivers in order, so everything before it has been handled.
    void with_ctrl_alt(const std::string& steps) {
        acted_[kDone] = 0;
        run("xdotool keydown ctrl keydown alt " + steps + " key 2 keyup alt keyup ctrl");
        ASSERT_TRUE(wait_until([this] { return acted_[kDone] == 1; }, 10s));
    }

    static GdkFilterReturn count_presses(GdkXEvent* xevent, GdkEvent*, gpointer data) {
        auto* self = static_cast<HotKeysAlone*>(data);
        const auto* event = static_cast<XEvent*>(xevent);
        if (event->type == KeyPress && event->xkey.keycode == self->pressed_code_)
            ++self->presses_seen_;
        return GDK_FILTER_CONTINUE;
    }

    std::unique_ptr<X11HotKeys> keys_;
    std::map<int, int> acted_;
    unsigned pressed_code_ = 0;
    int presses_seen_ = 0;
};

struct HoldCase {
    const char* name;
    bool repeats_as_pairs;  // detectable autorepeat turned off: a release before each repeat
    const char* steps;      // xdotool steps on the 9 key, Ctrl and Alt held
    int acts;
    bool repeats;  // the server repeats the key during the steps
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

const HoldCase kHoldCases[] = {
    {"held_1_5_s", false, "keydown 9 sleep 1.5 keyup 9", 1, true},
    {"held_1_5_s_repeats_as_pairs", true, "keydown 9 sleep 1.5 keyup 9", 1, true},
    {"two_quick_presses", false, "key 9 key 9", 2, false},
    {"two_quick_presses_repeats_as_pairs", true, "key 9 key 9", 2, false},
    {"held_then_pressed_again", false, "keydown 9 sleep 1 keyup 9 key 9", 2, true},
    {"modifiers_let_go_before_the_key", false,
     "keydown 9 sleep 1 keyup alt keyup ctrl sleep 0.2 keyup 9 keydown ctrl keydown alt key 9", 2,
     true},
};

class HotKeysHeld : public HotKeysAlone, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HotKeysHeld, OnePressOneAction) {
    const HoldCase& c = GetParam();
    grab_ctrl_alt(9);
    if (c.repeats_as_pairs) {
        Bool supported = False;
        XkbSetDetectableAutoRepeat(x_display(), False, &supported);
        XSync(x_display(), False);
    }
    with_ctrl_alt(c.steps);
    EXPECT_EQ(acted_[9], c.acts);
    // Proof that the case held what it says it held.
    if (c.repeats) {
        EXPECT_GT(presses_seen_, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HotKeysHeld, ::testing::ValuesIn(kHoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HotKeysAlone, AKeyWhoseReleaseWentElsewhereActsOnItsNextPress) {
    grab_ctrl_alt(9);
    // No repeats: a repeated press would start the grab afresh and bring the release back.
    XAutoRepeatOff(x_display());
    run("xdotool keydown ctrl keydown alt keydown 9");
    ASSERT_TRUE(wait_until([this] { return acted_[9] == 1; }, 10s));
    // This program taking the keyboard itself (a menu, say) ends the grab the press began, and
    // the release goes to whichever window has the focus.
    XUngrabKeyboard(x_display(), CurrentTime);
    XSync(x_display(), False);
    run("xdotool keyup 9");
    // Time for the program to ask the server about the key: several times its interval.
    wait_for(1500ms);
    with_ctrl_alt("key 9");
    EXPECT_EQ(acted_[9], 2);
}

// Where Scroll Lock is a modifier, a key acts with it on as well: its variants are grabbed too.
TEST_F(HotKeysAlone, ActsWithScrollLockOn) {
    map_scroll_lock(true);
    ASSERT_EQ(XkbKeysymToModifiers(x_display(), XK_Scroll_Lock), static_cast<unsigned>(Mod3Mask));
    // Made after the change, so that it reads the map as the user has it.
    keys_ = std::make_unique<X11HotKeys>([this](int id) { ++acted_[id]; });
    grab_ctrl_alt(1);
    XkbLockModifiers(x_display(), XkbUseCoreKbd, Mod3Mask, Mod3Mask);
    XSync(x_display(), False);
    with_ctrl_alt("key 1");
    EXPECT_EQ(acted_[1], 1);
    XkbLockModifiers(x_display(), XkbUseCoreKbd, Mod3Mask, 0);
    map_scroll_lock(false);
}

struct LockCase {
    const char* name;
    bool num_lock;
    bool caps_lock;
    int acts;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

const LockCase kLockCases[] = {
    {"no_locks", false, false, 1},
    {"num_lock_is_the_other_clients", true, false, 0},
    {"caps_lock", false, true, 1},
    {"num_and_caps_lock", true, true, 1},
};

class HotKeysOneVariantTaken : public HotKeysAlone, public ::testing::WithParamInterface<LockCase> {
protected:
    // Another client holds Ctrl+Alt+1 only with Num Lock on.
    void hold_num_lock_variant() {
        holder_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            kKeyHolder, "1", std::to_string(ControlMask | Mod1Mask | num_lock_mask())});
        ASSERT_EQ(holder_->read_line(10s), "ready");
    }

    std::unique_ptr<ChildProcess> holder_;
};

TEST_P(HotKeysOneVariantTaken, LeavesTheOtherLockStatesWorking) {
    const LockCase& c = GetParam();
    hold_num_lock_variant();
    grab_ctrl_alt(1);
    set_locks(c.num_lock, c.caps_lock);
    with_ctrl_alt("key 1");
    EXPECT_EQ(acted_[1], c.acts);
}

INSTANTIATE_TEST_SUITE_P(Locks, HotKeysOneVariantTaken, ::testing::ValuesIn(kLockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HotKeysOneVariantTaken, ReleasesOnlyWhatItWasGranted) {
    hold_num_lock_variant();
    grab_ctrl_alt(1);
    keys_->unregister_key(1);
    XSync(x_display(), False);
    // Ctrl+Alt+1 is free again; the other client keeps its own variant.
    EXPECT_EQ(ChildProcess({kKeyHolder, "1", "0xC"}).read_line(10s), "ready");
    EXPECT_EQ(ChildProcess({kKeyHolder, "1", std::to_string(0xC | num_lock_mask())}).read_line(10s),
              "refused");
}

}  // namespace
