// The panel menu's line of the daily goal: today's progress ("今日の目標：1時間15分 / 2時間"), an
// entry that does nothing when chosen, hidden while today has no goal. Plain GTK, made with the
// menu it belongs to.
#pragma once

#include <string>

typedef struct _GtkWidget GtkWidget;

class PanelGoalEntry {
public:
    // line: as it is to be shown; empty hides it.
    explicit PanelGoalEntry(const std::string& line);

    // Puts the entry at the end of menu, which holds it from then on.
    void attach(GtkWidget* menu);
    void show(const std::string& line);

private:
    GtkWidget* item_ = nullptr;  // the panel's menu holds it
};
