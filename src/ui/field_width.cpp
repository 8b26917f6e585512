#include "field_width.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include <algorithm>

int field_width(wxTextCtrl* field, const wxString& text, int fixed) {
    GtkWidget* entry = static_cast<GtkWidget*>(field->GetHandle());
    // The ink, not the advance: a full-width 。 at the end leaves half of its room blank, and a
    // field that cuts only that blank shows its text whole.
    PangoLayout* layout = gtk_widget_create_pango_layout(entry, text.utf8_str());
    PangoRectangle ink{};
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    g_object_unref(layout);
    GtkStyleContext* style = gtk_widget_get_style_context(entry);
    const GtkStateFlags state = gtk_style_context_get_state(style);
    GtkBorder padding{};
    GtkBorder border{};
    gtk_style_context_get_padding(style, state, &padding);
    gtk_style_context_get_border(style, state, &border);
    const int frame = padding.left + padding.right + border.left + border.right;
    return std::max(fixed, frame + ink.x + ink.width);
}
