#include "running_timer.h"

#include <chrono>
#include <cstdio>

#include "desktop_busy_watch.h"
#include "desktop_idle_watch.h"
#include "end_notice.h"
#include "screen_lock.h"
#include "time_text.h"
#include "timer_settings.h"
#include "ui_text.h"

// The rolling log in the settings object, written to config.ini with every entry.
class RunningTimer::SettingsLog : public RunLog {
public:
    explicit SettingsLog(IniFile& settings) : settings_(settings) {}
    bool append(const std::string& entry) override {
        // The slot the append fills, as the ring names it.
        last_key_ = "log" + settings_.get(setting::kLogNext.section, setting::kLogNext.key);
        return settings_.append_log(entry);
    }
    bool replace_last(const std::string& entry) override {
        if (last_key_.empty() || !settings_.has(setting::kLogNext.section, last_key_))
            return append(entry);
        return settings_.set(setting::kLogNext.section, last_key_, entry) &&
               settings_.write(settings_.path());
    }

private:
    IniFile& settings_;
    std::string last_key_;
};

class RunningTimer::PlayedEndSound : public EndSound {
public:
    explicit PlayedEndSound(SoundPlayer& player) : player_(player) {}
    bool play(int sound) override {
        const PlayResult result = player_.play(sound_path(sound));
        // Said once on the terminal; the window shows the end message instead each time.
        if (result == PlayResult::NoDevice && !told_no_device_) {
            told_no_device_ = true;
            std::fprintf(stderr, "wbtimer: no sound device; the end message is shown instead\n");
        }
        return result == PlayResult::Playing;
    }
    void stop() override { player_.stop(); }

private:
    SoundPlayer& player_;
    bool told_no_device_ = false;
};

// The session's lock, asked for only once something wants it: until then, nothing talks to
// either bus.
class RunningTimer::ScreenLockWatch : public LockWatch {
public:
    void watch(std::function<void()> changed) override {
        if (!lock_) lock_ = std::make_unique<ScreenLock>(std::move(changed));
    }
    bool locked() const override { return lock_ && lock_->locked(); }
    std::optional<bool> detectable() const override {
        if (!lock_ || lock_->source() == LockSource::Probing) return std::nullopt;
        return lock_->source() != LockSource::None;
    }

private:
    std::unique_ptr<ScreenLock> lock_;
};

// The session's task in config.ini, written as it changes, so that the next start begins with it;
// and the history's recent tasks given to the session whenever the history opens or changes.
class RunningTimer::KeptTask : private SessionObserver, private HistoryObserver {
public:
    KeptTask(IniFile& settings, TimerSession& session, RunHistory& history)
        : settings_(settings), session_(session), history_(history) {
        session_.add_observer(this);
        history_.add_observer(this);
        // It may be open already.
        history_changed();
    }
    ~KeptTask() override {
        history_.remove_observer(this);
        session_.remove_observer(this);
    }
    KeptTask(const KeptTask&) = delete;
    KeptTask& operator=(const KeptTask&) = delete;

private:
    void task_changed(const std::string& task, const std::vector<std::string>&) override {
        if (stored_text(settings_, setting::kTask) == task) return;
        // A file that cannot be written keeps the task only while the timer runs; what stands in
        // the way was told when config.ini was read, or is told with the next log entry.
        if (!settings_.has_section(setting::kTask.section))
            settings_.add_section(setting::kTask.section);
        if (settings_.set(setting::kTask.section, setting::kTask.key, task))
            settings_.write(settings_.path());
    }
    void history_changed() override {
        HistoryStore* store = history_.store();
        if (store == nullptr) return;
        if (auto recent = store->recent_tasks(static_cast<int>(TimerSession::kOfferedTasks)))
            session_.set_recent_tasks(std::move(*recent));
    }

    IniFile& settings_;
    TimerSession& session_;
    RunHistory& history_;
};

RunningTimer::RunningTimer(RunHistory& history)
    : history_(history),
      log_(std::make_unique<SettingsLog>(settings_)),
      recorder_(history, settings_),
      end_sound_(std::make_unique<PlayedEndSound>(sounds_)),
      lock_(std::make_unique<ScreenLockWatch>()),
      // Asking costs nothing until something watches: an option, or the settings window.
      idle_(std::make_unique<DesktopIdleWatch>()),
      busy_(std::make_unique<DesktopBusyWatch>()) {
    repair_settings(settings_);
    session_ = std::make_unique<TimerSession>(
        settings_,
        TimerSession::Ports{clock_, *log_, recorder_, *end_sound_, *lock_, *idle_, *busy_},
        interface_texts());
    task_ = std::make_unique<KeptTask>(settings_, *session_, history_);
}

RunningTimer::~RunningTimer() {
    task_.reset();
    session_.reset();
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
