#include "x11_full_screen.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "x_connection.h"

namespace {

// The values of a property of 32-bit items (atoms, windows); none when it is not there.
std::vector<std::uint32_t> property(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t name, xcb_atom_t type) {
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, type, 0, 1024), nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(values, values + std::max(count, 0));
}

// A text property (WM_CLIENT_MACHINE) as its bytes, whatever its encoding; empty when it is not
// there.
std::string text_property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name) {
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr),
        &std::free);
    if (!reply || reply->format != 8) return {};
    std::string text(
        static_cast<const char*>(xcb_get_property_value(reply.get())),
        static_cast<std::size_t>(std::max(xcb_get_property_value_length(reply.get()), 0)));
    // Xlib ends a list of strings with a null byte each.
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

bool holds(const std::vector<std::uint32_t>& values, std::uint32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

std::string host_name() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

}  // namespace

struct X11FullScreen::Impl {
    std::function<void()> changed;
    std::unique_ptr<XConnection> x;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t active_window = XCB_ATOM_NONE;
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t full_screen = XCB_ATOM_NONE;
    xcb_atom_t pid = XCB_ATOM_NONE;
    xcb_window_t followed = XCB_NONE;  // the active window whose state is followed
    bool followed_is_ours = false;
    BusyReading reading = BusyReading::Absent;
    // This process as the EWMH names a window's owner: a process id means something only on
    // the machine the window says it comes from.
    const std::uint32_t own_pid = static_cast<std::uint32_t>(::getpid());
    const std::string own_host = host_name();

    Impl(const std::string& display, std::function<void()> on_change)
        : changed(std::move(on_change)) {
        x = std::make_unique<XConnection>(
            display, [this](const xcb_generic_event_t& event) { handle(event); },
            [this] { lost(); });
        if (!x->ok()) {
            x.reset();
            return;
        }
        supported = x->atom("_NET_SUPPORTED");
        active_window = x->atom("_NET_ACTIVE_WINDOW");
        state = x->atom("_NET_WM_STATE");
        full_screen = x->atom("_NET_WM_STATE_FULLSCREEN");
        pid = x->atom("_NET_WM_PID");
        // Followed first, then read: no change falls between the two.
        follow(x->root());
        reading = read();
        x->handle_queued();
    }

    void follow(xcb_window_t window) {
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // A window gone meanwhile answers with an error, which nothing waits for.
        xcb_change_window_attributes(x->get(), window, XCB_CW_EVENT_MASK, &mask);
    }

    void unfollow(xcb_window_t window) {
        const std::uint32_t mask = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(x->get(), window, XCB_CW_EVENT_MASK, &mask);
    }

    BusyReading read() {
        xcb_connection_t* c = x->get();
        // A window manager that names the active window says so in _NET_SUPPORTED.
        if (!holds(property(c, x->root(), supported, XCB_ATOM_ATOM), active_window)) {
            set_followed(XCB_NONE);
            return BusyReading::Absent;
        }
        const std::vector<std::uint32_t> active =
            property(c, x->root(), active_window, XCB_ATOM_WINDOW);
        set_followed(active.empty() ? XCB_NONE : active.front());
        // The timer's own windows (a full-screen break) are no sign of the user's being busy.
        if (followed == XCB_NONE || followed_is_ours) return BusyReading::Clear;
        return holds(property(c, followed, state, XCB_ATOM_ATOM), full_screen) ? BusyReading::Busy
                                                                               : BusyReading::Clear;
    }

    void set_followed(xcb_window_t window) {
        if (window == followed) return;
        if (followed != XCB_NONE) unfollow(followed);
        followed = window;
        followed_is_ours = false;
        if (followed == XCB_NONE) return;
        follow(followed);
        followed_is_ours = ours(followed);
    }

    // Whether the window says (_NET_WM_PID, with WM_CLIENT_MACHINE, which the EWMH asks for
    // beside it) that it belongs to this process. Both are set before a window is mapped, so
    // they stand by the time it is active.
    bool ours(xcb_window_t window) {
        xcb_connection_t* c = x->get();
        const std::vector<std::uint32_t> owner = property(c, window, pid, XCB_ATOM_CARDINAL);
        if (owner.size() != 1 || owner.front() != own_pid || own_host.empty()) return false;
        return text_property(c, window, XCB_ATOM_WM_CLIENT_MACHINE) == own_host;
    }

    void handle(const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return;
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        const bool matters =
            (notify.window == x->root() &&
             (notify.atom == active_window || notify.atom == supported)) ||
            (notify.window == followed && notify.window != XCB_NONE && notify.atom == state);
        if (!matters) return;
        const BusyReading now = read();
        if (now == reading) return;
        reading = now;
        if (changed) changed();
    }

    void lost() {
        if (reading == BusyReading::Absent) return;
        reading = BusyReading::Absent;
        if (changed) changed();
    }
};

X11FullScreen::X11FullScreen(const std::string& display, std::function<void()> changed)
    : impl_(std::make_unique<Impl>(display, std::move(changed))) {}

X11FullScreen::~X11FullScreen() = default;

BusyReading X11FullScreen::reading() const { return impl_->reading; }
