// A connection of its own to the X server the windows are on, its events handled from the main
// loop: what the desktop's X11 sources (the time since the last input, the active window)
// follow, apart from the toolkit's connection, so that the events they select on other clients'
// windows and the errors they meet (a window gone between two requests) are theirs alone.
#pragma once

#include <glib.h>
#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <string>

class XConnection {
public:
    using EventHandler = std::function<void(const xcb_generic_event_t& event)>;

    // display as DISPLAY names it (the toolkit's own); empty: $DISPLAY. handler is told every
    // event from the main loop, and lost once if the server goes away.
    XConnection(const std::string& display, EventHandler handler, std::function<void()> lost);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    // False when it would not open, or the server has gone away.
    bool ok() const;
    xcb_connection_t* get() const { return connection_; }
    xcb_window_t root() const { return root_; }
    xcb_atom_t atom(const char* name) const;

    // Hands the handler the events that came in while replies were read, so that none waits for
    // the next one from the server.
    void handle_queued();

private:
    static gboolean readable(gint fd, GIOCondition condition, gpointer data);
    void handle(xcb_generic_event_t* (*next)(xcb_connection_t*));

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    EventHandler handler_;
    std::function<void()> lost_;
    unsigned watch_ = 0;  // the main loop's watch on the connection
    bool handling_ = false;
};
