// The statistics window on a real display, over a real history in the test's folder: what it
// shows, corrections, live updates, the chart's figures, and the ways it is opened.
#include "statistics_window.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <filesystem>

#include "bar_chart.h"
#include "chart_colours.h"
#include "end_popup.h"
#include "gui_test_support.h"
#include "history_fixture.h"
#include "log_window.h"
#include "main_window.h"
#include "runs_list.h"
#include "statistics_text.h"
#include "task_dialog.h"
#include "task_totals_list.h"
#include "test_timer.h"
#include "window_colours.h"
#include "window_pictures.h"

namespace {

using namespace std::chrono_literals;
using W = StatisticsWindow;

class StatisticsWindowTest : public ::testing::Test {
protected:
    // The windows go before the history they follow.
    void TearDown() override { close_all_windows(); }

    W* open_window() {
        show_statistics_window(fixture.history());
        W* window = open_windows<W>().front();
        wait_until([window] { return window->IsShownOnScreen(); });
        return window;
    }

    // Two work runs and a break today, a run of unknown preset, a work run on each of the two
    // days before, and one forty days back.
    void fill_days() {
        const Date today = fixture.today();
        fixture.record(today, 9, 0, 25, Preset::Work);
        fixture.record(today, 9, 30, 5, Preset::ShortBreak);
        fixture.record(today, 9, 40, 25, Preset::Work);
        fixture.record(today, 13, 0, 25, std::nullopt);
        fixture.record(today.plus_days(-1), 10, 0, 30, Preset::Work);
        fixture.record(today.plus_days(-2), 10, 0, 30, Preset::Work);
        fixture.record(today.plus_days(-40), 10, 0, 60, Preset::Work);
    }

    WorkDir dir{config_with({})};
    HistoryFixture fixture{dir.path()};
};

std::string label(wxWindow* window, const char* name) {
    return named<wxStaticText>(window, name)->GetLabel().utf8_string();
}

// A person choosing from a choice control: the selection changes and the control reports it.
void choose(wxChoice* choice, int item) {
    choice->SetSelection(item);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetInt(item);
    chosen.SetEventObject(choice);
    choice->ProcessWindowEvent(chosen);
}

void choose_span(W* window, W::Span span) {
    choose(named<wxChoice>(window, W::kRangeName), static_cast<int>(span));
}

// The rows of the runs' list as shown: start, end, minutes, preset and task, tab-separated.
std::vector<std::string> rows(W* window) {
    auto* list = named<RunsList>(window, W::kRunsName);
    std::vector<std::string> shown;
    for (int row = 0; row < list->row_count(); ++row) {
        std::string line;
        for (int column = 0; column < RunsList::kColumns; ++column) {
            line += (column > 0 ? "\t" : "") + list->cell(row, column).utf8_string();
        }
        shown.push_back(line);
    }
    return shown;
}

// A real click on a row of the runs' list.
void click_row(W* window, int row) {
    auto* list = named<RunsList>(window, W::kRunsName);
    // Where rows stand once the table has laid out what it was last given.
    settle_input();
    const wxRect rect = list->row_rect(row);
    ASSERT_FALSE(rect.IsEmpty());
    const wxPoint at = list->ClientToScreen(rect.GetPosition() + wxPoint(20, rect.height / 2));
    wxUIActionSimulator().MouseMove(at);
    wait_for(30ms);
    wxUIActionSimulator().MouseClick();
    EXPECT_TRUE(wait_until([list, row] { return list->selected_row() == row; })) << row;
}

// The pointer over bar index of the chart, through the X server.
void point_at_bar(W* window, int index) {
    auto* chart = named<BarChart>(window, W::kChartName);
    const wxRect slot = chart->slot(index);
    wxUIActionSimulator().MouseMove(
        chart->ClientToScreen(wxPoint(slot.x + slot.width / 2, slot.GetBottom() - 2)));
    wait_for(30ms);
}

TEST(StatisticsText, SaysTimesAndDatesAsPeopleDo) {
    const std::pair<long, const char*> durations[] = {
        {0, "0分"}, {45, "45分"}, {60, "1時間"}, {125, "2時間5分"}, {6000, "100時間"}};
    for (const auto& [minutes, text] : durations) EXPECT_EQ(duration_text(minutes), text);

    const Date tuesday = Date::from_ymd(2026, 12, 15);
    EXPECT_EQ(day_heading(tuesday, tuesday), "12月15日（火）");
    EXPECT_EQ(day_heading(Date::from_ymd(2025, 3, 2), tuesday), "2025年3月2日（日）");
    // 9:05 and 0:10 the next day, Tokyo time, as recorded.
    const Instant morning{
        Date::from_ymd(2026, 12, 15).local_midnight() + (9 * 60 + 5) * 60 - 9 * 3600, 9 * 3600};
    EXPECT_EQ(clock_text(morning, tuesday), "9:05");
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
        long minutes = 50;
        long runs = 2;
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
        const wxRect in_window(window->ScreenToClient(control->GetScreenPosition()),
                               control->GetSize());
        EXPECT_TRUE(client.Contains(in_window)) << name;
        if (auto* text = dynamic_cast<wxStaticText*>(control)) {
            EXPECT_GE(text->GetSize().x, text->GetBestSize().x) << name;
        }
    }
}

