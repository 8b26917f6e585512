// The cycle in the running window: automatic starts both ways, the count from the settings, the
// pause for a locked session (against stand-ins for logind and the screen savers), and the
// command line and the bus asking for the next period.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "control_interface.h"
#include "end_popup.h"
#include "fake_session_lock.h"
#include "gui_test_support.h"
#include "main_window.h"
#include "settings_window.h"
#include "timer_status.h"

namespace {

using namespace std::chrono_literals;

// What the window tells the desktop.
class Told : public TimerListener {
public:
    std::vector<std::pair<Period, bool>> started;  // period, automatic
    std::vector<PeriodEnd> ended;
    Period next = Period::Work;

    void countdown_changed(const Countdown&,
                           std::optional<std::chrono::system_clock::time_point>) override {}
    void presets_changed(const std::array<std::string, kPresetCount>&) override {}
    void period_started(Period period, bool automatic) override {
        started.emplace_back(period, automatic);
    }
    void period_ended(const PeriodEnd& end) override { ended.push_back(end); }
    void next_period_changed(Period period) override { next = period; }
    void main_window_closed() override {}
};

using Starts = std::vector<std::pair<Period, bool>>;

class CycleWindow : public ::testing::Test {
protected:
    void TearDown() override { close_all_windows(); }

    MainWindow* open(const std::map<std::string, std::string>& values) {
        dir_.reset();  // back in the folder it left before the next one is made
        dir_ = std::make_unique<WorkDir>(config_with(values));
        window_ = new MainWindow(&told_);
        window_->Show();
        wait_until([this] { return window_->IsShownOnScreen(); });
        return window_;
    }
    CountdownState state() const { return window_->countdown().state(); }
    int log_entries() const {
        const std::string log = window_->settings().list_log();
        return static_cast<int>(std::count(log.begin(), log.end(), '\n')) - 1;
    }

    std::unique_ptr<WorkDir> dir_;
    Told told_;
    MainWindow* window_ = nullptr;
};

TEST_F(CycleWindow, BreaksStartByThemselvesAndWorkWaits) {
    MainWindow* w = open({{"button/btn1_time", "0"},
                          {"button/btn2_time", "0"},
                          {"timer/end_type", "2"},
                          {"cycle/auto_start_breaks", "True"}});
    w->start_preset(1);
    ASSERT_TRUE(wait_until([&] { return told_.ended.size() == 2; }));
    EXPECT_EQ(told_.started, (Starts{{Period::Work, false}, {Period::ShortBreak, true}}));
    EXPECT_EQ(told_.ended[0].follow_up, FollowUp::StartsNow);
    EXPECT_EQ(told_.ended[1].follow_up, FollowUp::None);
    wait_for(1500ms);  // a countdown would have ended by now
    EXPECT_EQ(told_.started.size(), 2u);
    EXPECT_EQ(state(), CountdownState::Finished);
    EXPECT_EQ(told_.next, Period::Work);
    // The automatic one is recorded like any other.
    EXPECT_EQ(log_entries(), 2);
}

TEST_F(CycleWindow, WorkStartsByItselfAfterABreak) {
    MainWindow* w = open({{"button/btn1_time", "1"},
                          {"button/btn2_time", "0"},
                          {"timer/end_type", "2"},
                          {"cycle/auto_start_work", "True"}});
    w->start_preset(2);
    ASSERT_TRUE(wait_until([&] { return told_.started.size() == 2; }));
    EXPECT_EQ(told_.started, (Starts{{Period::ShortBreak, false}, {Period::Work, true}}));
    EXPECT_EQ(state(), CountdownState::Running);
    EXPECT_EQ(w->countdown().minutes_text(), "1");
    EXPECT_EQ(told_.next, Period::ShortBreak);
}

// N from the settings decides which break starts by itself.
TEST_F(CycleWindow, TheCountOfTheSettingsPicksTheLongBreak) {
    MainWindow* w = open({{"button/btn1_time", "0"},
                          {"button/btn3_time", "15"},
                          {"timer/end_type", "2"},
                          {"cycle/long_break_every", "1"},
                          {"cycle/auto_start_breaks", "True"}});
    w->start_preset(1);
    ASSERT_TRUE(wait_until([&] { return told_.started.size() == 2; }));
    EXPECT_EQ(told_.started[1], std::make_pair(Period::LongBreak, true));
    EXPECT_EQ(told_.ended[0].next, Period::LongBreak);
    EXPECT_EQ(w->countdown().minutes_text(), "15");
}

// A save changes what comes next at once.
TEST_F(CycleWindow, ASavedCountTakesEffectAtOnce) {
    MainWindow* w =
        open({{"button/btn1_time", "0"}, {"timer/end_type", "2"}, {"cycle/long_break_every", "1"}});
    w->start_preset(1);
    ASSERT_TRUE(wait_until([&] { return told_.ended.size() == 1; }));
    EXPECT_EQ(told_.next, Period::LongBreak);
    // The end's message window may stand in front of the settings button.
    for (EndPopup* popup : open_windows<EndPopup>()) popup->Destroy();
    ASSERT_TRUE(wait_until([] { return open_windows<EndPopup>().empty(); }));

    for (const auto& [count, next] :
         {std::make_pair("0", Period::ShortBreak), std::make_pair("1", Period::LongBreak)}) {
        click(named<wxWindow>(w, MainWindow::kSettingsName));
        ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().size() == 1; }));
        SettingsWindow* settings = open_windows<SettingsWindow>().front();
        named<wxTextCtrl>(settings, SettingsWindow::kMinutesFieldNames[0])->ChangeValue("1");
        named<wxTextCtrl>(settings, SettingsWindow::kLongBreakEveryFieldName)->ChangeValue(count);
        click(named<wxWindow>(settings, SettingsWindow::kSaveName));
        ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
        EXPECT_EQ(told_.next, next) << count;
        EXPECT_EQ(w->next_period(), next) << count;
    }
}

