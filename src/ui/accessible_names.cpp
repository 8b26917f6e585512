#include "accessible_names.h"

#include <gtk/gtk.h>
#include <wx/control.h>

namespace {

AtkObject* accessible_of(wxWindow* window) {
    return gtk_widget_get_accessible(static_cast<GtkWidget*>(window->GetHandle()));
}

}  // namespace

void name_for_readers(wxWindow* control, const wxString& name) {
    if (AtkObject* accessible = accessible_of(control))
        atk_object_set_name(accessible, name.utf8_str());
}

void label_for_readers(wxWindow* label, wxWindow* control) {
    AtkObject* from = accessible_of(label);
    AtkObject* to = accessible_of(control);
    if (from == nullptr || to == nullptr) return;
    atk_object_set_name(to, wxControl::RemoveMnemonics(label->GetLabel()).utf8_str());
    atk_object_add_relationship(to, ATK_RELATION_LABELLED_BY, from);
    atk_object_add_relationship(from, ATK_RELATION_LABEL_FOR, to);
}
