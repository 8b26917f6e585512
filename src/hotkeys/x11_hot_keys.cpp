#include "x11_hot_keys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <optional>

#include "held_keys.h"

namespace {

struct ModifierBits {
    unsigned alt = Mod1Mask;
    unsigned super = Mod4Mask;
    unsigned num_lock = Mod2Mask;
    unsigned scroll_lock = 0;
};

// The bits of Alt, Super and the locks depend on the keyboard map; read them from it.
ModifierBits read_modifier_bits(Display* display) {
    ModifierBits bits;
    const auto bit_of = [display](KeySym sym) { return XkbKeysymToModifiers(display, sym); };
    if (unsigned b = bit_of(XK_Alt_L) | bit_of(XK_Alt_R); b != 0) bits.alt = b;
    if (unsigned b = bit_of(XK_Super_L) | bit_of(XK_Super_R); b != 0) bits.super = b;
    if (unsigned b = bit_of(XK_Num_Lock); b != 0) bits.num_lock = b;
    bits.scroll_lock = bit_of(XK_Scroll_Lock);
    return bits;
}

// The digit keys the virtual-key codes name, on the main row or the keypad.
std::optional<KeySym> keysym_for(int virtual_key, bool* keypad) {
    for (const KeyRow row : {KeyRow::Main, KeyRow::Keypad}) {
        const int digit = virtual_key - digit_key(row, 0);
        if (digit < 0 || digit > 9) continue;
        *keypad = row == KeyRow::Keypad;
        return (*keypad ? XK_KP_0 : XK_0) + digit;
    }
    return std::nullopt;
}

// While a hot key is down, how often the server is asked whether it still is: one look after a
// tap, a few a second only while a key is held.
constexpr guint kHeldKeyCheckMs = 250;

}  // namespace

struct X11HotKeys::Impl {
    struct Key {
        unsigned modifiers;  // hotkey::Modifier bits
        int virtual_key;
        KeyCode code = 0;
        bool keypad = false;
        unsigned state = 0;             // X modifier state to match, lock bits removed
        std::vector<unsigned> grabbed;  // the X states granted: the lock variants not refused
    };

    Callback on_key;
    GdkDisplay* gdk_display = nullptr;
    Display* display = nullptr;
    Window root = 0;
    GdkWindow* gdk_root = nullptr;
    GdkKeymap* keymap = nullptr;
    gulong keymap_handler = 0;
    ModifierBits bits;
    std::map<int, Key> keys;
    HeldKeys held;
    guint held_check = 0;  // the GLib source looking for releases that never came; 0 when none

    unsigned x_state_for(unsigned modifiers) const {
        unsigned state = 0;
        if (modifiers & hotkey::kAlt) state |= bits.alt;
        if (modifiers & hotkey::kControl) state |= ControlMask;
        if (modifiers & hotkey::kShift) state |= ShiftMask;
        if (modifiers & hotkey::kWin) state |= bits.super;
        return state;
    }

    // Every variant of the key with the locks a user may have on, the usual one first; keypad
    // digits only with Num Lock, since without it the same keys are End, Down, Next and Prior.
    std::vector<unsigned> variants(const Key& key) const {
        const unsigned base = key.state | (key.keypad ? bits.num_lock : 0u);
        std::vector<unsigned> optional;
        for (const unsigned lock :
             {static_cast<unsigned>(LockMask), bits.num_lock, bits.scroll_lock}) {
            if (lock == 0 || (base & lock) != 0) continue;
            if (std::find(optional.begin(), optional.end(), lock) != optional.end()) continue;
            optional.push_back(lock);
        }
        std::vector<unsigned> states;
        for (unsigned subset = 0; subset < (1u << optional.size()); ++subset) {
            unsigned state = base;
            for (std::size_t i = 0; i < optional.size(); ++i) {
                if (subset & (1u << i)) state |= optional[i];
            }
            states.push_back(state);
        }
        return states;
    }

    // Grabs every variant and keeps those granted: another client holding one variant (say with
    // Num Lock on) must not take the key away in the other lock states. One error trap for all
    // variants keeps start-up to one round trip per key; only when something was refused are the
    // variants tried one by one to learn which. Whether the key was had in its usual lock state
    // (no locks; Num Lock on for the keypad), which is what the user presses.
    bool grab(Key& key) {
        bool keypad = false;
        const auto sym = keysym_for(key.virtual_key, &keypad);
        if (!sym) return false;
        key.keypad = keypad;
        key.code = XKeysymToKeycode(display, *sym);
        if (key.code == 0) return false;
        key.state = x_state_for(key.modifiers);
        const std::vector<unsigned> wanted = variants(key);
        gdk_x11_display_error_trap_push(gdk_display);
        for (const unsigned state : wanted) grab_variant(key.code, state);
        if (gdk_x11_display_error_trap_pop(gdk_display) == 0) {
            key.grabbed = wanted;
            return true;
        }
        // Grabbing again what this client already holds is granted and changes nothing.
        key.grabbed.clear();
        for (const unsigned state : wanted) {
            gdk_x11_display_error_trap_push(gdk_display);
            grab_variant(key.code, state);
            if (gdk_x11_display_error_trap_pop(gdk_display) == 0) key.grabbed.push_back(state);
        }
        return !key.grabbed.empty() && key.grabbed.front() == wanted.front();
    }

