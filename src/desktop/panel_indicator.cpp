#include "panel_indicator.h"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <filesystem>
#include <utility>

#include "bus_connection.h"
#include "glib_ptr.h"
#include "loaded_library.h"
#include "notification_text.h"
#include "panel_goal_entry.h"
#include "panel_pause_menu.h"

namespace {

constexpr const char* kHostBusName = "org.kde.StatusNotifierWatcher";
// The item's id: hosts remember an item's place and visibility by it.
constexpr const char* kItemId = "wbtimer";
// The icon the package installs into the icon theme; used when the given file is missing.
constexpr const char* kThemeIcon = "wbtimer";
// Panels that show labels keep this much room, so the item does not jitter as digits change.
constexpr const char* kLabelGuide = "00:00";

// The indicator library and what it pulls in (the menu exporter and its widgets) are loaded when
// the first panel host appears: a desktop without one never maps them.
class IndicatorLibrary {
public:
    IndicatorLibrary() {
        ok_ = library_.load(get_type, "app_indicator_get_type") &&
              library_.load(set_menu, "app_indicator_set_menu");
    }
    bool ok() const { return ok_; }

    decltype(&app_indicator_get_type) get_type = nullptr;
    decltype(&app_indicator_set_menu) set_menu = nullptr;

private:
    LoadedLibrary library_{"libayatana-appindicator3.so.1"};
    bool ok_ = false;
};

// The library's indicator without its fallback: when the panel host goes away it would put up an
// old-style tray icon of its own. This program shows its item in a panel or not at all.
GType item_type(GType indicator_type) {
    constexpr const char* kName = "WbtimerPanelItem";
    if (const GType known = g_type_from_name(kName)) return known;
    GTypeQuery query;
    g_type_query(indicator_type, &query);
    const GClassInitFunc no_fallback = [](gpointer type_class, gpointer) {
        auto* indicator_class = static_cast<AppIndicatorClass*>(type_class);
        indicator_class->fallback = nullptr;
        indicator_class->unfallback = nullptr;
    };
    return g_type_register_static_simple(indicator_type, kName, query.class_size, no_fallback,
                                         query.instance_size, nullptr, GTypeFlags{});
}

// A file's absolute path, or a theme icon's name as given.
std::string icon_for_host(const std::string& icon) {
    if (icon.find('/') == std::string::npos) return icon;
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path path = fs::absolute(icon, error).lexically_normal();
    if (!error && fs::is_regular_file(path, error)) return path.string();
    return kThemeIcon;
}

}  // namespace

// The library's object and its menu.
class PanelIndicator::Item {
public:
    static std::unique_ptr<Item> create(PanelIndicator& owner) {
        auto library = std::make_unique<IndicatorLibrary>();
        if (!library->ok()) return nullptr;
        return std::unique_ptr<Item>(new Item(std::move(library), owner));
    }

    ~Item() {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            g_signal_handlers_disconnect_by_data(entry_widgets_[i], &entries_[i]);
        }
        forget_tasks();
    }
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    // Sets only what changed: each change is a message to the panel.
    void show(const Look& look) {
        if (look.title != shown_.title) {
            g_object_set(indicator_.get(), "title", look.title.c_str(), nullptr);
        }
        if (look.label != shown_.label) {
            g_object_set(indicator_.get(), "label", look.label.c_str(), nullptr);
        }
        for (std::size_t i = 0; i < look.preset_labels.size(); ++i) {
            if (look.preset_labels[i] != shown_.preset_labels[i]) {
                gtk_menu_item_set_label(GTK_MENU_ITEM(entry_widgets_[i]),
                                        look.preset_labels[i].c_str());
            }
        }
        if (look.can_toggle != shown_.can_toggle) {
            gtk_widget_set_sensitive(entry_widgets_[kToggleEntry], look.can_toggle);
            gtk_widget_set_sensitive(entry_widgets_[kExtendEntry], look.can_toggle);
        }
        if (look.extend_label != shown_.extend_label) {
            gtk_menu_item_set_label(GTK_MENU_ITEM(entry_widgets_[kExtendEntry]),
                                    look.extend_label.c_str());
        }
        if (look.postpone != shown_.postpone) {
            gtk_widget_set_visible(entry_widgets_[kPostponeEntry], look.postpone);
        }
        if (look.skip != shown_.skip) gtk_widget_set_visible(entry_widgets_[kSkipEntry], look.skip);
        if (look.task != shown_.task || look.offered_tasks != shown_.offered_tasks) {
            show_tasks(look);
        }
        if (look.pause_until_label != shown_.pause_until_label)
            pause_menu_.set_tomorrow_label(look.pause_until_label);
        if (look.goal_line != shown_.goal_line) goal_entry_.show(look.goal_line);
        shown_ = look;
    }

