// The statistics window on a real display, over a real history in the test's folder: what it
// shows, corrections, live updates, the chart's figures, and the ways it is opened.
#include "statistics_window_fixture.h"

namespace {

using namespace statistics_window_test;

TEST(StatisticsText, SaysTimesAndDatesAsPeopleDo) {
    // Whole hours drop the minutes, 125 is 2 × 60 + 5, and long times stay in hours: 6000 minutes
    // are 100 hours, not days.
    const std::pair<long, const char*> durations[] = {
        {0, "0分"}, {45, "45分"}, {60, "1時間"}, {125, "2時間5分"}, {6000, "100時間"}};
    for (const auto& [minutes, text] : durations) EXPECT_EQ(duration_text(minutes), text);

    const Date tuesday = Date::from_ymd(2026, 12, 15);
    // The second date is today: the year is said only where it differs from today's.
    EXPECT_EQ(day_heading(tuesday, tuesday), "12月15日（火）");
    EXPECT_EQ(day_heading(Date::from_ymd(2025, 3, 2), tuesday), "2025年3月2日（日）");
    // 9:05 and 0:10 the next day, Tokyo time, as recorded.
    const Instant morning{
        Date::from_ymd(2026, 12, 15).local_midnight() + (9 * 60 + 5) * 60 - 9 * 3600, 9 * 3600};
    // The second argument is the day the time is listed under. A time on that day stands alone,
    // one on another day gets its date in front.
    EXPECT_EQ(clock_text(morning, tuesday), "9:05");
    // Ten past midnight in Tokyo is 15:10 UTC of the day before, so the 12/16 comes out only if
    // the recorded offset is applied before the date is taken.
    const Instant past_midnight{tuesday.plus_days(1).local_midnight() + 600 - 9 * 3600, 9 * 3600};
    EXPECT_EQ(clock_text(past_midnight, tuesday), "12/16 0:10");

    // The axis: every label plain, at most four steps, the largest bar within the top.
    const struct {
        long largest;
        long step;
        int steps;
    } axes[] = {{0, 15, 4},  {25, 10, 3},  {50, 15, 4},   {60, 15, 4},
                {61, 60, 2}, {240, 60, 4}, {241, 120, 3}, {3000, 0, 0}};
    for (const auto& a : axes) {
        // A largest bar of 25 minutes takes three steps of 10 and reaches 30; 61 minutes go over
        // to steps of an hour and reach 120. With nothing to show, 0 still gives an axis of four
        // steps of 15.
        const AxisScale scale = axis_scale(a.largest);
        EXPECT_GE(scale.top(), a.largest) << a.largest;
        EXPECT_LE(scale.steps, 4) << a.largest;
        if (a.largest <= 240) {
            EXPECT_EQ(scale.step, a.step) << a.largest;
            EXPECT_EQ(scale.steps, a.steps) << a.largest;
        }
        // Below the hour in minutes, above it in whole hours.
        EXPECT_TRUE(scale.step * scale.steps <= 60 || scale.step % 60 == 0) << a.largest;
    }
}

TEST_F(StatisticsWindowTest, SummaryListAndDayAreShownAsText) {
    fill_days();
    const Date today = fixture.today();
    W* window = open_window();

    // What this week and this month hold besides today depends on the weekday and the date.
    const auto work_since = [&](Date first) {
        // Today's two work runs of 25 minutes; the break and the run of unknown preset do not
        // count.
        long minutes = 50;
        long runs = 2;
        // The days before today on which fill_days puts work: 30 minutes on each of the two
        // nearest, 60 on the farthest. On the third of a month both near days fall within the
        // month, which makes 50 + 30 + 30 = 110 minutes in 4 runs, shown as 1時間50分・4回.
        for (const int back : {1, 2, 40}) {
            if (today.plus_days(-back) >= first) {
                minutes += back == 40 ? 60 : 30;
                ++runs;
            }
        }
        return duration_text(minutes) + "・" + std::to_string(runs) + "回";
    };
    EXPECT_EQ(label(window, W::kTodayName), "50分・2回");
    EXPECT_EQ(label(window, W::kWeekName), work_since(today.week_start()));
    EXPECT_EQ(label(window, W::kMonthName), work_since(today.month_start()));
    // Today and the two days before it. The gap behind them keeps the run of forty days ago out.
    EXPECT_EQ(label(window, W::kStreakName), "3日");
    EXPECT_EQ(window->GetTitle().utf8_string(), "統計");

    EXPECT_EQ(label(window, W::kDayName), day_heading(today, today) + "の記録");
    // The run of unknown preset is listed last, apart, and counted nowhere.
    EXPECT_EQ(rows(window), (std::vector<std::string>{
                                "9:00\t9:25\t25\t作業\t—",
                                "9:30\t9:35\t5\t短い休憩\t—",
                                "9:40\t10:05\t25\t作業\t—",
                                "13:00\t13:25\t25\t不明（集計外）\t—",
                            }));
    // Everything the window holds is in sight, the summary whole.
    const wxRect client(wxPoint(0, 0), window->GetClientSize());
    for (const char* name :
         {W::kTodayName, W::kWeekName, W::kMonthName, W::kStreakName, W::kChartName, W::kTasksName,
          W::kRunsName, W::kExportDaysName, W::kExportTasksName, W::kTaskName, W::kDeleteName}) {
        wxWindow* control = find_named(window, name);
        // A control's own position is relative to its parent, which need not be the window, so it
        // is taken by way of the screen.
        const wxRect in_window(window->ScreenToClient(control->GetScreenPosition()),
                               control->GetSize());
        EXPECT_TRUE(client.Contains(in_window)) << name;
        // A label narrower than its best size is cut off even when its rectangle lies within the
        // window.
        if (auto* text = dynamic_cast<wxStaticText*>(control)) {
            EXPECT_GE(text->GetSize().x, text->GetBestSize().x) << name;
        }
    }
}

TEST_F(StatisticsWindowTest, TheChartGivesTheExactFiguresAndAClickChoosesTheDay) {
    fill_days();
    const Date today = fixture.today();
    W* window = open_window();
    const auto* chart = named<StatisticsChart>(window, W::kChartName);
    // The last bar is today's, so with seven bars index 6 is today and 5 yesterday. Another count
    // would make the indexes below point at other days.
    ASSERT_EQ(chart->bars().size(), 7u);

    point_at_bar(window, 6);
    const std::string today_tip =
        day_heading(today, today) + "\n作業 50分・2回\n休憩 5分\n種類不明 25分（集計外）";
    // A tooltip comes up only after the pointer has rested a while, so it is waited for.
    EXPECT_TRUE(wait_until([&] { return shown_tooltip() == today_tip; }))
        << "\"" << shown_tooltip() << "\"";
    point_at_bar(window, 5);
    // A day without runs of unknown preset has no line for them, while the break is given even at
    // 0 minutes.
    const std::string yesterday_tip =
        day_heading(today.plus_days(-1), today) + "\n作業 30分・1回\n休憩 0分";
    EXPECT_TRUE(wait_until([&] { return shown_tooltip() == yesterday_tip; }))
        << "\"" << shown_tooltip() << "\"";

    // The pointer still rests on yesterday's bar from the tooltip check, so the click needs no
    // move.
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(wait_until([&] { return window->day() == today.plus_days(-1); }));
    EXPECT_EQ(rows(window), std::vector<std::string>{"10:00\t10:30\t30\t作業\t—"});
    EXPECT_EQ(label(window, W::kDayName), day_heading(today.plus_days(-1), today) + "の記録");

    // The days around it, a button away; none after today.
    click(named<wxButton>(window, W::kEarlierName));
    EXPECT_TRUE(wait_until([&] { return window->day() == today.plus_days(-2); }));
    click(named<wxButton>(window, W::kLaterName));
    // Two steps forward from two days ago end on today, where the button for later days has to
    // grey out.
    click(named<wxButton>(window, W::kLaterName));
    EXPECT_TRUE(wait_until([&] { return window->day() == today; }));
    EXPECT_FALSE(named<wxButton>(window, W::kLaterName)->IsEnabled());

    // Months: this month's figures, exact, with the hours beside them.
    choose_span(window, W::Span::Months12);
    // The same chart control gets new bars when the span changes, so the pointer taken above still
    // holds.
    ASSERT_EQ(chart->bars().size(), 12u);
    long minutes = 50;
    long runs = 2;
    // The same reckoning as for the month's summary: an earlier day counts only if it lies in the
    // current month.
    for (const int back : {1, 2, 40}) {
        if (today.plus_days(-back) >= today.month_start()) {
            minutes += back == 40 ? 60 : 30;
            ++runs;
        }
    }
    // Below an hour the text is already exact. From an hour on the minutes follow in brackets: 110
    // gives 1時間50分（110分）.
    const std::string exact =
        minutes < 60 ? std::to_string(minutes) + "分"
                     : duration_text(minutes) + "（" + std::to_string(minutes) + "分）";
    EXPECT_EQ(chart->bars().back().tip.utf8_string(),
              std::to_string(today.year()) + "年" + std::to_string(today.month()) + "月\n作業 " +
                  exact + "・" + std::to_string(runs) + "回\n休憩 5分\n種類不明 25分（集計外）");
}

// A month's bar lists the month's runs, however its last day went; the buttons then go a month
// at a time.
TEST_F(StatisticsWindowTest, AChosenMonthListsItsRuns) {
    const Date today = fixture.today();
    // Going back from the first of the month works whatever the lengths of the months; from the
    // 31st there may be no such day in the month before.
    const Date last_month = today.month_start().plus_months(-1);
    // The 3rd and the 10th, which every month has, and neither is the month's last day.
    fixture.record(last_month.plus_days(2), 10, 0, 25, Preset::Work);
    fixture.record(last_month.plus_days(9), 11, 30, 5, Preset::ShortBreak);
    fixture.record(today, 9, 0, 25, Preset::Work);
    W* window = open_window();
    choose_span(window, W::Span::Months12);
    auto* chart = named<StatisticsChart>(window, W::kChartName);
    ASSERT_EQ(chart->bars().size(), 12u);

    // Of twelve bars the last, index 11, is the current month, so 10 is the month before.
    point_at_bar(window, 10);
    wxUIActionSimulator().MouseClick();
    // While a month is listed, day() is the first of that month, even if nothing was recorded on
    // it.
    ASSERT_TRUE(wait_until([&] { return window->day() == last_month; }));
    EXPECT_TRUE(window->lists_month());
    // In a month's list the start carries its date, without leading zeros, as in 11/3 10:00. The
    // end stays a plain time.
    const auto on = [](Date day, const char* time) {
        return std::to_string(day.month()) + "/" + std::to_string(day.day()) + " " + time;
    };
    EXPECT_EQ(rows(window), (std::vector<std::string>{
                                on(last_month.plus_days(2), "10:00") + "\t10:25\t25\t作業\t—",
                                on(last_month.plus_days(9), "11:30") + "\t11:35\t5\t短い休憩\t—",
                            }));
    EXPECT_EQ(label(window, W::kDayName), month_heading(last_month) + "の記録");
    EXPECT_EQ(chart->selected(), 10);

    click(named<wxButton>(window, W::kLaterName));
    // The step forward goes to the first of this month and not to today, as the list still covers
    // a month.
    ASSERT_TRUE(wait_until([&] { return window->day() == today.month_start(); }));
    EXPECT_EQ(rows(window), std::vector<std::string>{on(today, "9:00") + "\t9:25\t25\t作業\t—"});
    EXPECT_FALSE(named<wxButton>(window, W::kLaterName)->IsEnabled()) << "no month after this";
    click(named<wxButton>(window, W::kEarlierName));
    click(named<wxButton>(window, W::kEarlierName));
    // Two steps back from this month reach the month before last, where nothing was recorded: the
    // list has to be emptied and not keep its old rows.
    EXPECT_TRUE(wait_until([&] { return window->day() == last_month.plus_months(-1); }));
    EXPECT_TRUE(rows(window).empty());
}

// A dialog box answered with Cancel, as a person who changed their mind answers it.
class Cancelling : public wxModalDialogHook {
public:
    // wxWidgets asks registered hooks before it shows a modal dialog, so the answer holds for as
    // long as this object lives.
    Cancelling() { Register(); }
    // wxWidgets keeps a pointer to the hook, which has to be withdrawn before the object goes.
    ~Cancelling() override { Unregister(); }
    // Lets a test tell a question that was cancelled from one that was never asked.
    int asked = 0;

protected:
    int Enter(wxDialog*) override {
        ++asked;
        // Any answer but wxID_NONE becomes the result of ShowModal, and the dialog is not shown.
        return wxID_CANCEL;
    }
    // Pure virtual in the base class, so it has to be there though there is nothing to do.
    void Exit(wxDialog*) override {}
};

TEST_F(StatisticsWindowTest, ARunIsDeletedOnlyOnceConfirmed) {
    fill_days();
    const Date today = fixture.today();
    W* window = open_window();
    auto* remove = named<wxButton>(window, W::kDeleteName);
    EXPECT_FALSE(remove->IsEnabled()) << "nothing chosen yet";

    click_row(window, 0);
    EXPECT_TRUE(remove->IsEnabled());
    {
        // The inner scope ends this hook before the recorder below is made, so the second question
        // is not cancelled too.
        Cancelling cancel;
        click(remove);
        ASSERT_TRUE(wait_until([&] { return cancel.asked == 1; }));
    }
    // Nothing is expected to change, so there is nothing to wait for; the pause gives a wrong
    // deletion time to show.
    wait_for(200ms);
    EXPECT_EQ(window->listed_runs().size(), 4u) << "deleted though cancelled";

    // Notes the question and answers it so that the deletion goes ahead.
    DialogRecorder dialogs;
    click(remove);
    ASSERT_TRUE(wait_until([&] { return window->listed_runs().size() == 3; }));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "記録の削除");
    // The question names the run by its times, so that a person can see which one is about to go.
    EXPECT_NE(dialogs.shown[0].message.find("9:00〜9:25"), std::string::npos)
        << dialogs.shown[0].message;
    EXPECT_EQ(rows(window).front(), "9:30\t9:35\t5\t短い休憩\t—");
    // The 9:00 run is gone from the figures too: 50 − 25 minutes leave one run of 25.
    EXPECT_EQ(label(window, W::kTodayName), "25分・1回");
    EXPECT_EQ(fixture.history().store()->runs_on(today)->size(), 3u);
    // The next run has moved up into row 0. With the choice dropped, another press cannot take
    // that one.
    EXPECT_FALSE(remove->IsEnabled()) << "the deleted run is still chosen";
}