// The buses a window made while the object lives reads: a private "system" bus with a stand-in
// logind, and an empty session bus.
struct LockDesktop {
    PrivateBus system;
    PrivateBus session;
    ScopedEnv system_address{"DBUS_SYSTEM_BUS_ADDRESS", system.address().c_str()};
    ScopedEnv session_address{"DBUS_SESSION_BUS_ADDRESS", session.address().c_str()};
    ScopedEnv session_id{"XDG_SESSION_ID", "7"};
    FakeLogin login{system, {}};
};

TEST_F(CycleWindow, TheLockPausesWorkNotABreakAndTheUnlockResumesIt) {
    LockDesktop desktop;
    ASSERT_TRUE(desktop.login.ok());
    MainWindow* w = open({{"cycle/pause_on_lock", "True"}});
    ASSERT_TRUE(wait_until([&] { return !desktop.login.calls.empty(); }));

    w->start_preset(1);
    desktop.login.lock();
    ASSERT_TRUE(wait_until([&] { return state() == CountdownState::Paused; }));
    const long left = w->countdown().seconds_left();
    desktop.login.unlock();
    ASSERT_TRUE(wait_until([&] { return state() == CountdownState::Running; }));
    EXPECT_EQ(w->countdown().seconds_left(), left) << "it goes on where it stopped";

    // A break runs on: being away is its point.
    w->start_preset(2);
    desktop.login.lock();
    ASSERT_TRUE(wait_until([&] { return w->session_locked(); }));
    wait_for(300ms);
    EXPECT_EQ(state(), CountdownState::Running);
    desktop.login.unlock();
    ASSERT_TRUE(wait_until([&] { return !w->session_locked(); }));

    // The user's own pause is theirs: the unlock leaves it.
    w->start_preset(1);
    w->toggle_pause();
    desktop.login.lock();
    ASSERT_TRUE(wait_until([&] { return w->session_locked(); }));
    desktop.login.unlock();
    ASSERT_TRUE(wait_until([&] { return !w->session_locked(); }));
    wait_for(300ms);
    EXPECT_EQ(state(), CountdownState::Paused);
}

