/*
 * Subscribes to the server's damage reports for one window, groups them into repaints and reads
 * the window's pixels back on request. The constructor creates the damage object; next_repaint
 * then takes events off the connection as wait_readable finds them, dropping those of other types,
 * so no other code can count on receiving events from the same Display. Calling discard_pending
 * before an action keeps earlier drawing out of the repaint measured next.
 */
#include "window_damage.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

WindowDamage::WindowDamage(Display* display, Window window) : display_(display), window_(window) {
    int error_base = 0;
    if (!XDamageQueryExtension(display_, &event_base_, &error_base)) return;
    damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
    XSync(display_, False);
}

WindowDamage::~WindowDamage() {
    if (damage_ != 0) XDamageDestroy(display_, damage_);
    XSync(display_, False);
}

bool WindowDamage::wait_readable(Clock::time_point deadline) const {
    if (XPending(display_) > 0) return true;
    // Rounded up, so that 0.3 ms left becomes a wait of 1 ms and does not count as expired.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    return poll(&fd, 1, static_cast<int>(left.count())) > 0 && XPending(display_) > 0;
}

std::optional<Repaint> WindowDamage::next_repaint(Clock::time_point deadline) {
    std::optional<Repaint> repaint;
    auto end = deadline;
    while (wait_readable(end)) {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != event_base_ + XDamageNotify) continue;
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (!repaint) {
                repaint = Repaint{Clock::now()};
                // From here the first report's time sets the end, not the caller's deadline: a
                // repaint that begins just before the deadline is still collected for its full 100
                // ms.
                end = repaint->time + kSameRepaint;
            }
            ++repaint->reports;
            repaint->area_px += static_cast<long>(notify.area.width) * notify.area.height;
        }
    }
    // The damage region only grows while nobody empties it.
    if (repaint) XDamageSubtract(display_, damage_, 0, 0);
    return repaint;
}

void WindowDamage::discard_pending() {
    // The round trip brings in reports of drawing the server has already done, so the loop below
    // drops those too.
    XSync(display_, False);
    XEvent event;
    while (XPending(display_) > 0) XNextEvent(display_, &event);
    XDamageSubtract(display_, damage_, 0, 0);
}

std::vector<char> WindowDamage::capture() const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window_, &attributes)) return {};
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    // Rows are copied with their padding, and before XDestroyImage frees the data.
    std::vector<char> pixels(
        image->data, image->data + static_cast<long>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return pixels;
}