TEST_F(StatisticsWindowTest, APresetChangedCountsAtOnce) {
    fill_days();
    const Date today = fixture.today();
    W* window = open_window();
    auto* preset = named<wxChoice>(window, W::kPresetName);

    // The run of unknown preset was work.
    click_row(window, 3);
    // An unknown preset selects nothing in the control, so that it is not mistaken for one of the
    // three.
    EXPECT_EQ(preset->GetSelection(), wxNOT_FOUND);
    choose(preset, 0);
    // The 25 minutes join the 50 counted so far: 75 minutes, 3 runs.
    ASSERT_TRUE(wait_until([&] { return label(window, W::kTodayName) == "1時間15分・3回"; }))
        << label(window, W::kTodayName);
    EXPECT_EQ(rows(window).back(), "13:00\t13:25\t25\t作業\t—");
    // The change has to be in the store as well, not just in the window.
    EXPECT_EQ(fixture.history().store()->runs_on(today)->back().preset, Preset::Work);
    EXPECT_EQ(preset->GetSelection(), 0) << "the changed run stays chosen";

    // A work run that was a long break.
    click_row(window, 0);
    choose(preset, 2);
    // Turned into a break, the run leaves the work figures: 75 − 25 = 50 minutes, 2 runs.
    ASSERT_TRUE(wait_until([&] { return label(window, W::kTodayName) == "50分・2回"; }));
    EXPECT_EQ(rows(window).front(), "9:00\t9:25\t25\t長い休憩\t—");
}

