// A top-level window of another X client, as a presentation's or a video player's is, which a test
// makes active and full screen through the window manager as a pager would. Usage:
// x_other_window [PID HOST] — prints the window's id once it is mapped and keeps it until ended.
// It names its owner as the EWMH asks (_NET_WM_PID, with WM_CLIENT_MACHINE): this process on this
// machine, or the PID and HOST given.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 1 && argc != 3) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 320, 240,
                                              0, BlackPixel(display, 0), WhitePixel(display, 0));
    XStoreName(display, window, "other");
    char host[HOST_NAME_MAX + 1] = {};
    if (argc == 3) {
        std::snprintf(host, sizeof host, "%s", argv[2]);
    } else {
        ::gethostname(host, sizeof host - 1);
    }
    char* machine_name = host;
    XTextProperty machine{};
    XStringListToTextProperty(&machine_name, 1, &machine);
    XSetWMClientMachine(display, window, &machine);
    XFree(machine.value);
    const long pid = argc == 3 ? std::strtol(argv[1], nullptr, 10) : static_cast<long>(::getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            std::printf("%lu\n", window);
            std::fflush(stdout);
        }
    }
}
