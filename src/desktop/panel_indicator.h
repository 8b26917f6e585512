// The timer's item in the desktop's panel (a StatusNotifierItem): the program's icon, the
// remaining time as its label and title, and a menu with the presets, the next period, the task
// (a submenu of the tasks offered and none), pause and resume, a pause for a while (a submenu),
// the extension, the window, the statistics and quit. Nothing is shown, and nothing is loaded,
// until a panel host is on the session bus; the item appears whenever one comes, and goes with the
// bus.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glib_ptr.h"
#include "preset.h"
#include "translatable.h"

class ClosedWatch;

// What the menu entries do. Each runs from the main loop after the click has been handled, so
// an action may destroy the indicator.
struct PanelActions {
    std::function<void(Preset preset)> start_preset;
    std::function<void()> toggle;
    std::function<void()> show_window;
    std::function<void()> show_statistics;
    std::function<void()> quit;
    std::function<void()> start_next;  // the period that comes next
    std::function<void()> extend;      // more minutes for the running countdown
    std::function<void(const std::string& task)> set_task;  // "" for none
    std::function<void(long minutes)> pause_for;            // a pause for a while
    std::function<void()> pause_until_tomorrow;             // until [pause] until_tomorrow
    std::function<void()> postpone;                         // the break screen's
    std::function<void()> skip;
};

class PanelIndicator {
public:
    // icon: an image file (a relative path is taken from the working directory) or the name of
    // an icon in the desktop's icon theme. texts (which must outlive the item) translates the
    // menu's own entries and the program's name.
    PanelIndicator(std::string icon, PanelActions actions,
                   const Translator& texts = source_texts());
    ~PanelIndicator();
    PanelIndicator(const PanelIndicator&) = delete;
    PanelIndicator& operator=(const PanelIndicator&) = delete;

    // counting: a countdown runs or is paused, and remaining is its "MM:SS"; the item shows it,
    // and pause and resume are offered. Otherwise the item shows only the icon.
    void show_status(bool counting, const std::string& remaining);

    // The three preset entries' texts, such as "25分", as they are shown.
    void set_preset_labels(const std::array<std::string, kPresetCount>& labels);
    // The extension's entry, such as "5分延長", as it is shown.
    void set_extend_label(const std::string& label);
    // The pause until tomorrow's entry, such as "明日の09:00まで", as it is shown.
    void set_pause_until_label(const std::string& label);

    // The task of the current and next work periods ("" for none), checked among the tasks
    // offered, which the task submenu lists.
    void set_tasks(const std::string& task, const std::vector<std::string>& offered);
    // The break screen's postpone and skip, each shown only while it may be used.
    void set_break_entries(bool postpone, bool skip);
    // Today's progress towards the daily goal, a line of the menu that does nothing; "" hides it
    // (panel_goal_entry.h).
    void set_goal_line(const std::string& line) {
        look_.goal_line = line;
        update();
    }

    // Whether the item exists on the session bus: a panel host has been seen.
    bool is_published() const { return item_ != nullptr; }

private:
    // What the item shows; the menu's entries carry preset_labels and can_toggle.
    struct Look {
        std::string label;  // empty: none
        std::string title;
        bool can_toggle = false;  // and extend
        std::array<std::string, kPresetCount> preset_labels;
        std::string extend_label;
        std::string pause_until_label;
        std::string task;
        std::vector<std::string> offered_tasks;
        bool postpone = false;
        bool skip = false;
        std::string goal_line;  // empty: none
    };
    class Item;
    // A menu entry's command: start a preset, set a task, or one of the others.
    struct Command {
        enum class Kind {
            StartPreset,
            StartNext,
            Toggle,
            Extend,
            ShowWindow,
            ShowStatistics,
            Quit,
            SetTask,
            PauseFor,
            Postpone,
            Skip
        };
        Kind kind = Kind::StartPreset;
        Preset preset = Preset::Work;  // with StartPreset
        std::string task;              // with SetTask
        long minutes = 0;              // with PauseFor: 0 until tomorrow
    };

    void watch_for_host(glib::Object<GDBusConnection> bus);
    void drop_item_of_a_bus_gone();
    void publish();
    void update();
    void queue(Command command);
    static int run_next_command(void* self);

    std::string icon_;
    PanelActions actions_;
    const Translator& texts_;
    // Translated once: the title carries it at every tick.
    const std::string program_name_;
    Look look_;
    glib::Object<GCancellable> cancellable_{g_cancellable_new()};
    // The process's shared connection, which the indicator library takes by itself: held, so
    // that the bus going away ends the item and not the program.
    glib::Object<GDBusConnection> bus_;
    std::unique_ptr<ClosedWatch> bus_closed_;
    std::unique_ptr<Item> item_;  // after the connection: it goes first
    unsigned host_watch_ = 0;
    std::deque<Command> pending_;
    unsigned pending_source_ = 0;
};
