// What the break screen makes of the user's input: nothing in its first seconds (a user typing
// as it appears must not skip by accident), and a press that counts only once it has been held
// for its seconds without a release (the firm level's skip, the strict level's emergency exit).
#pragma once

#include <wx/timer.h>

#include <chrono>
#include <functional>

typedef struct _GdkEventKey GdkEventKey;

// Open once kClosedFor has passed since it was made.
class InputGate {
public:
    static constexpr std::chrono::seconds kClosedFor{2};
    bool open() const { return std::chrono::steady_clock::now() - made_ >= kClosedFor; }

private:
    std::chrono::steady_clock::time_point made_ = std::chrono::steady_clock::now();
};

class HeldPress {
public:
    // done runs once the press has been held for needed; changed whenever holding starts or
    // stops, for the screen to say so.
    HeldPress(std::chrono::milliseconds needed, std::function<void()> done,
              std::function<void(bool holding)> changed);
    HeldPress(const HeldPress&) = delete;
    HeldPress& operator=(const HeldPress&) = delete;

    void press();
    void release();
    bool holding() const { return timer_.IsRunning(); }

private:
    std::chrono::milliseconds needed_;
    std::function<void()> done_;
    std::function<void(bool)> changed_;
    wxTimer timer_;
};

// The strict level's emergency exit is this chord, held: Ctrl+Shift+E.
bool is_emergency_chord(const GdkEventKey* key);
// A key of the chord let go of.
bool ends_emergency_chord(const GdkEventKey* key);
// Space or Enter, which press a button that has the focus.
bool activates(const GdkEventKey* key);
inline constexpr const char* kEmergencyChordName = "Ctrl+Shift+E";
inline constexpr std::chrono::seconds kHoldFor{3};
