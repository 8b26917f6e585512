// The windows as a screen reader reads them: their controls read back through the accessibility
// bus (AT-SPI, at-spi2-core's bus on the test's own session bus) by a program of its own, as Orca
// reads them, in both languages. CTest runs these with the toolkit's bridge to that bus on
// (NO_AT_BRIDGE=0); the other window tests leave it off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "break_screen.h"
#include "end_popup.h"
#include "gui_test_support.h"
#include "history_fixture.h"
#include "log_window.h"
#include "main_window.h"
#include "settings_window.h"
#include "statistics_shaded_grid.h"
#include "statistics_text.h"
#include "statistics_window.h"
#include "statistics_year_map.h"
#include "statistics_year_window.h"
#include "test_timer.h"
#include "ui_text.h"
#include "window_pictures.h"

namespace {

using namespace std::chrono_literals;

struct Accessible {
    int depth = 0;
    std::string role, name, description;
    bool focusable = false;
    bool showing = false;
};

// Everything this process's windows tell a screen reader, in the order a reader walks them.
std::vector<Accessible> read_by_screen_reader() {
    ChildProcess reader({TEST_BIN_DIR "/accessible_tree", std::to_string(::getpid())});
    // It asks this process, whose loop answers while the test waits.
    EXPECT_TRUE(wait_until([&] { return !reader.running(); }, 30s));
    EXPECT_EQ(reader.exit_code(), 0) << reader.errors();
    std::vector<Accessible> tree;
    std::istringstream lines(reader.output());
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        fields.resize(6);
        tree.push_back({std::atoi(fields[0].c_str()), fields[1], fields[2], fields[3],
                        fields[4] == "focusable", fields[5] == "showing"});
    }
    return tree;
}

// What a user works with, and so must be named: what takes the focus, and every kind of control
// whether it does now or not (a greyed button still is one).
bool is_control(const Accessible& a) {
    static const std::vector<std::string> kinds = {
        "push button", "toggle button", "check box",  "radio button", "combo box", "text",  "entry",
        "spin button", "table",         "tree table", "list",         "chart",     "slider"};
    return a.focusable || std::find(kinds.begin(), kinds.end(), a.role) != kinds.end();
}

std::string shown(const std::vector<Accessible>& tree) {
    std::string text;
    for (const Accessible& a : tree)
        text += std::string(a.depth * 2, ' ') + a.role + " \"" + a.name + "\"" +
                (a.focusable ? " focusable" : "") + "\n";
    return text;
}

const Accessible* find(const std::vector<Accessible>& tree, const std::string& role,
                       const std::string& name) {
    for (const Accessible& a : tree) {
        if (a.role == role && a.name == name) return &a;
    }
    return nullptr;
}

class Speaking {
public:
    explicit Speaking(Language language) { use_language(language); }
    ~Speaking() { use_language(Language::Japanese); }
    Speaking(const Speaking&) = delete;
    Speaking& operator=(const Speaking&) = delete;
};

template <typename T>
T* shown_window(T* window) {
    window->Show();
    EXPECT_TRUE(wait_until([window] { return window->IsShownOnScreen(); }));
    return window;
}

struct Names {
    Language language;
    std::vector<std::string> buttons;  // the main window's small buttons
    std::string resume, work_field, message_field, language_choice, earlier, later, chart, log;
    std::string tasks;  // the statistics' table of the work per task
};

const Names kNames[] = {
    {Language::Japanese,
     {"25分", "0分", "15分", "一時停止", "最小化", "ログ", "設定", "ヘルプ"},
     "再開",
     "時間1　作業時間（1～60）：",
     "終了メッセージ(50文字まで)",
     "表示言語",
     "前の日",
     "次の日",
     "作業と休憩の時間",
     "タイムログ",
     "作業内容ごとの作業時間（7日間）"},
    {Language::English,
     {"25 min", "0 min", "15 min", "Pause", "Minimise", "Log", "Settings", "Help"},
     "Resume",
     "Timer 1  Work (1–60):",
     "End message (up to 50 characters)",
     "Language",
     "Previous day",
     "Next day",
     "Work and break time",
     "Time Log",
     "Work per task (7 days)"},
};

