// A toolkit timer that calls a function: what uses it (the session's clock, the history's daily
// copy) has no window to send the timer's events to.
#pragma once

#include <wx/timer.h>

#include <functional>

class FunctionTimer : public wxTimer {
public:
    std::function<void()> fired;

private:
    void Notify() override { fired(); }
};
