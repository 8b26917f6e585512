// Which display the windows would go on, asked before the toolkit starts: the toolkit itself ends
// the program with an assertion and a page of warnings instead of saying that it found none.
#pragma once

#include <optional>
#include <string>

// The kinds of display the toolkit can open; Other is one of a backend this check does not know
// (GDK_BACKEND=broadway), which is left to the toolkit to open or refuse.
enum class DisplayKind { Wayland, X11, Other };

// What the toolkit would find: the display it would open, or why it would open none.
struct DisplayProbe {
    std::optional<DisplayKind> kind;
    std::string problem;  // when there is no kind: every way tried and why each failed
};

// As the toolkit chooses: the kinds GDK_BACKEND allows (any, by default), the first one whose
// display opens.
DisplayProbe probe_display();
