#include "panel_goal_entry.h"

#include <gtk/gtk.h>

PanelGoalEntry::PanelGoalEntry(const std::string& line)
    : item_(gtk_menu_item_new_with_label(line.c_str())) {
    // Greyed: a line to read, not a command; a screen reader still reads its label.
    gtk_widget_set_sensitive(item_, FALSE);
    show(line);
}

void PanelGoalEntry::attach(GtkWidget* menu) { gtk_menu_shell_append(GTK_MENU_SHELL(menu), item_); }

void PanelGoalEntry::show(const std::string& line) {
    gtk_menu_item_set_label(GTK_MENU_ITEM(item_), line.c_str());
    gtk_widget_set_visible(item_, !line.empty());
}
