// A stand-in panel host as a program of its own, for trying the timer by hand or measuring it on
// a bus with no real panel: owns the StatusNotifierWatcher name until SIGTERM or SIGINT, and
// prints each item that registers with its title, label, icon and menu.
//   panel_host
#include <glib-unix.h>

#include <cstdio>
#include <set>
#include <string>

#include "panel_watcher.h"

namespace {

struct Host {
    const PanelWatcher& watcher;
    std::set<std::string> seen;

    void print_new_items() {
        for (const PanelItem& item : watcher.items()) {
            const std::string id = item.service() + item.path();
            if (!seen.insert(id).second) continue;
            std::printf("item %s\n  title: %s\n  label: %s\n  icon: %s\n", id.c_str(),
                        item.text("Title").value_or("?").c_str(),
                        item.text("XAyatanaLabel").value_or("?").c_str(),
                        item.text("IconName").value_or("?").c_str());
            for (const PanelMenuEntry& entry : item.menu()) {
                if (entry.separator) continue;
                std::printf("  menu %d: %s%s\n", entry.id, entry.label.c_str(),
                            entry.enabled ? "" : " (greyed)");
            }
            std::fflush(stdout);
        }
    }
};

}  // namespace

int main() {
    const PanelWatcher watcher;
    if (!watcher.owns_name()) {
        std::fprintf(stderr, "panel_host: no session bus, or another panel host owns the name\n");
        return 1;
    }
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    const GSourceFunc quit = [](gpointer l) {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
    };
    g_unix_signal_add(SIGTERM, quit, loop);
    g_unix_signal_add(SIGINT, quit, loop);
    Host host{watcher, {}};
    g_timeout_add_seconds(
        1,
        [](gpointer h) -> gboolean {
            static_cast<Host*>(h)->print_new_items();
            return G_SOURCE_CONTINUE;
        },
        &host);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    return 0;
}
