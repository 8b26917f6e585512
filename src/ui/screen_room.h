// Windows that fit the screen they are on: at a large font or where the desktop draws two pixels
// for one, a window's content may need more than the screen has. Such a window takes what the
// screen's work area allows and its content scrolls; where everything fits, nothing changes.
#pragma once

#include <wx/scrolwin.h>
#include <wx/toplevel.h>

// The client size a top-level window may take on the screen it is on (its display's work area,
// less the window's frame).
wxSize room_on_screen(const wxTopLevelWindow& window);

// A window that runs past the screen's edge comes back onto it, where the program places its
// windows (X11); a Wayland compositor places every window itself. As it opens only: one the user
// moved stays where the user put it.
void keep_on_screen(wxTopLevelWindow& window);

// The content of a window that may not fit: a panel that scrolls only where it must.
class FittingPanel : public wxScrolledWindow {
public:
    explicit FittingPanel(wxWindow* parent);
};

// Gives window the client size content's sizer needs, within the screen: beyond it, content
// scrolls. also_the_least: the window may not be made smaller than that either. A window that was
// on the screen and grows past its edge comes back onto it.
void fit_within_screen(wxTopLevelWindow& window, FittingPanel& content, bool also_the_least);
