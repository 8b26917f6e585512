// How a countdown was started: the history keeps it with each finished run. The values are the
// ones history.db stores; a new way of starting is a new value at the end.
#pragma once

enum class StartedBy {
    Unknown = 0,  // taken over from the log, which does not say
    Button = 1,
    HotKey = 2,
    CommandLine = 3,  // the command line, or anything else that calls the session bus
    Panel = 4,
    Automatic = 5,     // the timer itself, going on to the next period
    Notification = 6,  // a button of the desktop notification at the end of a period
    BreakScreen = 7,   // the break screen's button that starts the break it offers
};

// The highest value stored so far: a larger one read back is from a newer program.
constexpr StartedBy kLastStartedBy = StartedBy::BreakScreen;
