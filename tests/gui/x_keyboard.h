// The test display's keyboard as an X client sees it: lock states, the modifier map, and another
// client that holds a combination.
#pragma once

#include <string>

// Last in any file: Xlib's macros (None, Bool, Status) clash with names in the toolkit's headers.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace x_keyboard {

inline const std::string kKeyHolder = TEST_BIN_DIR "/x_key_holder";

inline Display* x_display() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

inline unsigned num_lock_mask() { return XkbKeysymToModifiers(x_display(), XK_Num_Lock); }

// Puts Num Lock and Caps Lock in a known state.
inline void set_locks(bool num_lock, bool caps_lock) {
    Display* d = x_display();
    const unsigned num = num_lock_mask();
    const unsigned mask = num | LockMask;
    const unsigned values = (num_lock ? num : 0u) | (caps_lock ? LockMask : 0u);
    XkbLockModifiers(d, XkbUseCoreKbd, mask, values);
    XSync(d, False);
}

// Puts Scroll Lock on a modifier of its own (Mod3), as some keyboard maps do, or takes it off.
inline void map_scroll_lock(bool on) {
    Display* d = x_display();
    XModifierKeymap* map = XGetModifierMapping(d);
    const KeyCode code = XKeysymToKeycode(d, XK_Scroll_Lock);
    map = on ? XInsertModifiermapEntry(map, code, Mod3MapIndex)
             : XDeleteModifiermapEntry(map, code, Mod3MapIndex);
    XSetModifierMapping(d, map);
    XFreeModifiermap(map);
    XSync(d, False);
}

}  // namespace x_keyboard
