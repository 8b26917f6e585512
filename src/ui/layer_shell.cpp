/*
 * Turns a GTK window into an overlay over one monitor through gtk-layer-shell, whose functions are
 * looked up at run time instead of linked. Both public functions go through library(), which gives
 * null unless the display is Wayland and every function was found. The loaded table is shared by
 * all calls and never changes after it is built.
 */
#include "layer_shell.h"

#include <gdk/gdkwayland.h>
#include <gtk-layer-shell/gtk-layer-shell.h>
#include <gtk/gtk.h>

#include <initializer_list>

#include "loaded_library.h"

namespace {

// The library's functions, as loaded.
struct LayerShellLibrary {
    // The pointers below are valid only while this keeps the library loaded.
    LoadedLibrary library{"libgtk-layer-shell.so.0"};
    gboolean (*is_supported)() = nullptr;
    void (*init_for_window)(GtkWindow*) = nullptr;
    void (*set_namespace)(GtkWindow*, const char*) = nullptr;
    void (*set_layer)(GtkWindow*, GtkLayerShellLayer) = nullptr;
    void (*set_monitor)(GtkWindow*, GdkMonitor*) = nullptr;
    void (*set_anchor)(GtkWindow*, GtkLayerShellEdge, gboolean) = nullptr;
    void (*set_exclusive_zone)(GtkWindow*, int) = nullptr;
    void (*set_keyboard_mode)(GtkWindow*, GtkLayerShellKeyboardMode) = nullptr;

    // All or nothing: a single function not found makes the whole library count as absent, so
    // callers need not test each pointer.
    bool ok() const {
        return is_supported && init_for_window && set_namespace && set_layer && set_monitor &&
               set_anchor && set_exclusive_zone && set_keyboard_mode;
    }

    LayerShellLibrary() {
        library.load(is_supported, "gtk_layer_is_supported");
        library.load(init_for_window, "gtk_layer_init_for_window");
        library.load(set_namespace, "gtk_layer_set_namespace");
        library.load(set_layer, "gtk_layer_set_layer");
        library.load(set_monitor, "gtk_layer_set_monitor");
        library.load(set_anchor, "gtk_layer_set_anchor");
        library.load(set_exclusive_zone, "gtk_layer_set_exclusive_zone");
        library.load(set_keyboard_mode, "gtk_layer_set_keyboard_mode");
    }
};

// Loaded once, on the first question, and kept: the library registers types with GTK.
const LayerShellLibrary* library() {
    // Asked before the static is reached, so that on another display the library is never loaded.
    if (!GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default())) return nullptr;
    // A failed load is remembered too: later calls do not try again.
    static const LayerShellLibrary loaded;
    return loaded.ok() ? &loaded : nullptr;
}

}  // namespace

bool layer_shell_offered() {
    const LayerShellLibrary* shell = library();
    return shell != nullptr && shell->is_supported();
}

bool cover_output(GtkWindow* window, GdkMonitor* monitor) {
    // Also what makes the dereference of library() below valid, and what leaves the window
    // untouched on failure.
    if (!layer_shell_offered()) return false;
    const LayerShellLibrary& shell = *library();
    // Has to come before the window is realized and before the setters, which work on the layer
    // surface it sets up.
    shell.init_for_window(window);
    shell.set_namespace(window, "wbtimer-break");
    shell.set_layer(window, GTK_LAYER_SHELL_LAYER_OVERLAY);
    shell.set_monitor(window, monitor);
    // Anchoring opposite edges together stretches the surface between them, so all four fill the
    // output without any size being given.
    for (const GtkLayerShellEdge edge : {GTK_LAYER_SHELL_EDGE_LEFT, GTK_LAYER_SHELL_EDGE_RIGHT,
                                         GTK_LAYER_SHELL_EDGE_TOP, GTK_LAYER_SHELL_EDGE_BOTTOM})
        shell.set_anchor(window, edge, TRUE);
    // Over the room the panels keep for themselves.
    shell.set_exclusive_zone(window, -1);
    shell.set_keyboard_mode(window, GTK_LAYER_SHELL_KEYBOARD_MODE_ON_DEMAND);
    return true;
}
