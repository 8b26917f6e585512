#include "other_windows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "wait_until.h"

// Last: Xlib's macros (None, Bool) would break what comes after them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

// A pager's requests say where they come from, so that the window manager does not take them for
// a program's own (which focus-stealing rules may refuse).
constexpr long kFromAPager = 2;
constexpr long kAdd = 1;
constexpr long kRemove = 0;

Display* x_display() { return gdk_x11_get_default_xdisplay(); }

Atom atom(const char* name) { return XInternAtom(x_display(), name, False); }

void ask(Window window, const char* message, long first, long second, long third) {
    Display* display = x_display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    event.xclient.data.l[2] = third;
    event.xclient.data.l[3] = kFromAPager;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

// A property of 32-bit items (windows, atoms); none when it is not there.
std::vector<unsigned long> property(Window window, const char* name, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x_display(), window, atom(name), 0, 1024, False, type, &actual, &format,
                           &count, &after, &data) != Success) {
        return {};
    }
    std::vector<unsigned long> values;
    if (data != nullptr && format == 32 && actual == type) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

std::vector<std::string> x_other_window(const std::vector<std::string>& owner) {
    std::vector<std::string> command{TEST_BIN_DIR "/x_other_window"};
    command.insert(command.end(), owner.begin(), owner.end());
    return command;
}

}  // namespace

OtherClientsWindow::OtherClientsWindow(const std::vector<std::string>& owner)
    : process_(x_other_window(owner)) {
    const std::optional<std::string> line = process_.read_line(std::chrono::seconds(10));
    EXPECT_TRUE(line.has_value()) << "the other client showed no window";
    if (line) id_ = std::stoul(*line);
}

bool activate_window(unsigned long window) {
    // _NET_ACTIVE_WINDOW: the source, the time of the request, the requester's own active window.
    ask(window, "_NET_ACTIVE_WINDOW", kFromAPager, CurrentTime, 0);
    return wait_until([&] {
        const auto active =
            property(DefaultRootWindow(x_display()), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return active.size() == 1 && active.front() == window;
    });
}

bool make_full_screen(unsigned long window, bool full_screen) {
    // _NET_WM_STATE: add or remove, the first and second state, and the source (in ask).
    ask(window, "_NET_WM_STATE", full_screen ? kAdd : kRemove,
        static_cast<long>(atom("_NET_WM_STATE_FULLSCREEN")), 0);
    return wait_until([&] { return is_full_screen(window) == full_screen; });
}

bool is_full_screen(unsigned long window) {
    const auto state = property(window, "_NET_WM_STATE", XA_ATOM);
    return std::count(state.begin(), state.end(), atom("_NET_WM_STATE_FULLSCREEN")) > 0;
}

std::vector<unsigned long> stacking_order() {
    return property(DefaultRootWindow(x_display()), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

unsigned long x_id_of(void* gtk_widget) {
    return gdk_x11_window_get_xid(gtk_widget_get_window(static_cast<GtkWidget*>(gtk_widget)));
}
