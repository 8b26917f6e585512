// The cycle's wiring in the running timer: a save that changes the count, the desktop's lock
// (against a stand-in for logind) and whether it can be followed, and the command line and the
// bus asking for the next period. What the cycle does is tested on the session alone.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "control_interface.h"
#include "fake_session_lock.h"
#include "gui_test_support.h"
#include "main_window.h"
#include "settings_cycle_group.h"
#include "settings_window.h"
#include "test_timer.h"
#include "timer_status.h"
#include "window_colours.h"

namespace {

using namespace std::chrono_literals;

class CycleWindow : public ::testing::Test {
protected:
    void TearDown() override { timer_.reset(); }

    MainWindow* open(const std::map<std::string, std::string>& values) {
        timer_.reset();
        dir_.reset();  // back in the folder it left before the next one is made
        dir_ = std::make_unique<WorkDir>(config_with(values));
        timer_ = std::make_unique<TestTimer>();
        return timer_->open_window();
    }
    TimerSession& session() { return timer_->session(); }
    CountdownState state() { return timer_->countdown().state(); }

    std::unique_ptr<WorkDir> dir_;
    std::unique_ptr<TestTimer> timer_;
};

// A save in the settings window changes what comes next at once.
TEST_F(CycleWindow, ASavedCountTakesEffectAtOnce) {
    MainWindow* w = open({{"cycle/long_break_every", "1"}});
    // A work period that runs counts as if it had ended: its break is what comes next.
    session().start(Preset::Work, StartedBy::Button);
    EXPECT_EQ(session().next_period(), Preset::LongBreak);

    for (const auto& [count, next] :
         {std::make_pair("0", Preset::ShortBreak), std::make_pair("1", Preset::LongBreak)}) {
        click(named<wxWindow>(w, MainWindow::kSettingsName));
        ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().size() == 1; }));
        SettingsWindow* settings = open_windows<SettingsWindow>().front();
        named<wxTextCtrl>(settings, SettingsCycleGroup::kLongBreakEveryFieldName)
            ->ChangeValue(count);
        click(named<wxWindow>(settings, SettingsWindow::kSaveName));
        ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().empty(); }));
        EXPECT_EQ(session().next_period(), next) << count;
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

// The desktop's lock reaches the session: work pauses and goes on where it stopped.
TEST_F(CycleWindow, TheLockPausesWorkAndTheUnlockResumesIt) {
    LockDesktop desktop;
    ASSERT_TRUE(desktop.login.ok());
    MainWindow* window = open({{"cycle/pause_on_lock", "True"}});
    ASSERT_TRUE(wait_until([&] { return !desktop.login.calls.empty(); }));

    session().start(Preset::Work, StartedBy::Button);
    desktop.login.lock();
    ASSERT_TRUE(wait_until([&] { return state() == CountdownState::Paused; }));
    EXPECT_TRUE(session().locked());
    // The time says why, and looks apart from a pause of the user's own.
    auto* time = named<wxWindow>(window, MainWindow::kRemainingName);
    EXPECT_EQ(time->GetToolTipText().utf8_string(), "作業 1/4\n画面のロック中は一時停止しています");
    EXPECT_NE(time->GetForegroundColour(), wxColour(*wxBLACK));
    EXPECT_GE(contrast_ratio(time->GetForegroundColour(), *wxWHITE), 4.5);
    const long left = timer_->countdown().seconds_left();
    desktop.login.unlock();
    ASSERT_TRUE(wait_until([&] { return state() == CountdownState::Running; }));
    EXPECT_EQ(timer_->countdown().seconds_left(), left) << "it goes on where it stopped";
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
        auto* option = named<wxCheckBox>(settings, SettingsCycleGroup::kPauseOnLockName);
        auto* note = named<wxStaticText>(settings, SettingsCycleGroup::kLockNoteName);
        if (login_there) {
            ASSERT_TRUE(
                wait_until([&] { return timer_->session().lock_detectable().has_value(); }));
            EXPECT_TRUE(option->IsEnabled());
            EXPECT_FALSE(note->IsShown());
        } else {
            ASSERT_TRUE(wait_until([&] { return !option->IsEnabled(); }));
            EXPECT_TRUE(note->IsShown());
            EXPECT_EQ(note->GetLabel().utf8_string(),
                      "このデスクトップでは画面のロックを検出できません。");
            const wxRect client(wxPoint(0, 0), settings->GetClientSize());
            EXPECT_TRUE(client.Contains(note->GetRect()));
            screenshot("settings_window_no_lock");
        }
        timer_.reset();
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