TEST(Accessibility, EveryControlOfEveryWindowHasAName) {
    for (const Names& e : kNames) {
        SCOPED_TRACE(language_code(e.language));
        const Speaking speaking(e.language);
        WorkDir dir(config_with({{"button/btn2_time", "0"}, {"timer/end_type", "2"}}));
        HistoryFixture history(dir.path());
        history.fill_year();
        keep_pointer_away();
        {
            TestTimer timer(&history.history());
            MainWindow* main = timer.open_window();
            click(find_named(main, MainWindow::kSettingsName));
            ASSERT_TRUE(wait_until([] { return open_windows<SettingsWindow>().size() == 1; }));
            shown_window(new LogWindow(nullptr));
            show_statistics_window(history.history());
            shown_window(open_windows<StatisticsWindow>().front());
            timer.session().start(Preset::ShortBreak, StartedBy::Button);
            ASSERT_TRUE(wait_until([] { return !open_windows<EndPopup>().empty(); }));
            shown_window(open_windows<EndPopup>().front());

            const std::vector<Accessible> tree = read_by_screen_reader();
            ASSERT_GT(tree.size(), 50u) << shown(tree);
            for (const Accessible& a : tree) {
                if (is_control(a)) {
                    EXPECT_FALSE(a.name.empty()) << "a nameless " << a.role;
                }
            }
            for (const std::string& button : e.buttons)
                EXPECT_NE(find(tree, "push button", button), nullptr) << button;
            for (const std::string& field : {e.work_field, e.message_field})
                EXPECT_NE(find(tree, "text", field), nullptr) << field;
            EXPECT_NE(find(tree, "combo box", e.language_choice), nullptr);
            EXPECT_NE(find(tree, "push button", e.earlier), nullptr);
            EXPECT_NE(find(tree, "push button", e.later), nullptr);
            EXPECT_NE(find(tree, "text", e.log), nullptr) << "the log's text";
            // The time is read, not used: a label that Tab passes by.
            const auto time = std::find_if(tree.begin(), tree.end(), [](const Accessible& a) {
                return a.role == "label" && a.name == "00:00";
            });
            ASSERT_NE(time, tree.end()) << shown(tree);
            EXPECT_FALSE(time->focusable);

            // The chart: today's figures as its name, every bar's in its description.
            const auto chart = std::find_if(tree.begin(), tree.end(),
                                            [](const Accessible& a) { return a.role == "chart"; });
            ASSERT_NE(chart, tree.end()) << shown(tree);
            EXPECT_EQ(chart->name.rfind(e.chart, 0), 0u) << chart->name;
            EXPECT_GE(std::count(chart->description.begin(), chart->description.end(), '|'), 7)
                << chart->description;
            // The tables, each with its cells as they are named: the runs, today's three rounds
            // of work and break; the work per task beside the chart, all of it without a task.
            std::map<std::string, int> tables;
            for (auto table = tree.begin(); table != tree.end(); ++table) {
                if (table->role != "table" && table->role != "tree table") continue;
                int& cells = tables[table->name];
                for (auto at = table + 1; at != tree.end() && at->depth > table->depth; ++at) {
                    if (at->role == "table cell" && !at->name.empty()) ++cells;
                }
            }
            ASSERT_EQ(tables.size(), 2u) << shown(tree);
            EXPECT_EQ(tables[e.tasks], 3) << "the work without a task, as one row";
            const auto runs = std::find_if(tables.begin(), tables.end(),
                                           [&](const auto& t) { return t.first != e.tasks; });
            EXPECT_GE(runs->second, 6 * 5) << "rows and cells of the runs";
            close_all_windows();
        }
    }
}

// The pause button says what it does now: pause while the time runs, resume while paused.
TEST(Accessibility, ThePauseButtonsNameFollowsWhatItDoes) {
    WorkDir dir(config_with({}));
    TestTimer timer;
    timer.open_window();
    timer.session().start(Preset::Work, StartedBy::Button);
    timer.session().toggle();
    std::vector<Accessible> tree = read_by_screen_reader();
    EXPECT_NE(find(tree, "push button", "再開"), nullptr) << shown(tree);
    EXPECT_EQ(find(tree, "push button", "一時停止"), nullptr);
    timer.session().toggle();
    tree = read_by_screen_reader();
    EXPECT_NE(find(tree, "push button", "一時停止"), nullptr) << shown(tree);
    close_all_windows();
}

// The break screen's buttons are read by what they do, and each one is reached with Tab.
TEST(Accessibility, TheBreakScreensButtonsAreNamedAndReachedWithTab) {
    WorkDir dir(config_with({{"break_screen/mode", "gentle"},
                             {"button/btn1_time", "1"},
                             {"cycle/auto_start_breaks", "False"}}));
    TestTimer timer;
    timer.open_window();
    BreakScreen screen(timer.session(), timer.settings());
    timer.session().start(Preset::Work, StartedBy::Button);
    timer.send_ticks(61);
    ASSERT_EQ(screen.windows().size(), 1u);
    const std::vector<Accessible> tree = read_by_screen_reader();
    for (const char* button : {"短い休憩を開始", "5分延ばす", "スキップ"}) {
        const Accessible* found = find(tree, "push button", button);
        ASSERT_NE(found, nullptr) << button << "\n" << shown(tree);
        EXPECT_TRUE(found->focusable) << button;
    }
    EXPECT_NE(find(tree, "frame", "休憩"), nullptr) << shown(tree);
    wait_for(300ms);  // drawn before the picture
    screenshot("break_screen_offer");
    close_all_windows();
}

