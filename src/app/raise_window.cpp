#include "raise_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "window_system.h"

namespace {

std::vector<unsigned char> property(Display* d, Window w, const char* name, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> bytes;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        bytes.assign(data, data + count * (format == 32 ? sizeof(long) : format / 8));
    }
    if (data != nullptr) XFree(data);
    return bytes;
}

bool is_main_window_of(Display* d, Window w, long pid) {
    const auto pid_bytes = property(d, w, "_NET_WM_PID", XA_CARDINAL);
    if (pid_bytes.size() != sizeof(long)) return false;
    long owner = 0;
    std::memcpy(&owner, pid_bytes.data(), sizeof owner);
    if (owner != pid) return false;
    const auto role = property(d, w, "WM_WINDOW_ROLE", XA_STRING);
    return std::string(role.begin(), role.end()) == kMainWindowRole;
}

// Top-level client windows are children of the root, or grandchildren under a reparenting
// window manager.
Window find(Display* d, Window parent, long pid, int depth) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        if (is_main_window_of(d, children[i], pid)) {
            found = children[i];
        } else if (depth > 1) {
            found = find(d, children[i], pid, depth - 1);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

bool raise_main_window_of(long pid) {
    // Plain Xlib: this runs before, and instead of, starting the toolkit.
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    const Window root = DefaultRootWindow(d);
    const Window window = find(d, root, pid, 2);
    if (window == 0) {
        XCloseDisplay(d);
        return false;
    }

    // Map (also un-minimises) and raise; then ask the window manager, if any, to activate it.
    XMapRaised(d, window);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager-like tool: honoured without focus-stealing checks
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XCloseDisplay(d);  // flushes the requests
    return true;
}
