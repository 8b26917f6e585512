// Shows the panel item from a process of its own, counting at the given time, until its quit
// entry is chosen; then ends with status 0.
//   panel_item_holder REMAINING
#include <gtk/gtk.h>

#include "panel_indicator.h"

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc != 2) return 2;
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    {
        PanelActions actions;
        actions.quit = [loop] { g_main_loop_quit(loop); };
        PanelIndicator indicator(SOURCE_DIR "/packaging/icons/32x32/wbtimer.png",
                                 std::move(actions));
        indicator.set_preset_labels({"25分", "5分", "15分"});
        indicator.show_status(true, argv[1]);
        g_main_loop_run(loop);
    }
    g_main_loop_unref(loop);
    return 0;
}