TEST_F(StatisticsWindowTest, TheChartGivesTheExactFiguresAndAClickChoosesTheDay) {
    fill_days();
    const Date today = fixture.today();
    W* window = open_window();
    const auto* chart = named<BarChart>(window, W::kChartName);
    ASSERT_EQ(chart->bars().size(), 7u);

    point_at_bar(window, 6);
    const std::string today_tip =
        day_heading(today, today) + "\n作業 50分・2回\n休憩 5分\n種類不明 25分（集計外）";
    EXPECT_TRUE(wait_until([&] { return shown_tooltip() == today_tip; }))
        << "\"" << shown_tooltip() << "\"";
    point_at_bar(window, 5);
    const std::string yesterday_tip =
        day_heading(today.plus_days(-1), today) + "\n作業 30分・1回\n休憩 0分";
    EXPECT_TRUE(wait_until([&] { return shown_tooltip() == yesterday_tip; }))
        << "\"" << shown_tooltip() << "\"";

    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(wait_until([&] { return window->day() == today.plus_days(-1); }));
    EXPECT_EQ(rows(window), std::vector<std::string>{"10:00\t10:30\t30\t作業\t—"});
    EXPECT_EQ(label(window, W::kDayName), day_heading(today.plus_days(-1), today) + "の記録");

    // The days around it, a button away; none after today.
    click(named<wxButton>(window, W::kEarlierName));
    EXPECT_TRUE(wait_until([&] { return window->day() == today.plus_days(-2); }));
    click(named<wxButton>(window, W::kLaterName));
    click(named<wxButton>(window, W::kLaterName));
    EXPECT_TRUE(wait_until([&] { return window->day() == today; }));
    EXPECT_FALSE(named<wxButton>(window, W::kLaterName)->IsEnabled());

    // Months: this month's figures, exact, with the hours beside them.
    choose_span(window, W::Span::Months12);
    ASSERT_EQ(chart->bars().size(), 12u);
    long minutes = 50;
    long runs = 2;
    for (const int back : {1, 2, 40}) {
        if (today.plus_days(-back) >= today.month_start()) {
            minutes += back == 40 ? 60 : 30;
            ++runs;
        }
    }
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
    const Date last_month = today.month_start().plus_months(-1);
    fixture.record(last_month.plus_days(2), 10, 0, 25, Preset::Work);
    fixture.record(last_month.plus_days(9), 11, 30, 5, Preset::ShortBreak);
    fixture.record(today, 9, 0, 25, Preset::Work);
    W* window = open_window();
    choose_span(window, W::Span::Months12);
    auto* chart = named<BarChart>(window, W::kChartName);
    ASSERT_EQ(chart->bars().size(), 12u);

    point_at_bar(window, 10);
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(wait_until([&] { return window->day() == last_month; }));
    EXPECT_TRUE(window->lists_month());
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
    ASSERT_TRUE(wait_until([&] { return window->day() == today.month_start(); }));
    EXPECT_EQ(rows(window), std::vector<std::string>{on(today, "9:00") + "\t9:25\t25\t作業\t—"});
    EXPECT_FALSE(named<wxButton>(window, W::kLaterName)->IsEnabled()) << "no month after this";
    click(named<wxButton>(window, W::kEarlierName));
    click(named<wxButton>(window, W::kEarlierName));
    EXPECT_TRUE(wait_until([&] { return window->day() == last_month.plus_months(-1); }));
    EXPECT_TRUE(rows(window).empty());
}

