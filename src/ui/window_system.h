// Which window system the toolkit's display speaks, and what the timer does differently on it. On
// X11 the program places its windows, another copy finds the main window by its role, and a window
// is raised when it asks. On Wayland the compositor places every window, no client sees another's,
// and a window takes the focus only with a token the compositor gave for an input event.
#pragma once

#include <string>

class wxTopLevelWindow;

enum class WindowSystem { X11, Wayland, Other };

// The role (WM_WINDOW_ROLE) the main window carries on X11, so that another copy finds it whatever
// language its title is in.
inline constexpr const char* kMainWindowRole = "wbtimer-main";

// The toolkit's display's, once the toolkit has started.
WindowSystem window_system();

// Shows the window in front, with the desktop's leave to take the focus where it came with the
// request (an activation token or a startup id, see TimerControl::show_main_window). The window
// must be shown.
void present_window(wxTopLevelWindow& window, const std::string& activation_token);

// Asks for the focus for a window the timer shows of its own accord (the break screen): on X11
// with the X server's time, which a window manager that keeps new windows from stealing the
// focus takes as the present; elsewhere as the window is presented.
void take_focus(wxTopLevelWindow& window);

// On Wayland, the compositor names a window and finds its icon by the desktop entry its id
// names: the windows made after this carry the desktop entry's. X11 windows keep their class.
void name_windows_for_the_desktop_entry();
