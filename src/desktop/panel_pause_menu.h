// The panel menu's submenu for a pause for a while: 30 minutes, an hour, two hours, or until an
// hour tomorrow ([pause] until_tomorrow). Plain GTK, made with the menu it belongs to.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "translatable.h"

typedef struct _GtkWidget GtkWidget;

class PanelPauseMenu {
public:
    // What until tomorrow is told as: no minutes.
    static constexpr long kUntilTomorrow = 0;

    // chosen runs with an entry's minutes, or kUntilTomorrow, as the entry is clicked. texts must
    // outlive the menu.
    PanelPauseMenu(const Translator& texts, std::function<void(long minutes)> chosen);
    ~PanelPauseMenu();
    PanelPauseMenu(const PanelPauseMenu&) = delete;
    PanelPauseMenu& operator=(const PanelPauseMenu&) = delete;

    // The entry that opens the submenu, for the panel's menu to hold.
    GtkWidget* item() const { return item_; }
    // The last entry's text, such as "明日の09:00まで".
    void set_tomorrow_label(const std::string& label);

private:
    struct Entry {
        PanelPauseMenu* menu = nullptr;
        long minutes = 0;
        GtkWidget* widget = nullptr;
    };

    std::function<void(long)> chosen_;
    GtkWidget* item_ = nullptr;  // the panel's menu holds it
    std::array<Entry, 4> entries_{};
};