// The year at a glance: the map is a calendar a reader names by its focused day's figures, and
// hears again as the keys move the focus; the hours' grid by its focused hour's; in both
// languages.
TEST(Accessibility, TheYearMapTellsTheFocusedDay) {
    const struct {
        Language language;
        const char *map, *hours;
    } cases[] = {
        {Language::Japanese, "この1年の作業時間、", "曜日と時間帯ごとの作業時間（この1年）、"},
        {Language::English, "Work over the past year, ", "Work by weekday and hour (past year), "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(language_code(c.language));
        const Speaking speaking(c.language);
        WorkDir dir(config_with({}));
        HistoryFixture history(dir.path());
        history.fill_year();
        keep_pointer_away();
        show_year_window(history.history());
        StatisticsYearWindow* year = shown_window(open_windows<StatisticsYearWindow>().front());
        const Date today = history.today();
        const auto day_said = [&](Date day) {
            const auto days = history.history().store()->daily(today, 2);
            const Totals& totals = days->at(day == today ? 1 : 0).totals;
            return c.map + year_map_day_text(day, totals, today);
        };
        std::vector<Accessible> tree = read_by_screen_reader();
        const Accessible* map = find(tree, "calendar", day_said(today));
        ASSERT_NE(map, nullptr) << shown(tree);
        EXPECT_TRUE(map->focusable);
        const auto hours = std::find_if(tree.begin(), tree.end(), [&](const Accessible& a) {
            return a.role == "chart" && a.name.rfind(c.hours, 0) == 0 && a.focusable;
        });
        ASSERT_NE(hours, tree.end()) << shown(tree);
        EXPECT_GT(hours->name.size(), std::string(c.hours).size()) << "no hour's figures";

        auto* grid = named<ShadedGrid>(year, StatisticsYearWindow::kMapName);
        grid->SetFocus();
        grid->focus_cell(grid->focused() - 1);
        tree = read_by_screen_reader();
        EXPECT_NE(find(tree, "calendar", day_said(today.plus_days(-1))), nullptr) << shown(tree);
        close_all_windows();
    }
}

// The statistics' summary of the daily goal and of the span's work and breaks is read as it
// stands, in both languages: labels a screen reader passes by, the goal's beside its caption.
TEST(Accessibility, TheStatisticsSummaryIsReadAsItStands) {
    struct Expected {
        Language language;
        std::string goal_caption, goal, finished, breaks;
    };
    const Expected expected[] = {
        {Language::Japanese, "今日の目標", "1時間15分 / 2時間",
         "7日間の作業：完了 50%（1回／2回）・途中で終了 1回（12分）",
         "7日間の休憩：最後まで 1回・途中で終了 0回・スキップ 0回・延期 0回（休憩した時間 5分）"},
        {Language::English, "Today's goal", "1 h 15 min / 2 h",
         "Work over 7 days: 50% finished (1 of 2), 1 cut short (12 min)",
         "Breaks over 7 days: 1 whole, 0 cut short, 0 skipped, 0 postponed (5 min of break "
         "taken)"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(language_code(e.language));
        const Speaking speaking(e.language);
        WorkDir dir(config_with({{"goal/work_minutes", "120"}}));
        HistoryFixture history(dir.path());
        const Date today = history.today();
        history.record(today, 9, 0, 75, Preset::Work);
        history.record(today, 10, 20, 5, Preset::ShortBreak);
        FinishedRun cut = history.record(today, 11, 0, 12, Preset::Work);
        ASSERT_TRUE(history.history().remove(cut.id).ok());
        cut.cut_short = CutShort::AnotherStart;
        ASSERT_TRUE(history.history().record_cut_short(cut).ok());
        keep_pointer_away();
        show_statistics_window(history.history());
        StatisticsWindow* window = shown_window(open_windows<StatisticsWindow>().front());
        const std::vector<Accessible> tree = read_by_screen_reader();
        for (const std::string& line : {e.goal_caption, e.goal, e.finished, e.breaks}) {
            const Accessible* found = find(tree, "label", line);
            ASSERT_NE(found, nullptr) << line << "\n" << shown(tree);
            EXPECT_TRUE(found->showing) << line;
            EXPECT_FALSE(found->focusable) << line;
        }
        window_picture(window, std::string("statistics_summary_") + language_code(e.language));
        close_all_windows();
    }
}

}  // namespace
