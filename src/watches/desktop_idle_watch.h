// The time since the last input from the first of the desktop's sources that tells it: GNOME's
// compositor on the session bus (on X11 and on Wayland, and the only one that counts its watches
// from the last input on Wayland), else on Wayland the compositor's idle protocols, else on X11
// the X server's idle counter. Not logind's IdleSinceHint: it reads 0 on some Wayland desktops.
#pragma once

#include "first_idle_watch.h"

class DesktopIdleWatch : public FirstIdleWatch {
public:
    // On the toolkit's display, once the toolkit has opened it.
    DesktopIdleWatch();
};
