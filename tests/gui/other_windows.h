// Windows of other X clients, and what a pager or a task bar asks of the window manager (the
// EWMH's client messages to the root window) for any client's window by its X id, through the
// toolkit's connection: each request returns once the window manager has done it, as the root's
// and the window's properties say.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"

// A top-level window of another X client (x_other_window), shown while the object lives; what it
// says of its owner (a process id and a machine) when given, else the truth.
class OtherClientsWindow {
public:
    explicit OtherClientsWindow(const std::vector<std::string>& owner = {});
    unsigned long id() const { return id_; }
    // Ends the client, and the window with it.
    void close() { process_.stop(); }

private:
    ChildProcess process_;
    unsigned long id_ = 0;
};

// Makes it the active window; false if the window manager did not.
bool activate_window(unsigned long window);
// Puts it full screen, or takes it out; false if the window manager did not.
bool make_full_screen(unsigned long window, bool full_screen);
// Whether the window manager has it full screen now.
bool is_full_screen(unsigned long window);
// The X id of a realized GTK window (a GtkWidget).
unsigned long x_id_of(void* gtk_widget);
// The windows the window manager manages, from the bottom of its stack to the top.
std::vector<unsigned long> stacking_order();
