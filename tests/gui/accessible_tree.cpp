// Prints what a screen reader is told of a program's windows, read through the accessibility bus
// (AT-SPI) as Orca reads them: one line per object, its depth, role, name, description and
// whether it takes the focus, tab-separated; a table's cells follow it as its children. Usage:
// accessible_tree PID. Runs beside the program, which must keep its loop turning to answer.
#include <atspi/atspi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string flat(gchar* text) {
    std::string flat = text != nullptr ? text : "";
    g_free(text);
    for (char& c : flat) {
        if (c == '\t' || c == '\n') c = c == '\n' ? '|' : ' ';
    }
    return flat;
}

void print(AtspiAccessible* object, int depth) {
    GError* error = nullptr;
    const std::string role = flat(atspi_accessible_get_role_name(object, &error));
    g_clear_error(&error);
    const std::string name = flat(atspi_accessible_get_name(object, &error));
    g_clear_error(&error);
    const std::string description = flat(atspi_accessible_get_description(object, &error));
    g_clear_error(&error);
    AtspiStateSet* states = atspi_accessible_get_state_set(object);
    const bool focusable =
        states != nullptr && atspi_state_set_contains(states, ATSPI_STATE_FOCUSABLE);
    const bool showing = states != nullptr && atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
    if (states != nullptr) g_object_unref(states);
    std::printf("%d\t%s\t%s\t%s\t%s\t%s\n", depth, role.c_str(), name.c_str(), description.c_str(),
                focusable ? "focusable" : "-", showing ? "showing" : "-");
    const int children = atspi_accessible_get_child_count(object, &error);
    g_clear_error(&error);
    for (int i = 0; i < children; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, &error);
        g_clear_error(&error);
        if (child == nullptr) continue;
        print(child, depth + 1);
        g_object_unref(child);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: accessible_tree PID\n");
        return 2;
    }
    const unsigned pid = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    if (atspi_init() < 0) {
        std::fprintf(stderr, "accessible_tree: no accessibility bus\n");
        return 1;
    }
    AtspiAccessible* desktop = atspi_get_desktop(0);
    int found = 0;
    const int apps = atspi_accessible_get_child_count(desktop, nullptr);
    for (int i = 0; i < apps; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (app == nullptr) continue;
        if (atspi_accessible_get_process_id(app, nullptr) == pid) {
            print(app, 0);
            ++found;
        }
        g_object_unref(app);
    }
    g_object_unref(desktop);
    if (found == 0) std::fprintf(stderr, "accessible_tree: no program of process %u\n", pid);
    return found > 0 ? 0 : 1;
}