private:
    // The presets, the next period, pause and resume, the extension, the break's postpone and
    // skip, the window, the statistics, quit.
    static constexpr std::size_t kToggleEntry = kPresetCount + 1;
    static constexpr std::size_t kExtendEntry = kPresetCount + 2;
    static constexpr std::size_t kPostponeEntry = kPresetCount + 3;
    static constexpr std::size_t kSkipEntry = kPresetCount + 4;
    static constexpr std::size_t kEntryCount = kPresetCount + 8;

    struct Entry {
        PanelIndicator* owner = nullptr;
        Command command;
    };
    // An entry of the task submenu, which is made anew as the tasks change.
    struct TaskEntry {
        Entry entry;
        GtkWidget* widget = nullptr;
    };

    Item(std::unique_ptr<IndicatorLibrary> library, PanelIndicator& owner)
        : library_(std::move(library)),
          owner_(owner),
          pause_menu_(owner.texts_,
                      [&owner](long minutes) {
                          owner.queue({Command::Kind::PauseFor, Preset::Work, {}, minutes});
                      }),
          shown_(owner.look_) {
        menu_.reset(GTK_WIDGET(g_object_ref_sink(gtk_menu_new())));
        std::array<const char*, kEntryCount> texts{};
        for (const Preset preset : kPresets) {
            entries_[preset_index(preset)] = {&owner, {Command::Kind::StartPreset, preset, {}}};
            texts[preset_index(preset)] = shown_.preset_labels[preset_index(preset)].c_str();
        }
        const std::pair<Command::Kind, const char*> others[] = {
            {Command::Kind::StartNext, N_("次を開始")},
            {Command::Kind::Toggle, N_("一時停止・再開")},
            {Command::Kind::Extend, nullptr},
            {Command::Kind::Postpone, N_("休憩を延ばす")},
            {Command::Kind::Skip, N_("休憩をスキップ")},
            {Command::Kind::ShowWindow, N_("ウィンドウを表示")},
            {Command::Kind::ShowStatistics, N_("統計")},
            {Command::Kind::Quit, N_("終了")}};
        static_assert(kPresetCount + std::size(others) == kEntryCount, "an entry for each");
        for (std::size_t i = 0; i < std::size(others); ++i) {
            entries_[kPresetCount + i] = {&owner, {others[i].first, Preset::Work, {}}};
            texts[kPresetCount + i] = others[i].second;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            // Presets and the next period, then the running countdown, then the program.
            if (i == kToggleEntry || i == entries_.size() - 1)
                append(gtk_separator_menu_item_new());
            // The presets' and the extension's labels come translated; the other entries are
            // source texts.
            const std::string text = i < kPresetCount    ? texts[i]
                                     : i == kExtendEntry ? shown_.extend_label
                                                         : owner.texts_.text(texts[i]);
            entry_widgets_[i] = gtk_menu_item_new_with_label(text.c_str());
            g_signal_connect(entry_widgets_[i], "activate", G_CALLBACK(on_activate), &entries_[i]);
            append(entry_widgets_[i]);
            // What work is for, beside what starts it; a pause for a while beside the pause.
            if (i == kToggleEntry - 1) append(task_item());
            if (i == kToggleEntry) append(pause_menu_.item());
            if (i == kEntryCount - 2) goal_entry_.attach(menu_.get());
        }
        pause_menu_.set_tomorrow_label(shown_.pause_until_label);
        gtk_widget_set_sensitive(entry_widgets_[kToggleEntry], shown_.can_toggle);
        gtk_widget_set_sensitive(entry_widgets_[kExtendEntry], shown_.can_toggle);
        gtk_widget_set_visible(entry_widgets_[kPostponeEntry], shown_.postpone);
        gtk_widget_set_visible(entry_widgets_[kSkipEntry], shown_.skip);
        show_tasks(shown_);

        const std::string icon = icon_for_host(owner.icon_);
        indicator_.reset(static_cast<AppIndicator*>(
            g_object_new(item_type(library_->get_type()), "id", kItemId, "category",
                         "ApplicationStatus", "icon-name", icon.c_str(), "icon-desc",
                         owner.program_name_.c_str(), "title", shown_.title.c_str(), "label",
                         shown_.label.c_str(), "label-guide", kLabelGuide, nullptr)));
        // The item goes on the bus once it has a menu.
        library_->set_menu(indicator_.get(), GTK_MENU(menu_.get()));
        g_object_set(indicator_.get(), "status", "Active", nullptr);
    }

    void append(GtkWidget* widget) {
        gtk_widget_show(widget);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu_.get()), widget);
    }

    static void on_activate(GtkMenuItem* widget, gpointer data) {
        // A panel may send a click to a greyed entry.
        if (!gtk_widget_is_sensitive(GTK_WIDGET(widget))) return;
        const auto* entry = static_cast<const Entry*>(data);
        entry->owner->queue(entry->command);
    }

    GtkWidget* task_item() {
        task_menu_ = gtk_menu_new();
        GtkWidget* item = gtk_menu_item_new_with_label(owner_.texts_.text(N_("作業内容")).c_str());
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), task_menu_);
        return item;
    }

    // The tasks offered, the current one checked, then none: one choice among them.
    void show_tasks(const Look& look) {
        forget_tasks();
        const auto add = [&](const std::string& label, const std::string& task) {
            auto& added = task_entries_.emplace_back(std::make_unique<TaskEntry>());
            added->entry = {&owner_, {Command::Kind::SetTask, Preset::Work, task}};
            // The user's own text: an underscore in it is no access key.
            added->widget = gtk_check_menu_item_new_with_mnemonic(mnemonic_free(label).c_str());
            auto* check = GTK_CHECK_MENU_ITEM(added->widget);
            gtk_check_menu_item_set_draw_as_radio(check, TRUE);
            // Before the handler: setting it activates the entry.
            gtk_check_menu_item_set_active(check, task == look.task);
            g_signal_connect(added->widget, "activate", G_CALLBACK(on_task_chosen), added.get());
            gtk_widget_show(added->widget);
            gtk_menu_shell_append(GTK_MENU_SHELL(task_menu_), added->widget);
        };
        for (const std::string& task : look.offered_tasks) add(task, task);
        if (!look.offered_tasks.empty()) {
            GtkWidget* separator = gtk_separator_menu_item_new();
            gtk_widget_show(separator);
            gtk_menu_shell_append(GTK_MENU_SHELL(task_menu_), separator);
        }
        add(owner_.texts_.text(N_("なし")), "");
    }

    void forget_tasks() {
        for (const auto& task : task_entries_)
            g_signal_handlers_disconnect_by_data(task->widget, task.get());
        if (task_menu_ != nullptr) {
            GList* children = gtk_container_get_children(GTK_CONTAINER(task_menu_));
            for (GList* child = children; child != nullptr; child = child->next)
                gtk_widget_destroy(GTK_WIDGET(child->data));
            g_list_free(children);
        }
        task_entries_.clear();
    }

    static void on_task_chosen(GtkMenuItem* widget, gpointer data) {
        auto* task = static_cast<TaskEntry*>(data);
        // The click turned the entry over; it shows the session's task until the session says
        // another, which makes the menu anew.
        g_signal_handlers_block_by_func(widget, reinterpret_cast<gpointer>(on_task_chosen), data);
        gtk_check_menu_item_set_active(
            GTK_CHECK_MENU_ITEM(widget),
            !gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(widget)));
        g_signal_handlers_unblock_by_func(widget, reinterpret_cast<gpointer>(on_task_chosen), data);
        task->entry.owner->queue(task->entry.command);
    }

    static std::string mnemonic_free(const std::string& label) {
        std::string doubled;
        for (const char c : label) {
            doubled += c;
            if (c == '_') doubled += '_';
        }
        return doubled;
    }

    std::unique_ptr<IndicatorLibrary> library_;
    PanelIndicator& owner_;
    std::array<Entry, kEntryCount> entries_;
    std::array<GtkWidget*, kEntryCount> entry_widgets_{};
    glib::Object<GtkWidget> menu_;
    GtkWidget* task_menu_ = nullptr;  // the menu's
    std::vector<std::unique_ptr<TaskEntry>> task_entries_;
    PanelPauseMenu pause_menu_;  // its entry is the menu's
    glib::Object<AppIndicator> indicator_;
    Look shown_;
    PanelGoalEntry goal_entry_{shown_.goal_line};  // its entry is the menu's
};

