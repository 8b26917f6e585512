#include "focus_mark.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

// Inside the button's own room, so that neighbours never cover it; a blue that stands 6:1 off
// the white whatever the theme.
constexpr const char* kMark =
    "button:focus { outline-style: solid; outline-width: 2px; outline-offset: -2px;"
    " outline-color: #1a5fb4; }";

}  // namespace

void show_focus_mark(wxWindow* button) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kMark, -1, nullptr);
    gtk_style_context_add_provider(
        gtk_widget_get_style_context(static_cast<GtkWidget*>(button->GetHandle())),
        GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);  // the style context holds it
}
