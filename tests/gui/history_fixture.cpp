/*
 * Builds a real run history in a folder for tests to read, with the zone pinned before the history
 * is made. Single runs go through the history's own recording and come back with their stored id.
 * A whole year is instead composed as log lines and imported in one go, and tasks are then written
 * straight into the database over a second connection. Failures to open, record or import are
 * thrown as exceptions.
 */
#include "history_fixture.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "sqlite_api.h"

// POSIX counts zone offsets westwards, so the minus sign puts local time nine hours ahead of UTC.
HistoryFixture::HistoryFixture(const std::string& folder) : zone_("TZ", "JST-9") {
    ::tzset();
    history_ = std::make_unique<RunHistory>(folder);
    const HistoryOpening opening = history_->open({}, {25, 5, 15}, "fixture");
    // Thrown from the body, when the members already exist: they are still destroyed, so the zone
    // is put back.
    if (opening.error) throw std::runtime_error("no history: " + opening.error->detail);
}

HistoryFixture::ReadZoneAgain::~ReadZoneAgain() { ::tzset(); }

Date HistoryFixture::today() const {
    return history_->zone().today(std::chrono::system_clock::now());
}

FinishedRun HistoryFixture::record(Date day, int hour, int minute, long minutes,
                                   std::optional<Preset> preset) {
    const LocalZone& zone = history_->zone();
    FinishedRun run;
    run.start = zone.at(zone.instant_of(day.local_midnight() + hour * 3600 + minute * 60));
    // One second over the full minutes, as in the log's entries: 25 minutes from 09:00:00 end at
    // 09:25:01.
    run.end = zone.at(run.start.utc + minutes * 60 + 1);
    run.minutes = minutes;
    run.preset = preset;
    run.started_by = StartedBy::Button;
    if (const HistoryStatus recorded = history_->record(run); !recorded.ok())
        throw std::runtime_error("not recorded: " + recorded.error().detail);
    // Held in a variable because a range-for over the dereferenced temporary could outlive it.
    const auto held_runs = history_->store()->runs_on(day);
    for (const FinishedRun& held : *held_runs) {
        if (held.start == run.start && held.end == run.end) run.id = held.id;
    }
    return run;
}

namespace {

// A run as the log holds it: "25分,2026/12/15 09:00:00,2026/12/15 09:25:01".
std::string log_entry(Date day, int hour, int minute, long minutes) {
    // Takes local seconds, not UTC: 33901 past midnight gives 9, 565 % 60 = 25 and 1, so 09:25:01.
    const auto text = [](std::int64_t local) {
        const Date d = Date::of_local_seconds(local);
        const std::int64_t s = local - d.local_midnight();
        char out[32];
        std::snprintf(out, sizeof out, "%04d/%02d/%02d %02d:%02d:%02d", d.year(), d.month(),
                      d.day(), static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                      static_cast<int>(s % 60));
        return std::string(out);
    };
    const std::int64_t start = day.local_midnight() + hour * 3600 + minute * 60;
    return std::to_string(minutes) + "分," + text(start) + "," + text(start + minutes * 60 + 1);
}

}  // namespace

void HistoryFixture::fill_year() {
    // Taken over as a log in one commit: recorded one by one, each run would wait for the disk.
    std::vector<std::string> log;
    const Date last = today();
    for (Date day = last.plus_months(-12); day <= last; day = day.plus_days(1)) {
        // A fixed scatter: the same chart every time.
        const unsigned mix = static_cast<unsigned>(day.days() * 2654435761u) >> 24;
        const bool weekend = day.iso_weekday() >= 6;
        // Today always has its rounds, whatever the scatter makes of its date.
        if (day != last && mix % 9 == 0) continue;  // a day off
        // With mix 100 a weekday gets 3 + 4 = 7 rounds, a weekend day 1, and both start at 09:10.
        int rounds = weekend ? static_cast<int>(mix % 3) : 3 + static_cast<int>(mix % 6);
        if (day == last) rounds = 3;
        int hour = 9;
        int minute = static_cast<int>(mix % 30);
        for (int round = 0; round < rounds; ++round) {
            log.push_back(log_entry(day, hour, minute, 25));
            // Two minutes beyond the run's length, so its extra second never overlaps the next
            // start: work from 09:10 ends at 09:35:01, the break starts at 09:37.
            minute += 27;
            const bool long_break = round % 4 == 3;
            log.push_back(log_entry(day, hour + minute / 60, minute % 60, long_break ? 15 : 5));
            minute += long_break ? 17 : 7;
            hour += minute / 60;
            minute %= 60;
        }
    }
    const auto imported = history_->store()->import_ring(log, {25, 5, 15});
    if (!imported) throw std::runtime_error("not imported: " + imported.error().detail);
}

void HistoryFixture::name_tasks(const std::array<std::string, 4>& tasks) {
    const SqliteApi api;
    SqliteDb db(api, history_->folder() + "/history.db");
    // Halving the id gives a work run and its break one number when ids alternate between them. Id
    // 13 gives 6, the third task; 8 and 9 match no WHEN, so the task becomes NULL.
    SqliteStatement name(db,
                         "UPDATE runs SET task = CASE id / 2 % 10 WHEN 0 THEN ?1 WHEN 1 THEN ?1"
                         " WHEN 2 THEN ?1 WHEN 3 THEN ?1 WHEN 4 THEN ?2 WHEN 5 THEN ?2 WHEN 6"
                         " THEN ?3 WHEN 7 THEN ?4 END WHERE preset = 1");
    for (int i = 0; i < 4; ++i) name.bind_text(i + 1, tasks[static_cast<std::size_t>(i)]);
    name.run();
}
