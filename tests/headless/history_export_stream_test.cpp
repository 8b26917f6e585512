// The export written row by row as the history is read: the same text as the totals of all runs
// at once, across the batches the days are counted in, beside the log's runs the history lacks;
// and a write that fails ends the reading there.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "fixed_zone.h"
#include "history_csv.h"
#include "history_export.h"
#include "history_store.h"
#include "ini_file.h"
#include "test_dir.h"

namespace {

std::string log_time(Date day, int minute_of_day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:00", day.year(), day.month(),
                  day.day(), minute_of_day / 60, minute_of_day % 60);
    return text;
}

// Runs of all three presets over many days, several times the batch the days are counted in;
// every tenth day's last run goes past midnight, so that a run's minutes fall on two days.
std::vector<std::string> many_runs(Date first, int days) {
    std::vector<std::string> log;
    for (int d = 0; d < days; ++d) {
        const Date day = first.plus_days(d);
        for (int i = 0; i < 30; ++i) {
            const int start = 8 * 60 + i * 30;
            const long minutes = i % 3 == 0 ? 25 : (i % 3 == 1 ? 5 : 15);
            const bool late = d % 10 == 0 && i == 29;
            const int begin = late ? 23 * 60 + 50 : start;
            const Date end_day = late ? day.plus_days(1) : day;
            const int end = late ? 15 : begin + static_cast<int>(minutes);
            log.push_back(std::to_string(late ? 25 : minutes) + "分," + log_time(day, begin) + "," +
                          log_time(end_day, end));
        }
    }
    return log;
}

class HistoryExportStream : public ::testing::Test {
protected:
    TestDir dir;
    FixedZone zone{kTokyo};
    const Date today = Date::from_ymd(2026, 12, 15);
    const std::chrono::system_clock::time_point now =
        std::chrono::system_clock::from_time_t(today.local_midnight() + 12 * 3600 - 9 * 3600);
};

TEST_F(HistoryExportStream, GivesWhatTheTotalsOfAllRunsAtOnceGive) {
    // A day in the middle is the log's alone: its runs go in among the history's by their start.
    std::vector<std::string> held = many_runs(today.plus_days(-500), 250);
    for (const std::string& entry : many_runs(today.plus_days(-249), 249)) held.push_back(entry);
    {
        auto store = HistoryStore::open(".", "made");
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->import_ring(held, {25, 5, 15}));
        ASSERT_TRUE(store->set_task(7, "資料作成, 第2版").ok());
    }
    std::string config = "[timer_log]\nmax=200\ncurrent=31\n";
    int slot = 0;
    for (const std::string& entry : many_runs(today.plus_days(-250), 1))
        config += "log" + std::to_string(++slot) + "=" + entry + "\n";
    write_file("config.ini", config);
    IniFile settings;
    settings.load("config.ini");
    ASSERT_EQ(settings.log_entries().size(), 30u);
    auto reader = HistoryStore::open_for_reading(".");
    ASSERT_TRUE(reader);
    const ReadLog log = read_log(settings.log_entries(), preset_minutes_of(settings), LocalZone());
    const auto all = reader->all_runs_with(log.runs);
    ASSERT_TRUE(all);
    ASSERT_GT(held.size(), 3 * 4096u);
    // The history's runs and the log's, sorted as one list.
    std::vector<FinishedRun> expected = *reader->all_runs();
    for (const auto& [times, runs] : log.runs)
        expected.insert(expected.end(), runs.begin(), runs.end());
    sort_by_start(expected);
    ASSERT_EQ(expected.size(), held.size() + 30);
    EXPECT_EQ(*all, expected);

    const auto runs = export_history(".", ExportKind::Runs, now);
    ASSERT_TRUE(runs) << runs.error().detail;
    EXPECT_EQ(*runs, runs_csv(*all));
    const auto days = export_history(".", ExportKind::Days, now);
    ASSERT_TRUE(days) << days.error().detail;
    EXPECT_EQ(*days, days_csv(every_day(*all, today, LocalZone())));
    const auto tasks = export_history(".", ExportKind::Tasks, now);
    ASSERT_TRUE(tasks) << tasks.error().detail;
    EXPECT_EQ(*tasks, tasks_csv(every_task(*all)));
}

// Takes so many bytes, then refuses every write, as a full disk or a closed pipe does.
class FillingBuffer : public std::streambuf {
public:
    explicit FillingBuffer(std::size_t room) : room_(room) {}
    const std::string& taken() const { return taken_; }
    int refused() const { return refused_; }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (taken_.size() + static_cast<std::size_t>(n) > room_) {
            ++refused_;
            return 0;
        }
        taken_.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        const char one = static_cast<char>(c);
        return xsputn(&one, 1) == 1 ? c : traits_type::eof();
    }

private:
    std::size_t room_;
    std::string taken_;
    int refused_ = 0;
};

TEST_F(HistoryExportStream, AWriteThatFailsLeavesTheRestUnwritten) {
    {
        auto store = HistoryStore::open(".", "made");
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->import_ring(many_runs(today.plus_days(-100), 100), {25, 5, 15}));
    }
    for (const ExportKind kind : {ExportKind::Runs, ExportKind::Days}) {
        FillingBuffer buffer(1000);
        std::ostream out(&buffer);
        ASSERT_TRUE(write_history_export(".", kind, now, out).ok());
        EXPECT_FALSE(out);
        // Nothing more was tried once the first write failed.
        EXPECT_EQ(buffer.refused(), 1);
        EXPECT_LE(buffer.taken().size(), 1000u);
        EXPECT_GT(buffer.taken().size(), 900u);
    }
}

}  // namespace
