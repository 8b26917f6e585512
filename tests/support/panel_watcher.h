// A stand-in for a desktop panel on the session bus, for tests: it owns the StatusNotifierWatcher
// name, accepts items and reads them, and drives their menus, as a panel does. The service side
// answers on a thread of its own, so a program under test can register at any time; the reading
// calls run the calling thread's main loop while they wait, so the item may live in the same
// process as the test.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A signal some item's connection sent.
struct BusSignal {
    std::string sender;  // unique bus name
    std::string path;
    std::string interface;
    std::string member;
};

// One entry of an item's menu.
struct PanelMenuEntry {
    int id = 0;
    std::string label;
    bool enabled = true;
    bool visible = true;
    bool separator = false;
    bool submenu = false;         // it opens a menu of its own (children-display "submenu")
    std::optional<bool> toggled;  // a check or radio entry's state; nothing for a plain one
};

// A registered item, read over the bus.
class PanelItem {
public:
    PanelItem(GDBusConnection* bus, std::string service, std::string path);
    ~PanelItem();
    PanelItem(const PanelItem& other);
    PanelItem& operator=(const PanelItem&) = delete;

    const std::string& service() const { return service_; }
    const std::string& path() const { return path_; }

    // A string or object-path property of org.kde.StatusNotifierItem; nothing if the item has no
    // such property or does not answer.
    std::optional<std::string> text(const std::string& property) const;
    // Reads the property until it is as expected or the time is up; what it read last.
    std::optional<std::string> wait_for_text(
        const std::string& property, const std::string& expected,
        std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // The menu's top-level entries, or those of the submenu of entry parent, from
    // com.canonical.dbusmenu GetLayout.
    std::vector<PanelMenuEntry> menu(int parent = 0) const;
    // The first top-level entry with this label.
    std::optional<PanelMenuEntry> entry(const std::string& label) const;
    // Sends the "clicked" event to a menu entry, as a panel does when one is chosen; times > 1
    // sends them back to back before waiting for the answers, as a quick double click can.
    bool click(int id, int times = 1) const;
    // Returns once every signal the item sent before now has reached the watcher: runs the calling
    // thread's main loop until it is idle (an item in this process may still have updates
    // queued), then makes a round trip to the item's connection.
    bool sync() const;

private:
    GDBusConnection* bus_;
    std::string service_;
    std::string path_;
};

class PanelWatcher {
public:
    // Returns once the name is owned; owns_name() says whether that worked.
    PanelWatcher();
    // Releases the name: items see their panel host go.
    ~PanelWatcher();
    PanelWatcher(const PanelWatcher&) = delete;
    PanelWatcher& operator=(const PanelWatcher&) = delete;

    bool owns_name() const;
    // The items registered now, in the order they came.
    std::vector<PanelItem> items() const;
    // Runs the calling thread's main loop until an item is registered.
    std::optional<PanelItem> wait_for_item(
        std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Every signal received from registered items' connections, in order.
    std::vector<BusSignal> signals() const;

private:
    struct Registered {
        std::string sender;   // the unique name it registered from
        std::string service;  // the name it gave, which may be a well-known one
        std::string path;
        unsigned vanish_watch = 0;
        unsigned subscription = 0;
    };

    void serve();
    void on_call(GDBusMethodInvocation* invocation, const gchar* method, GVariant* parameters);
    GVariant* on_get(const gchar* property);
    void forget(const std::string& service);
    static GDBusMessage* filter(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                                gpointer self);

    GMainContext* context_;
    GMainLoop* loop_;
    GDBusConnection* bus_ = nullptr;
    unsigned object_ = 0;
    unsigned owner_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    enum class NameState { Waiting, Owned, Refused } name_ = NameState::Waiting;
    std::vector<Registered> items_;
    std::vector<BusSignal> signals_;

    std::thread thread_;
};