TEST_F(CycleWindow, AnAutomaticStartThatFallsDueWhileLockedWaitsForTheUnlock) {
    LockDesktop desktop;
    MainWindow* w = open({{"button/btn1_time", "1"},
                          {"button/btn2_time", "0"},
                          {"timer/end_type", "2"},
                          {"cycle/pause_on_lock", "True"},
                          {"cycle/auto_start_work", "True"}});
    desktop.login.lock();
    ASSERT_TRUE(wait_until([&] { return w->session_locked(); }));
    w->start_preset(2);
    ASSERT_TRUE(wait_until([&] { return told_.ended.size() == 1; }));
    EXPECT_EQ(told_.ended[0].follow_up, FollowUp::AfterUnlock);
    wait_for(500ms);
    EXPECT_EQ(state(), CountdownState::Finished);
    EXPECT_EQ(told_.started.size(), 1u);

    desktop.login.unlock();
    ASSERT_TRUE(wait_until([&] { return told_.started.size() == 2; }));
    EXPECT_EQ(told_.started[1], std::make_pair(Period::Work, true));
    EXPECT_EQ(state(), CountdownState::Running);
    EXPECT_EQ(w->countdown().minutes_text(), "1");
}

// Where nothing tells the lock, its option is greyed with a note; where something does, not.
TEST_F(CycleWindow, TheLockOptionIsGreyedWhereNothingTellsTheLock) {
    for (const bool login_there : {false, true}) {
        PrivateBus system;
        PrivateBus session;
        const ScopedEnv system_address("DBUS_SYSTEM_BUS_ADDRESS", system.address().c_str());
        const ScopedEnv session_address("DBUS_SESSION_BUS_ADDRESS", session.address().c_str());
        const ScopedEnv session_id("XDG_SESSION_ID", "7");
        std::unique_ptr<FakeLogin> login;
        if (login_there) login = std::make_unique<FakeLogin>(system, FakeLogin::Behaviour{});
        MainWindow* w = open({});
        click(named<wxWindow>(w, MainWindow::kSettingsName));
        ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().size() == 1; }));
        SettingsWindow* settings = open_windows<SettingsWindow>().front();
        auto* option = named<wxCheckBox>(settings, SettingsWindow::kPauseOnLockName);
        auto* note = named<wxStaticText>(settings, SettingsWindow::kLockNoteName);
        if (login_there) {
            ASSERT_TRUE(wait_until([&] { return !login->calls.empty(); }));
            wait_for(300ms);
            EXPECT_TRUE(option->IsEnabled());
            EXPECT_FALSE(note->IsShown());
        } else {
            ASSERT_TRUE(wait_until([&] { return !option->IsEnabled(); }));
            EXPECT_TRUE(note->IsShown());
            EXPECT_EQ(note->GetLabel().utf8_string(),
                      "このデスクトップでは画面のロックを検出できません。");
            const wxRect client(wxPoint(0, 0), settings->GetClientSize());
            EXPECT_TRUE(client.Contains(note->GetRect()));
            wait_for(300ms);
            screenshot("settings_window_no_lock");
        }
        close_all_windows();
    }
}

TEST(NextPeriod, TheCommandLineAndTheBusStartWhatComesNext) {
    WorkDir dir(config_with({}));
    // Nothing runs here yet: --next starts the timer with what comes first, work.
    Program timer({"--next"});
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (25:00|24:[45].)"))
        << timer_status(PROGRAM_PATH);
    EXPECT_EQ(timer_next_period(PROGRAM_PATH), "short-break");
    EXPECT_EQ(Program({"--next"}).exit_code(), 0);
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (05:00|04:[45].)"));
    EXPECT_EQ(timer_next_period(PROGRAM_PATH), "work");

    const std::string name = control::bus_name_for(dir.path());
    const std::string object = " --dest " + name + " --object-path /org/wbtimer/timer ";
    std::string property;
    run("gdbus call --session" + object +
            "--method org.freedesktop.DBus.Properties.Get org.wbtimer.timer.Control NextPeriod",
        &property);
    EXPECT_EQ(property, "(<'work'>,)\n");
    EXPECT_EQ(run("gdbus call --session" + object + "--method org.wbtimer.timer.Control.Next"), 0);
    ASSERT_TRUE(wait_for_timer_status(PROGRAM_PATH, "running (25:00|24:[45].)"));
    EXPECT_EQ(timer_next_period(PROGRAM_PATH), "short-break");
    // Status() answers as it always did.
    std::string status;
    run("gdbus call --session" + object + "--method org.wbtimer.timer.Control.Status", &status);
    EXPECT_EQ(status.rfind("('running', '", 0), 0u) << status;
}

}  // namespace
