#include "break_screen_keys.h"

#include <wx/event.h>

HeldPress::HeldPress(std::chrono::milliseconds needed, std::function<void()> done,
                     std::function<void(bool)> changed)
    : needed_(needed), done_(std::move(done)), changed_(std::move(changed)) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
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

bool is_emergency_chord(const wxKeyEvent& event) {
    return event.GetKeyCode() == 'E' && event.ControlDown() && event.ShiftDown() &&
           !event.AltDown();
}

bool ends_emergency_chord(const wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    return key == 'E' || key == WXK_CONTROL || key == WXK_SHIFT || key == WXK_RAW_CONTROL;
}
