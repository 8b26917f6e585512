// Another X client that holds one key combination on the root window, as a second hot-key
// program would. Usage: x_key_holder KEYSYM MODMASK — prints "ready" once the grab is in place
// and keeps it until killed.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[1]));
    const auto modifiers = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 0));
    XGrabKey(display, code, modifiers, DefaultRootWindow(display), False, GrabModeAsync,
             GrabModeAsync);
    XSync(display, False);
    std::puts("ready");
    std::fflush(stdout);
    for (;;) pause();
}
