// The break screen in the history: each break kept with how it ended and each work run with its
// postpones, through a postpone's whole run, from a history of an earlier layout, and from values
// a later version or a hand edit left.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixed_zone.h"
#include "history_csv.h"
#include "history_store.h"
#include "run_history.h"
#include "sqlite_api.h"
#include "test_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kVersionOne = SOURCE_DIR "/tests/headless/fixtures/history-v1.db";

FinishedRun run_at(const LocalZone& zone, int hour, long minutes, Preset preset,
                   BreakEnding ending = BreakEnding::Whole, int postponed = 0) {
    FinishedRun run;
    run.start =
        zone.at(zone.instant_of(Date::from_ymd(2026, 12, 15).local_midnight() + hour * 3600));
    run.end = zone.at(run.start.utc + minutes * 60);
    run.minutes = minutes;
    run.preset = preset;
    run.started_by = StartedBy::BreakScreen;
    run.ending = ending;
    run.postponed = postponed;
    return run;
}

class HistoryBreaks : public ::testing::Test {
protected:
    HistoryStore open_store() {
        auto store = HistoryStore::open(".", "stamp");
        if (!store) throw std::runtime_error("history did not open: " + store.error().detail);
        return std::move(store.value());
    }
    TestDir dir;
    FixedZone fixed{kTokyo};
    LocalZone zone;
};

TEST_F(HistoryBreaks, EachBreakWithHowItEndedAndEachWorkWithItsPostpones) {
    HistoryStore store = open_store();
    const FinishedRun runs[] = {
        run_at(zone, 9, 35, Preset::Work, BreakEnding::Whole, 2),
        run_at(zone, 10, 1, Preset::ShortBreak, BreakEnding::Skipped),
        run_at(zone, 11, 2, Preset::LongBreak, BreakEnding::EmergencyExit),
        run_at(zone, 12, 5, Preset::ShortBreak),
    };
    for (const FinishedRun& run : runs) ASSERT_TRUE(store.record(run).ok());
    // As another process (an export) reads them.
    HistoryStore reader = open_store();
    const auto read = reader.all_runs();
    ASSERT_EQ(read->size(), std::size(runs));
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        FinishedRun expected = runs[i];
        expected.id = (*read)[i].id;
        EXPECT_EQ((*read)[i], expected) << i;
    }
    const std::string csv = runs_csv(*read);
    EXPECT_NE(csv.find(",35,1,,,2\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",1,2,,skipped,0\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",2,3,,emergency-exit,0\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",5,2,,taken,0\r\n"), std::string::npos) << csv;

    // What no run can carry is refused, and nothing is written.
    FinishedRun bad = runs[0];
    bad.postponed = -1;
    EXPECT_EQ(store.record(bad).error().kind, HistoryError::Kind::InvalidRun);
    bad = runs[1];
    bad.ending = static_cast<BreakEnding>(7);
    EXPECT_EQ(store.record(bad).error().kind, HistoryError::Kind::InvalidRun);
    EXPECT_EQ(store.all_runs()->size(), std::size(runs));
}

// A postponed work run ends again as one run: its record takes the new end and the postpones.
TEST_F(HistoryBreaks, APostponedRunIsOneRunWithItsPostpones) {
    RunHistory history(".");
    ASSERT_TRUE(history.open({}, {25, 5, 15}, "s").first);
    ASSERT_TRUE(history.record(run_at(zone, 9, 25, Preset::Work)).ok());
    ASSERT_TRUE(
        history.replace_last(run_at(zone, 9, 30, Preset::Work, BreakEnding::Whole, 1)).ok());
    ASSERT_TRUE(
        history.replace_last(run_at(zone, 9, 35, Preset::Work, BreakEnding::Whole, 2)).ok());
    const auto runs = history.store()->all_runs();
    ASSERT_EQ(runs->size(), 1u);
    EXPECT_EQ((*runs)[0].minutes, 35);
    EXPECT_EQ((*runs)[0].postponed, 2);
}

// A history of the first layout comes up to date with every run taken whole and never
// postponed; what a later version or a hand edit wrote reads as no break screen did.
TEST_F(HistoryBreaks, AnOlderHistoryAndValuesFromElsewhere) {
    fs::copy_file(kVersionOne, "history.db");
    fs::permissions("history.db", fs::perms::owner_read | fs::perms::owner_write);
    HistoryStore store = open_store();
    const auto runs = store.all_runs();
    ASSERT_FALSE(runs->empty());
    for (const FinishedRun& run : *runs) {
        EXPECT_EQ(run.ending, BreakEnding::Whole);
        EXPECT_EQ(run.postponed, 0);
    }
    {
        const SqliteApi api;
        SqliteDb db(api, "history.db");
        db.exec(
            "UPDATE runs SET ending = 9, postponed = 123456789 WHERE id = (SELECT min(id) FROM "
            "runs)");
    }
    HistoryStore again = open_store();
    const FinishedRun first = again.all_runs()->front();
    EXPECT_EQ(first.ending, BreakEnding::Whole);
    EXPECT_EQ(first.postponed, kMaxPostpones);
}

}  // namespace
