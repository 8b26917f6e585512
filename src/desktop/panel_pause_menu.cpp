/*
 * Builds a menu item whose submenu offers four pause lengths, and passes the clicked entry's
 * minutes to the callback given at construction. A click reaches its Entry through the signal's
 * data pointer, and the Entry leads back to the menu. The last entry starts blank, so
 * set_tomorrow_label has to run before it shows any text.
 */
#include "panel_pause_menu.h"

#include <gtk/gtk.h>

#include <utility>

PanelPauseMenu::PanelPauseMenu(const Translator& texts, std::function<void(long minutes)> chosen)
    : chosen_(std::move(chosen)) {
    item_ = gtk_menu_item_new_with_label(texts.text(N_("しばらく一時停止")).c_str());
    GtkWidget* submenu = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item_), submenu);
    const std::pair<long, const char*> choices[] = {
        {30, N_("30分間")}, {60, N_("1時間")}, {120, N_("2時間")}, {kUntilTomorrow, nullptr}};
    static_assert(std::size(choices) == std::tuple_size_v<decltype(entries_)>, "an entry each");
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        entry = {this, choices[i].first, nullptr};
        // The last entry's text comes with its hour.
        const std::string label = choices[i].second ? texts.text(choices[i].second) : "";
        entry.widget = gtk_menu_item_new_with_label(label.c_str());
        g_signal_connect(entry.widget, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer data) {
                             const auto* entry = static_cast<const Entry*>(data);
                             entry->menu->chosen_(entry->minutes);
                         }),
                         &entry);
        gtk_widget_show(entry.widget);
        gtk_menu_shell_append(GTK_MENU_SHELL(submenu), entry.widget);
    }
}

PanelPauseMenu::~PanelPauseMenu() {
    // Each handler was connected with its entry's address as data, which finds it again here. Left
    // connected, a widget that outlives this object would call into freed memory.
    for (Entry& entry : entries_) g_signal_handlers_disconnect_by_data(entry.widget, &entry);
}

void PanelPauseMenu::set_tomorrow_label(const std::string& label) {
    gtk_menu_item_set_label(GTK_MENU_ITEM(entries_.back().widget), label.c_str());
}
