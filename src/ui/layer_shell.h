// A window made a layer-shell surface over one whole output, where the Wayland compositor offers
// zwlr_layer_shell_v1 (sway and the other wlroots desktops, KDE): above every window and panel,
// on the output it is given, never placed by coordinates. The library is loaded when it is first
// needed, so that a timer that never shows the break screen never maps it.
#pragma once

typedef struct _GtkWindow GtkWindow;
typedef struct _GdkMonitor GdkMonitor;

// Whether the toolkit's display is Wayland and its compositor offers the protocol.
bool layer_shell_offered();

// Makes window, not yet realized, cover monitor as an overlay: all four edges anchored, over the
// panels' reserved room, the keyboard given to it only when the user turns to it (no grab: the
// desktop's own keys and the media keys stay the desktop's). false, with nothing changed, where
// the protocol is not offered.
bool cover_output(GtkWindow* window, GdkMonitor* monitor);