// The timer tells the window of each run it finishes: the window shows it at once.
TEST_F(StatisticsWindowTest, ARunFinishedWhileItIsOpenAppears) {
    // Written before the timer is made, so that it starts with a first preset of 0 minutes, whose
    // run finishes at once.
    write_file(dir.file("config.ini"),
               config_with({{"button/btn1_time", "0"}, {"timer/end_type", "2"}}));
    // The timer and the statistics window share this one history, through which a finished run
    // reaches the window.
    TestTimer timer(&fixture.history());
    MainWindow* main = timer.open_window();
    W* window = open_window();
    // The main window has to be uncovered for the click on its button below to reach it.
    move_to(window, 300, 0);
    EXPECT_EQ(label(window, W::kTodayName), "0分・0回");

    click(named<wxWindow>(main, MainWindow::kPresetNames[0]));
    ASSERT_TRUE(wait_until([&] { return window->listed_runs().size() == 1; }, 5s));
    // A run of 0 minutes adds no time but still counts as a run.
    EXPECT_EQ(label(window, W::kTodayName), "0分・1回");
    EXPECT_EQ(window->listed_runs()[0].started_by, StartedBy::Button);
    EXPECT_EQ(named<StatisticsChart>(window, W::kChartName)->bars().back().tip.utf8_string(),
              day_heading(fixture.today(), fixture.today()) + "\n作業 0分・1回\n休憩 0分");
}