PanelIndicator::PanelIndicator(std::string icon, PanelActions actions, const Translator& texts)
    : icon_(std::move(icon)),
      actions_(std::move(actions)),
      texts_(texts),
      program_name_(texts.text(kProgramName)) {
    look_.title = program_name_;
    open_shared_session_bus(cancellable_.get(), [this](OpenedBus opened) {
        watch_for_host(std::move(opened.connection));
    });
}

PanelIndicator::~PanelIndicator() {
    g_cancellable_cancel(cancellable_.get());
    if (host_watch_ != 0) g_bus_unwatch_name(host_watch_);
    if (pending_source_ != 0) g_source_remove(pending_source_);
    if (!item_) return;
    // The program may end right after this (its quit entry): the answer to that click and the
    // item's farewell still reach the panel.
    item_.reset();
    g_dbus_connection_flush_sync(bus_.get(), nullptr, nullptr);
}

void PanelIndicator::watch_for_host(glib::Object<GDBusConnection> bus) {
    // Without a session bus there is no panel to show the item in.
    if (!bus) return;
    bus_ = std::move(bus);
    bus_closed_ = std::make_unique<ClosedWatch>(bus_.get(), [this] { drop_item_of_a_bus_gone(); });
    const GBusNameAppearedCallback appeared = [](GDBusConnection*, const gchar*, const gchar*,
                                                 gpointer self) {
        static_cast<PanelIndicator*>(self)->publish();
    };
    host_watch_ = g_bus_watch_name_on_connection(
        bus_.get(), kHostBusName, G_BUS_NAME_WATCHER_FLAGS_NONE, appeared, nullptr, this, nullptr);
}

