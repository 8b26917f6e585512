// How a run stopped before its end, as the history keeps the runs cut short. The values are the
// ones history.db stores; a new way is a new value at the end.
#pragma once

enum class CutShort {
    None = 0,          // it ran to its end (or its break was ended through the break screen)
    AnotherStart = 1,  // a preset, the next period or an automatic start began over it
    WindowClosed = 2,  // the timer's window closed, and its countdown with it
};

// The highest value stored so far: a larger one read back is from a newer program.
constexpr CutShort kLastCutShort = CutShort::WindowClosed;
