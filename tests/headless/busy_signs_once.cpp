// Follows the desktop's busy signs in a process of its own until they have all answered (at most
// ten seconds), and prints what they read then: "detectable true busy false". For what GSettings
// reads once per process, its schemas, which a forked child would have from its parent.
#include <glib.h>

#include <cstdio>

#include "busy_signs.h"

int main() {
    BusySigns signs;
    bool answered = false;
    signs.watch([&] { answered = signs.detectable().has_value(); });
    bool waited = false;
    const guint limit = g_timeout_add_seconds(
        10,
        [](gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &waited);
    while (!answered && !waited) g_main_context_iteration(nullptr, TRUE);
    if (!waited) g_source_remove(limit);
    const std::optional<bool> detectable = signs.detectable();
    std::printf("detectable %s busy %s\n",
                !detectable.has_value() ? "unknown"
                : *detectable           ? "true"
                                        : "false",
                signs.busy() ? "true" : "false");
    return answered ? 0 : 1;
}