TEST_F(StatisticsWindowTest, TheLogWindowsButtonOpensItOnce) {
    TestTimer timer(&fixture.history());
    MainWindow* main = timer.open_window();
    click(named<wxWindow>(main, MainWindow::kLogName));
    ASSERT_TRUE(wait_until([] { return open_windows<LogWindow>().size() == 1; }));
    LogWindow* log = open_windows<LogWindow>().front();
    move_to(log, 300, 0);
    auto* button = named<wxButton>(log, LogWindow::kStatisticsName);
    EXPECT_EQ(button->GetLabel().utf8_string(), "統計を表示");
    click(button);
    ASSERT_TRUE(wait_until([] { return open_windows<W>().size() == 1; }));
    W* window = open_windows<W>().front();
    // Asked again, the one window comes forward.
    move_to(log, 0, 300);
    click(button);
    // One window is open already, so a second would show only after some time; hence a pause and
    // not a wait for a condition.
    wait_for(300ms);
    // Comparing the pointers shows that it is the same window, not one closed and opened anew.
    EXPECT_EQ(open_windows<W>(), std::vector<W*>{window});
    screenshot("log_window_with_statistics_button");
}

// A timer that has finished nothing yet has not opened its history: the button opens it, with the
// log it takes over.
TEST(StatisticsFromTheLog, TheButtonOpensTheHistoryFirst) {
    // The fixture's history is already in use, so this test makes its own folder and an unopened
    // history. The old log is added to the settings as a section with a single run.
    WorkDir dir(config_with({{"timer_log/current", "2"}}) +
                "[timer_log]\nlog1 = 25分,2026/12/01 09:00:00,2026/12/01 09:25:01\n");
    RunHistory history(dir.path());
    TestTimer timer(&history);
    click(named<wxWindow>(timer.open_window(), MainWindow::kLogName));
    ASSERT_TRUE(wait_until([] { return open_windows<LogWindow>().size() == 1; }));
    // Starting the timer and opening the log must not have opened the history, or the button would
    // have nothing left to prove.
    ASSERT_FALSE(history.opened());
    click(named<wxButton>(open_windows<LogWindow>().front(), LogWindow::kStatisticsName));
    ASSERT_TRUE(wait_until([] { return open_windows<W>().size() == 1; }));
    ASSERT_NE(history.store(), nullptr);
    // The single line of the old log has become the single run of the history.
    EXPECT_EQ(history.store()->all_runs()->size(), 1u);
    // There is no fixture here to close the windows, and they have to go before the timer and the
    // history they use.
    close_all_windows();
}