    void grab_variant(KeyCode code, unsigned state) const {
        XGrabKey(display, code, state, root, False, GrabModeAsync, GrabModeAsync);
    }

    void ungrab(Key& key) {
        gdk_x11_display_error_trap_push(gdk_display);
        for (const unsigned state : key.grabbed) XUngrabKey(display, key.code, state, root);
        gdk_x11_display_error_trap_pop_ignored(gdk_display);
        key.grabbed.clear();
    }

    void regrab_all() {
        for (auto& [id, key] : keys) ungrab(key);
        bits = read_modifier_bits(display);
        for (auto& [id, key] : keys) grab(key);
    }

    // Only a granted variant counts: a variant another client holds is that client's key.
    std::optional<int> match(const XKeyEvent& event) const {
        const unsigned relevant = ShiftMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask |
                                  Mod4Mask | Mod5Mask | LockMask;
        const unsigned state = event.state & relevant;
        for (const auto& [id, key] : keys) {
            if (key.code != event.keycode) continue;
            if (std::find(key.grabbed.begin(), key.grabbed.end(), state) != key.grabbed.end())
                return id;
        }
        return std::nullopt;
    }

    bool is_down(KeyCode code) const {
        char down[32] = {};
        XQueryKeymap(display, down);
        return (down[code / 8] >> (code % 8)) & 1;
    }

    // A grab ended early (by this program's own keyboard grab, or the server) sends the key's
    // release elsewhere; asking the server while a key is down keeps such a key from staying dead.
    void watch_held_keys() {
        if (held_check == 0) held_check = g_timeout_add(kHeldKeyCheckMs, &Impl::check_held, this);
    }

    static gboolean check_held(gpointer data) {
        auto* self = static_cast<Impl*>(data);
        self->held.forget_released(
            [self](HeldKeys::KeyCode code) { return self->is_down(static_cast<KeyCode>(code)); });
        if (self->held.any_down()) return G_SOURCE_CONTINUE;
        self->held_check = 0;
        return G_SOURCE_REMOVE;
    }

    static GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent*, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        const auto* event = static_cast<XEvent*>(xevent);
        if (event->type == KeyRelease) {
            // Whatever the modifiers are by now: they may have been let go first.
            self->held.release(event->xkey.keycode, static_cast<HeldKeys::Time>(event->xkey.time));
            return GDK_FILTER_CONTINUE;
        }
        if (event->type != KeyPress) return GDK_FILTER_CONTINUE;
        const auto id = self->match(event->xkey);
        if (!id) return GDK_FILTER_CONTINUE;
        // A held key repeats; only its first press acts.
        if (self->held.press(event->xkey.keycode, static_cast<HeldKeys::Time>(event->xkey.time))) {
            self->watch_held_keys();
            self->on_key(*id);
        }
        return GDK_FILTER_REMOVE;
    }

    static void keys_changed(GdkKeymap*, gpointer data) { static_cast<Impl*>(data)->regrab_all(); }
};

X11HotKeys::X11HotKeys(Callback on_key) {
    GdkDisplay* gdk_display = gdk_display_get_default();
    if (gdk_display == nullptr || !GDK_IS_X11_DISPLAY(gdk_display)) return;
    impl_ = std::make_unique<Impl>();
    impl_->on_key = std::move(on_key);
    impl_->gdk_display = gdk_display;
    impl_->display = GDK_DISPLAY_XDISPLAY(gdk_display);
    impl_->root = DefaultRootWindow(impl_->display);
    impl_->gdk_root = gdk_get_default_root_window();
    impl_->bits = read_modifier_bits(impl_->display);
    // Repeats as bare presses, which tell a held key best; the toolkit usually asks for this
    // already. Where the server cannot, repeats come as release-press pairs, also recognised.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(impl_->display, True, &supported);
    gdk_window_add_filter(impl_->gdk_root, &Impl::filter, impl_.get());
    impl_->keymap = gdk_keymap_get_for_display(gdk_display);
    impl_->keymap_handler = g_signal_connect(impl_->keymap, "keys-changed",
                                             G_CALLBACK(&Impl::keys_changed), impl_.get());
}

X11HotKeys::~X11HotKeys() {
    if (!impl_) return;
    for (auto& [id, key] : impl_->keys) impl_->ungrab(key);
    if (impl_->held_check != 0) g_source_remove(impl_->held_check);
    g_signal_handler_disconnect(impl_->keymap, impl_->keymap_handler);
    gdk_window_remove_filter(impl_->gdk_root, &Impl::filter, impl_.get());
    XFlush(impl_->display);
}

bool X11HotKeys::register_key(int id, unsigned modifiers, int virtual_key) {
    if (!impl_) return false;
    unregister_key(id);
    Impl::Key key;
    key.modifiers = modifiers;
    key.virtual_key = virtual_key;
    const bool ok = impl_->grab(key);
    // Kept even when refused, so that a later change of the keyboard map tries it again.
    impl_->keys[id] = std::move(key);
    return ok;
}

void X11HotKeys::unregister_key(int id) {
    if (!impl_) return;
    const auto it = impl_->keys.find(id);
    if (it == impl_->keys.end()) return;
    impl_->ungrab(it->second);
    impl_->keys.erase(it);
}
