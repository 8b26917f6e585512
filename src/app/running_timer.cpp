#include "running_timer.h"

#include <chrono>

#include "control_interface.h"
#include "history_file.h"
#include "time_text.h"
#include "timer_settings.h"
#include "ui_text.h"

RunningTimer::RunningTimer(RunHistory& history)
    // The sound server shows the program by the name its windows have.
    : sounds_(SoundPlayerSetup{interface_texts().text(N_("なぎタイマー"))}),
      history_(history),
      hooks_(control::current_folder(), settings_) {
    repair_settings(settings_);
    session_ = std::make_unique<TimerSession>(
        settings_,
        TimerSession::Ports{clock_, log_, recorder_, played_sounds_, lock_, idle_, busy_},
        interface_texts());
    task_ = std::make_unique<KeptTask>(settings_, *session_, history_);
    session_hooks_ = std::make_unique<SessionHooks>(*session_, hooks_);
}

RunningTimer::~RunningTimer() {
    session_hooks_.reset();
    task_.reset();
    session_.reset();
}

std::string RunningTimer::history_file() const {
    return history_.folder() + "/" + kHistoryFileName;
}

ConfigStartup RunningTimer::load_settings() {
    ConfigStartup startup =
        prepare_config(kConfigPath, local_time_stamp(std::chrono::system_clock::now()));
    settings_ = std::move(startup.ini);
    session_->settings_changed();
    // Later windows keep the session's own: it may hold one the file could not take.
    if (!task_restored_) {
        task_restored_ = true;
        session_->set_task(stored_text(settings_, setting::kTask));
    }
    return startup;
}