// The chart's picture, and where the chart stands in it.
struct ChartPicture {
    wxImage picture;
    wxPoint origin;
};
ChartPicture chart_picture(W* window, const std::string& name) {
    keep_pointer_away();
    const wxImage picture(window_picture(window, name), wxBITMAP_TYPE_PNG);
    const auto* chart = named<BarChart>(window, W::kChartName);
    return {picture, window->ScreenToClient(chart->GetScreenPosition())};
}

// Today is marked whichever bar is chosen: its label as dark as the chosen one's, with a mark
// under it, where the others are quieter.
TEST_F(StatisticsWindowTest, TodayStaysMarkedWhenAnotherDayIsChosen) {
    fill_days();
    W* window = open_window();
    auto* chart = named<BarChart>(window, W::kChartName);
    point_at_bar(window, 3);
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(wait_until([&] { return chart->selected() == 3; }));
    const ChartPicture shot = chart_picture(window, "statistics_today_marked");
    ASSERT_TRUE(shot.picture.IsOk());
    const auto contrast_of = [&](int bar) {
        const wxRect label = chart->label_rect(bar);
        return text_contrast(shot.picture,
                             wxRect(shot.origin + label.GetPosition(), label.GetSize()));
    };
    const double today = contrast_of(6);
    EXPECT_GE(today, contrast_of(3) - 0.5) << "today's label is not as plain as the chosen one's";
    EXPECT_GT(today, contrast_of(1) + 2) << "today's label is no plainer than any other";
    // The mark: a line under the label, in the labels' strongest colour.
    const ChartColours colours = chart_colours();
    const wxRect label = chart->label_rect(6);
    int marked = 0;
    for (int x = label.x; x < label.GetRight(); ++x) {
        const wxPoint at = shot.origin + wxPoint(x, label.GetBottom() + 2);
        const wxColour seen(shot.picture.GetRed(at.x, at.y), shot.picture.GetGreen(at.x, at.y),
                            shot.picture.GetBlue(at.x, at.y));
        if (contrast_ratio(seen, colours.background) > 4.5) ++marked;
    }
    EXPECT_GE(marked, label.width - 2) << "no mark under today's label";
}

// Nothing the chart writes runs past the end of its gridlines towards the window's edge: the
// legend and the last bar's label end where the bars do.
TEST_F(StatisticsWindowTest, TheLegendAndTheLabelsEndWhereTheBarsDo) {
    fill_days();
    W* window = open_window();
    auto* chart = named<BarChart>(window, W::kChartName);
    const ChartColours colours = chart_colours();
    for (const W::Span span : {W::Span::Days7, W::Span::Days30, W::Span::Months12}) {
        choose_span(window, span);
        const ChartPicture shot = chart_picture(window, "statistics_right_edge");
        ASSERT_TRUE(shot.picture.IsOk());
        const wxRect last = chart->slot(static_cast<int>(chart->bars().size()) - 1);
        // The gridlines end a pixel after the last slot; right of them there is only the chart's
        // own background, or the band of the chosen bar.
        long written = 0;
        for (int x = last.GetRight() + 2; x < chart->GetClientSize().x; ++x) {
            for (int y = 0; y < chart->GetClientSize().y; ++y) {
                const wxPoint at = shot.origin + wxPoint(x, y);
                const wxColour seen(shot.picture.GetRed(at.x, at.y),
                                    shot.picture.GetGreen(at.x, at.y),
                                    shot.picture.GetBlue(at.x, at.y));
                if (seen != colours.background && seen != colours.chosen) ++written;
            }
        }
        EXPECT_EQ(written, 0) << "span " << static_cast<int>(span)
                              << ": pixels written right of the bars";
    }
}

// A dialog box answered with Cancel, as a person who changed their mind answers it.
class Cancelling : public wxModalDialogHook {
public:
    Cancelling() { Register(); }
    ~Cancelling() override { Unregister(); }
    int asked = 0;

protected:
    int Enter(wxDialog*) override {
        ++asked;
        return wxID_CANCEL;
    }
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
        Cancelling cancel;
        click(remove);
        ASSERT_TRUE(wait_until([&] { return cancel.asked == 1; }));
    }
    wait_for(200ms);
    EXPECT_EQ(window->listed_runs().size(), 4u) << "deleted though cancelled";

    DialogRecorder dialogs;
    click(remove);
    ASSERT_TRUE(wait_until([&] { return window->listed_runs().size() == 3; }));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "記録の削除");
    EXPECT_NE(dialogs.shown[0].message.find("9:00〜9:25"), std::string::npos)
        << dialogs.shown[0].message;
    EXPECT_EQ(rows(window).front(), "9:30\t9:35\t5\t短い休憩\t—");
    EXPECT_EQ(label(window, W::kTodayName), "25分・1回");
    EXPECT_EQ(fixture.history().store()->runs_on(today)->size(), 3u);
    EXPECT_FALSE(remove->IsEnabled()) << "the deleted run is still chosen";
}