void PanelIndicator::drop_item_of_a_bus_gone() {
    // An item on a bus that is gone would complain at every change. As it goes, the library tells
    // the panel, and then the terminal that it could not: no news.
    const guint quiet = g_log_set_handler(
        "libayatana-appindicator", G_LOG_LEVEL_WARNING,
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    item_.reset();
    g_log_remove_handler("libayatana-appindicator", quiet);
}

void PanelIndicator::show_status(bool counting, const std::string& remaining) {
    look_.label = counting ? remaining : std::string();
    look_.title = counting ? remaining + " - " + program_name_ : program_name_;
    look_.can_toggle = counting;
    update();
}

void PanelIndicator::set_preset_labels(const std::array<std::string, kPresetCount>& labels) {
    look_.preset_labels = labels;
    update();
}

void PanelIndicator::set_extend_label(const std::string& label) {
    look_.extend_label = label;
    update();
}

void PanelIndicator::set_pause_until_label(const std::string& label) {
    look_.pause_until_label = label;
    update();
}

void PanelIndicator::set_tasks(const std::string& task, const std::vector<std::string>& offered) {
    look_.task = task;
    look_.offered_tasks = offered;
    update();
}

void PanelIndicator::set_break_entries(bool postpone, bool skip) {
    look_.postpone = postpone;
    look_.skip = skip;
    update();
}

void PanelIndicator::update() {
    if (item_) item_->show(look_);
}

void PanelIndicator::publish() {
    // From here on the library follows the host itself, and puts the item back whenever a host
    // comes again.
    g_bus_unwatch_name(host_watch_);
    host_watch_ = 0;
    item_ = Item::create(*this);
}

void PanelIndicator::queue(Command command) {
    pending_.push_back(command);
    if (pending_source_ == 0) pending_source_ = g_idle_add(run_next_command, this);
}

int PanelIndicator::run_next_command(void* data) {
    auto* self = static_cast<PanelIndicator*>(data);
    const Command command = self->pending_.front();
    self->pending_.pop_front();
    self->pending_source_ = self->pending_.empty() ? 0 : g_idle_add(run_next_command, self);

    std::function<void()> action;
    const PanelActions& actions = self->actions_;
    switch (command.kind) {
        case Command::Kind::StartPreset:
            if (actions.start_preset) {
                action = [start = actions.start_preset, preset = command.preset] { start(preset); };
            }
            break;
        case Command::Kind::StartNext:
            action = actions.start_next;
            break;
        case Command::Kind::Toggle:
            action = actions.toggle;
            break;
        case Command::Kind::Extend:
            action = actions.extend;
            break;
        case Command::Kind::ShowWindow:
            action = actions.show_window;
            break;
        case Command::Kind::ShowStatistics:
            action = actions.show_statistics;
            break;
        case Command::Kind::Quit:
            action = actions.quit;
            break;
        case Command::Kind::Postpone:
            action = actions.postpone;
            break;
        case Command::Kind::Skip:
            action = actions.skip;
            break;
        case Command::Kind::SetTask:
            if (actions.set_task) {
                action = [set = actions.set_task, task = command.task] { set(task); };
            }
            break;
        case Command::Kind::PauseFor:
            if (command.minutes == PanelPauseMenu::kUntilTomorrow) {
                action = actions.pause_until_tomorrow;
            } else if (actions.pause_for) {
                action = [pause = actions.pause_for, minutes = command.minutes] { pause(minutes); };
            }
            break;
    }
    // The action may destroy the indicator: nothing of it is touched after this.
    if (action) action();
    return G_SOURCE_REMOVE;
}
