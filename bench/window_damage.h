// What a window shows and when it changes, seen from another X client: the DAMAGE extension
// reports each drawing into the window as the server performs it.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <optional>
#include <vector>

// One repaint: the damage reports that arrive together, the first one's arrival time standing
// for all of them.
struct Repaint {
    std::chrono::steady_clock::time_point time;
    int reports = 0;
    long area_px = 0;  // summed over the reported rectangles, overlaps counted twice
};

class WindowDamage {
public:
    WindowDamage(Display* display, Window window);
    ~WindowDamage();
    WindowDamage(const WindowDamage&) = delete;
    WindowDamage& operator=(const WindowDamage&) = delete;

    bool ok() const { return damage_ != 0; }

    // The next repaint, or nothing by the deadline. Reports within kSameRepaint of the first
    // belong to it, so this returns that long after the repaint began.
    std::optional<Repaint> next_repaint(std::chrono::steady_clock::time_point deadline);

    // Forgets the repaints reported so far.
    void discard_pending();

    // The window's pixels as the server has them now; empty if it cannot be read.
    std::vector<char> capture() const;

    static constexpr std::chrono::milliseconds kSameRepaint{100};

private:
    // Waits for the connection to have data, up to the deadline.
    bool wait_readable(std::chrono::steady_clock::time_point deadline) const;

    Display* display_;
    Window window_;
    int event_base_ = 0;
    Damage damage_ = 0;
};