TEST_F(StatisticsWindowTest, APresetChangedCountsAtOnce) {
    fill_days();
    const Date today = fixture.today();
    W* window = open_window();
    auto* preset = named<wxChoice>(window, W::kPresetName);

    // The run of unknown preset was work.
    click_row(window, 3);
    EXPECT_EQ(preset->GetSelection(), wxNOT_FOUND);
    choose(preset, 0);
    ASSERT_TRUE(wait_until([&] { return label(window, W::kTodayName) == "1時間15分・3回"; }))
        << label(window, W::kTodayName);
    EXPECT_EQ(rows(window).back(), "13:00\t13:25\t25\t作業\t—");
    EXPECT_EQ(fixture.history().store()->runs_on(today)->back().preset, Preset::Work);
    EXPECT_EQ(preset->GetSelection(), 0) << "the changed run stays chosen";

    // A work run that was a long break.
    click_row(window, 0);
    choose(preset, 2);
    ASSERT_TRUE(wait_until([&] { return label(window, W::kTodayName) == "50分・2回"; }));
    EXPECT_EQ(rows(window).front(), "9:00\t9:25\t25\t長い休憩\t—");
}

// The task dialog answered as a person who typed text and pressed OK would, noting what its list
// offered and what its field held.
class TypedTask : public wxModalDialogHook {
public:
    explicit TypedTask(std::string text) : text_(std::move(text)) { Register(); }
    ~TypedTask() override { Unregister(); }
    std::vector<std::string> offered;
    std::string at_first;
    std::string title;

protected:
    int Enter(wxDialog* dialog) override {
        auto* task = dynamic_cast<TaskDialog*>(dialog);
        if (task == nullptr) return wxID_NONE;
        title = task->GetTitle().utf8_string();
        auto* field = named<wxComboBox>(task, TaskDialog::kFieldName);
        at_first = field->GetValue().utf8_string();
        for (unsigned i = 0; i < field->GetCount(); ++i)
            offered.push_back(field->GetString(i).utf8_string());
        field->SetValue(wxString::FromUTF8(text_));
        return task->Validate() ? wxID_OK : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::string text_;
};

// The table of the work per task as shown: task, time and runs, tab-separated.
std::vector<std::string> task_rows(W* window) {
    auto* list = named<TaskTotalsList>(window, W::kTasksName);
    std::vector<std::string> shown;
    for (int row = 0; row < list->row_count(); ++row) {
        std::string line;
        for (int column = 0; column < TaskTotalsList::kColumns; ++column)
            line += (column > 0 ? "\t" : "") + list->cell(row, column).utf8_string();
        shown.push_back(line);
    }
    return shown;
}

// Each run's task in its row, changed from the window with the recent tasks offered; the work of
// each task over the chart's span beside the chart, following every change.
TEST_F(StatisticsWindowTest, TasksAreListedChangedAndAddedUpOverTheSpan) {
    fill_days();
    const Date today = fixture.today();
    const auto runs = *fixture.history().store()->runs_on(today);
    ASSERT_FALSE(fixture.history().set_task(runs[0].id, "資料作成"));
    const auto earlier = *fixture.history().store()->runs_on(today.plus_days(-40));
    ASSERT_FALSE(fixture.history().set_task(earlier[0].id, "見直し"));
    W* window = open_window();
    EXPECT_EQ(rows(window)[0], "9:00\t9:25\t25\t作業\t資料作成");
    // Seven days: this morning's task, the work without one, the break counted for neither.
    EXPECT_EQ(task_rows(window),
              (std::vector<std::string>{"資料作成\t25分\t1", "なし\t1時間25分\t3"}));
    choose_span(window, W::Span::Months12);
    EXPECT_EQ(task_rows(window), (std::vector<std::string>{"見直し\t1時間\t1", "資料作成\t25分\t1",
                                                           "なし\t1時間25分\t3"}));

    // The second work run of today is given the task of forty days ago, as its list offers.
    auto* change = named<wxButton>(window, W::kTaskName);
    EXPECT_FALSE(change->IsEnabled()) << "nothing chosen yet";
    click_row(window, 2);
    ASSERT_TRUE(change->IsEnabled());
    {
        TypedTask typed(" 見直し ");
        click(change);
        ASSERT_TRUE(wait_until([&] { return rows(window)[2] == "9:40\t10:05\t25\t作業\t見直し"; }))
            << rows(window)[2];
        EXPECT_EQ(typed.title, "記録の作業内容");
        EXPECT_EQ(typed.at_first, "");
        EXPECT_EQ(typed.offered, (std::vector<std::string>{"資料作成", "見直し"}));
    }
    EXPECT_EQ(fixture.history().store()->runs_on(today)->at(2).task, "見直し");
    EXPECT_EQ(task_rows(window), (std::vector<std::string>{"見直し\t1時間25分\t2",
                                                           "資料作成\t25分\t1", "なし\t1時間\t2"}));
    EXPECT_EQ(named<RunsList>(window, W::kRunsName)->selected_row(), 2) << "it stays chosen";

    // Emptied, it is none again.
    {
        TypedTask typed("");
        click(change);
        ASSERT_TRUE(wait_until([&] { return rows(window)[2] == "9:40\t10:05\t25\t作業\t—"; }));
        EXPECT_EQ(typed.at_first, "見直し");
    }
    EXPECT_EQ(fixture.history().store()->runs_on(today)->at(2).task, "");
}

// The timer tells the window of each run it finishes: the window shows it at once.
TEST_F(StatisticsWindowTest, ARunFinishedWhileItIsOpenAppears) {
    write_file(dir.file("config.ini"),
               config_with({{"button/btn1_time", "0"}, {"timer/end_type", "2"}}));
    TestTimer timer(&fixture.history());
    MainWindow* main = timer.open_window();
    W* window = open_window();
    move_to(window, 300, 0);
    EXPECT_EQ(label(window, W::kTodayName), "0分・0回");

    click(named<wxWindow>(main, MainWindow::kPresetNames[0]));
    ASSERT_TRUE(wait_until([&] { return window->listed_runs().size() == 1; }, 5s));
    EXPECT_EQ(label(window, W::kTodayName), "0分・1回");
    EXPECT_EQ(window->listed_runs()[0].started_by, StartedBy::Button);
    EXPECT_EQ(named<BarChart>(window, W::kChartName)->bars().back().tip.utf8_string(),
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
    wait_for(300ms);
    EXPECT_EQ(open_windows<W>(), std::vector<W*>{window});
    screenshot("log_window_with_statistics_button");
}

// A timer that has finished nothing yet has not opened its history: the button opens it, with the
// log it takes over.
TEST(StatisticsFromTheLog, TheButtonOpensTheHistoryFirst) {
    WorkDir dir(config_with({{"timer_log/current", "2"}}) +
                "[timer_log]\nlog1 = 25分,2026/12/01 09:00:00,2026/12/01 09:25:01\n");
    RunHistory history(dir.path());
    auto* log = new LogWindow(&history);
    log->Show();
    click(named<wxButton>(log, LogWindow::kStatisticsName));
    ASSERT_TRUE(wait_until([] { return open_windows<W>().size() == 1; }));
    ASSERT_NE(history.store(), nullptr);
    EXPECT_EQ(history.store()->all_runs()->size(), 1u);
    close_all_windows();
}

TEST_F(StatisticsWindowTest, WithoutAHistorySaysWhyAndOffersNothing) {
    WorkDir folder(config_with({}));
    std::filesystem::create_directory(folder.file("history.db"));
    RunHistory none(folder.path());
    none.open({}, {25, 5, 15}, "stamp");
    show_statistics_window(none);
    W* window = open_windows<W>().front();
    EXPECT_NE(label(window, W::kProblemName).find(folder.path() + "/history.db"),
              std::string::npos);
    EXPECT_TRUE(named<wxStaticText>(window, W::kProblemName)->IsShown());
    EXPECT_EQ(label(window, W::kTodayName), "—");
    for (const char* name : {W::kExportRunsName, W::kExportDaysName, W::kExportTasksName,
                             W::kDeleteName, W::kTaskName})
        EXPECT_FALSE(find_named(window, name)->IsEnabled()) << name;
    EXPECT_EQ(named<TaskTotalsList>(window, W::kTasksName)->row_count(), 0);
    close_all_windows();
}

}  // namespace