TEST_F(StatisticsWindowTest, WithoutAHistorySaysWhyAndOffersNothing) {
    WorkDir folder(config_with({}));
    // A folder under the database's name cannot be opened as a file, whatever rights the tests run
    // with, so opening the history is sure to fail.
    std::filesystem::create_directory(folder.file("history.db"));
    RunHistory none(folder.path());
    none.open({}, {25, 5, 15}, "stamp");
    show_statistics_window(none);
    W* window = open_windows<W>().front();
    EXPECT_NE(label(window, W::kProblemName).find(folder.path() + "/history.db"),
              std::string::npos);
    EXPECT_TRUE(named<wxStaticText>(window, W::kProblemName)->IsShown());
    // A dash and not 0分・0回: without a history the figures are unknown, not zero.
    EXPECT_EQ(label(window, W::kTodayName), "—");
    for (const char* name : {W::kExportRunsName, W::kExportDaysName, W::kExportTasksName,
                             W::kDeleteName, W::kTaskName})
        EXPECT_FALSE(find_named(window, name)->IsEnabled()) << name;
    EXPECT_EQ(named<TaskTotalsList>(window, W::kTasksName)->row_count(), 0);
    // The window follows a history local to this test, which is gone by the time the fixture's
    // TearDown closes windows.
    close_all_windows();
}

}  // namespace
