/*
 * Sets ATK names and relations on the GTK widgets behind wxWidgets windows, going through
 * accessible_of so that a name lands on the object a reader meets.
 */
#include "accessible_names.h"

#include <gtk/gtk.h>
#include <wx/control.h>

namespace {

// What is read of a control: a scrolled one's content, not the frame that scrolls it.
AtkObject* accessible_of(wxWindow* window) {
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (GTK_IS_SCROLLED_WINDOW(widget) && gtk_bin_get_child(GTK_BIN(widget)) != nullptr)
        widget = gtk_bin_get_child(GTK_BIN(widget));
    return gtk_widget_get_accessible(widget);
}

}  // namespace

void name_for_readers(wxWindow* control, const wxString& name) {
    if (AtkObject* accessible = accessible_of(control))
        atk_object_set_name(accessible, name.utf8_str());
}

void label_for_readers(wxWindow* label, wxWindow* control) {
    AtkObject* from = accessible_of(label);
    AtkObject* to = accessible_of(control);
    // Both ends are looked up before anything is written, so a missing one leaves no half-made
    // link.
    if (from == nullptr || to == nullptr) return;
    // The mnemonic marker is taken out so that it does not become part of the name: "&Task" is
    // read as "Task".
    atk_object_set_name(to, wxControl::RemoveMnemonics(label->GetLabel()).utf8_str());
    atk_object_add_relationship(to, ATK_RELATION_LABELLED_BY, from);
    atk_object_add_relationship(from, ATK_RELATION_LABEL_FOR, to);
}
