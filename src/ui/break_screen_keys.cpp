/*
 * Times a held press with a one-shot timer and sorts key events for the break screen's windows.
 * The running timer is the whole state of a press: release() stops it, and if it expires first the
 * action runs.
 */
#include "break_screen_keys.h"

#include <gtk/gtk.h>

HeldPress::HeldPress(std::chrono::milliseconds needed, std::function<void()> done,
                     std::function<void(bool)> changed)
    : needed_(needed), done_(std::move(done)), changed_(std::move(changed)) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // The display is told before done_, which may take the screen down.
        changed_(false);
        done_();
    });
}

void HeldPress::press() {
    // The key's own repeats while it is held are the same press.
    if (timer_.IsRunning()) return;
    timer_.StartOnce(static_cast<int>(needed_.count()));
    changed_(true);
}

void HeldPress::release() {
    if (!timer_.IsRunning()) return;
    timer_.Stop();
    changed_(false);
}

bool is_emergency_chord(const GdkEventKey* key) {
    // Other modifiers are masked out, so Caps Lock does not spoil the chord, but Alt does.
    const unsigned held = key->state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK);
    return (key->keyval == GDK_KEY_e || key->keyval == GDK_KEY_E) &&
           held == (GDK_CONTROL_MASK | GDK_SHIFT_MASK);
}

bool ends_emergency_chord(const GdkEventKey* key) {
    // Both cases of the letter count, as Shift may be let go before E.
    switch (key->keyval) {
        case GDK_KEY_e:
        case GDK_KEY_E:
        case GDK_KEY_Control_L:
        case GDK_KEY_Control_R:
        case GDK_KEY_Shift_L:
        case GDK_KEY_Shift_R:
            return true;
        default:
            return false;
    }
}

bool activates(const GdkEventKey* key) {
    return key->keyval == GDK_KEY_space || key->keyval == GDK_KEY_Return ||
           key->keyval == GDK_KEY_KP_Enter;
}
