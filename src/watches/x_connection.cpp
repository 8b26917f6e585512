/*
 * Opens a connection to the X server, finds its root window and feeds incoming events to one
 * handler from the GLib main loop. The main loop's watch reads from the socket, while
 * handle_queued() takes only what XCB has already read; both drain through the same loop. When the
 * connection fails, the watch ends itself and lost is told.
 */
#include "x_connection.h"

#include <glib-unix.h>

#include <cstdlib>
#include <cstring>

namespace {

struct FreeEvent {
    void operator()(xcb_generic_event_t* event) const { std::free(event); }
};

}  // namespace

XConnection::XConnection(const std::string& display, EventHandler handler,
                         std::function<void()> lost)
    : handler_(std::move(handler)), lost_(std::move(lost)) {
    int screen_number = 0;
    // xcb_connect() gives back an object even on failure, so the error state is asked instead of
    // testing for null. On failure root_ and watch_ stay 0 and ok() is false; lost is not told.
    connection_ = xcb_connect(display.empty() ? nullptr : display.c_str(), &screen_number);
    if (xcb_connection_has_error(connection_) != 0) return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // XCB has no lookup by number, so the list is walked: a display of ":0.1" gives screen_number
    // 1, and one step reaches the second screen.
    for (int i = 0; i < screen_number && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem > 0) root_ = screens.data->root;
    watch_ = g_unix_fd_add(xcb_get_file_descriptor(connection_),
                           static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                           &XConnection::readable, this);
}

XConnection::~XConnection() {
    if (watch_ != 0) g_source_remove(watch_);
    // A connection that failed must be disconnected all the same.
    xcb_disconnect(connection_);
}

bool XConnection::ok() const { return xcb_connection_has_error(connection_) == 0 && root_ != 0; }

// Waits for the server's answer. The 0 asks for the atom to be created if the name is new, so
// XCB_ATOM_NONE means the request failed.
xcb_atom_t XConnection::atom(const char* name) const {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

void XConnection::handle_queued() { handle(&xcb_poll_for_queued_event); }

gboolean XConnection::readable(gint, GIOCondition, gpointer data) {
    auto* self = static_cast<XConnection*>(data);
    self->handle(&xcb_poll_for_event);
    if (xcb_connection_has_error(self->connection_) == 0) return G_SOURCE_CONTINUE;
    // Returning G_SOURCE_REMOVE destroys the source, so its id is cleared here to keep the
    // destructor from removing it again.
    self->watch_ = 0;
    if (self->lost_) self->lost_();
    return G_SOURCE_REMOVE;
}

void XConnection::handle(xcb_generic_event_t* (*next)(xcb_connection_t*)) {
    // A handler that reads a reply may queue more events: the loop below takes them too.
    if (handling_) return;
    handling_ = true;
    while (true) {
        const std::unique_ptr<xcb_generic_event_t, FreeEvent> event(next(connection_));
        if (!event) break;
        if (handler_) handler_(*event);
    }
    handling_ = false;
}
