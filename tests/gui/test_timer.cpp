/*
 * Builds a running timer over the caller's history or one of its own in the working folder, and
 * opens real windows on it. The initialisers rely on the header declaring own_history_, history_
 * and timer_ in that order.
 */
#include "test_timer.h"

#include <filesystem>

#include "gui_test_support.h"
#include "statistics_window.h"

TestTimer::TestTimer(RunHistory* history)
    : own_history_(history == nullptr
                       ? std::make_unique<RunHistory>(std::filesystem::current_path().string())
                       : nullptr),
      history_(history == nullptr ? own_history_.get() : history),
      timer_(std::make_unique<RunningTimer>(*history_)) {}

// Members are destroyed only after this body, so the session still exists while the windows close.
TestTimer::~TestTimer() { close_all_windows(); }

MainWindow* TestTimer::open_window() {
    const MainWindowUses uses{timer_->session(),      timer_->settings(), timer_->sounds(), *this,
                              timer_->history_file(), timer_->hooks()};
    auto* window = new MainWindow(uses, timer_->load_settings());
    window->Show();
    wait_until([window] { return window->IsShownOnScreen(); });
    return window;
}

void TestTimer::send_ticks(int count) {
    for (int i = 0; i < count; ++i) session().tick();
}

void TestTimer::show_statistics() {
    session().open_history();
    show_statistics_window(*history_);
}
