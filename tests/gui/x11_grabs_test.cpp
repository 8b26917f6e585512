// The X11 grabs alone: one action per press however a key is held or repeated, releases that go
// elsewhere, and every lock state (Num Lock, Caps Lock, Scroll Lock) another client leaves free.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "child_process.h"
#include "gui_test_support.h"
#include "x11_hot_keys.h"

// Last: Xlib's macros clash with names in the headers above.
#include "x_keyboard.h"

namespace {

using namespace std::chrono_literals;
using namespace x_keyboard;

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
