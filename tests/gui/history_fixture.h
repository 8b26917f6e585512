// A history in the test's folder, filled as the running timer fills it, in a fixed zone (Tokyo)
// so that a day's runs are the same day wherever the tests run.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "run_history.h"
#include "scoped_env.h"

class HistoryFixture {
public:
    // Opens folder/history.db (made when missing), as the timer does once its window is up.
    explicit HistoryFixture(const std::string& folder);

    RunHistory& history() { return *history_; }
    Date today() const;

    // A run of the given minutes started on day at hour:minute, recorded as a finished run is.
    FinishedRun record(Date day, int hour, int minute, long minutes, std::optional<Preset> preset);

    // A year of working days up to today (which always has three rounds): rounds of 25 minutes' work and 5 minutes' break, the
    // fourth break long, a few more runs some days, fewer at weekends, some days none.
    void fill_year();
    // Gives the work runs tasks by a fixed rule: four in ten the first task, two the second, one
    // each the third and the fourth, the rest none. In one statement: a year's runs one by one
    // would each wait for the disk.
    void name_tasks(const std::array<std::string, 4>& tasks);

private:
    // Runs after zone_ has put the zone that was there back (members go in reverse order).
    struct ReadZoneAgain {
        ~ReadZoneAgain();
    } read_again_;
    ScopedEnv zone_;
    std::unique_ptr<RunHistory> history_;
};
