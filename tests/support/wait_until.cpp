/*
 * Alternates single turns of the thread's main context, which never block, with looks at the
 * condition until it holds or the time is up.
 */
#include "wait_until.h"

#include <glib.h>

#include <thread>

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                std::chrono::milliseconds between_looks) {
    using Clock = std::chrono::steady_clock;
    GMainContext* context = g_main_context_ref_thread_default();
    const auto end = Clock::now() + timeout;
    auto next_look = Clock::now() + between_looks;
    bool reached = done();
    while (!reached && Clock::now() < end) {
        // Polled rather than blocked on: done() may wait for another process or a file.
        if (!g_main_context_iteration(context, FALSE)) {
            // Sleeps only when nothing was dispatched: queued events are worked off at once, and
            // an idle wait does not spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (Clock::now() >= next_look) {
            reached = done();
            next_look = Clock::now() + between_looks;
        }
    }
    g_main_context_unref(context);
    return reached;
}

void wait_for(std::chrono::milliseconds duration) {
    // The condition never holds, so the loop runs for the whole duration.
    wait_until([] { return false; }, duration);
}
