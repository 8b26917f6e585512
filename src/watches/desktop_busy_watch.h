// Whether the user is busy, from every sign of the desktop the program runs on: the bus's and
// GSettings' (busy_signs.h) and, where the windows are on X11, the active window being full
// screen.
#pragma once

#include "busy_signs.h"

class DesktopBusyWatch : public BusySigns {
public:
    // On the toolkit's display, once the toolkit has opened it.
    DesktopBusyWatch();
};
