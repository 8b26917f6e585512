// Waiting for a state while the thread's GLib main loop runs. In the window tests that loop is the
// toolkit's too (wxGTK runs on GLib's default context: its events, timers, posted calls and the
// deletion of closed windows all happen there), so one wait serves the windows, a bus client in
// this process and a stand-in service alike.
#pragma once

#include <chrono>
#include <functional>

// Runs the thread's default main context until done() holds; false if it did not within the
// timeout. done() is asked first, so a state already reached costs no wait; between_looks spaces
// out a done() that is costly to ask (one that starts a process, say).
bool wait_until(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(10),
                std::chrono::milliseconds between_looks = std::chrono::milliseconds(0));

// Runs the thread's default main context for the given time: once a state has been reached, to
// give a doubled action the time to show; or to show that something does not happen.
void wait_for(std::chrono::milliseconds duration);
