// Another X client that holds one key combination on the root window, as a second hot-key
// program would. Usage: x_key_holder KEYSYM MODMASK — prints "ready" once the grab is in place and
// keeps it until ended, printing "pressed" at each press it receives (a media key still reaching
// its player), or prints "refused" and exits 3 when another client holds the combination.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Xlib calls its error handler with no room for context.
bool refused = false;

int note_error(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess) refused = true;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[1]));
    const auto modifiers = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 0));
    XSetErrorHandler(&note_error);
    XGrabKey(display, code, modifiers, DefaultRootWindow(display), False, GrabModeAsync,
             GrabModeAsync);
    XSync(display, False);
    std::puts(refused ? "refused" : "ready");
    std::fflush(stdout);
    if (refused) return 3;
    XSelectInput(display, DefaultRootWindow(display), KeyPressMask);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != KeyPress) continue;
        std::puts("pressed");
        std::fflush(stdout);
    }
}
