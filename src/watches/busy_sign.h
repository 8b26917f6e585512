// One sign the desktop gives that the user is busy (a do-not-disturb switch, a presentation that
// keeps the session from going idle, a full-screen window), followed from the main loop: each
// tells its owner of every change of its reading through the callback it was made with.
#pragma once

enum class BusyReading {
    Asking,  // no answer yet
    Absent,  // nothing here gives this sign
    Clear,
    Busy,
};

class BusySign {
public:
    virtual ~BusySign() = default;
    virtual BusyReading reading() const = 0;
};
