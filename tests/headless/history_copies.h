// What the tests of the history's daily copies share: runs as the log holds them, a history
// filled from them, the day's copy made to its end, and a copy or history damaged in place.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "history_store.h"
#include "sqlite_api.h"

inline const PresetMinutes kCopyPresets = {25, 5, 15};

// Log entries for runs first..last (one a day from 2020-01-01), oldest first.
inline std::vector<std::string> log_runs(int first, int last) {
    std::vector<std::string> log;
    for (int i = first; i <= last; ++i) {
        const Date d = Date::from_ymd(2020, 1, 1).plus_days(i);
        char text[64];
        std::snprintf(text, sizeof text, "25分,%04d/%02d/%02d 09:00:00,%04d/%02d/%02d 09:25:00",
                      d.year(), d.month(), d.day(), d.year(), d.month(), d.day());
        log.push_back(text);
    }
    return log;
}

// Steps the day's copy to its end, a page at a time so that it takes several steps.
inline BackupStep copy_to_the_end(HistoryStore& store, Date day, int pages = 1) {
    for (;;) {
        const auto step = store.back_up(day, pages);
        if (!step.ok()) {
            ADD_FAILURE() << step.error().detail;
            return BackupStep::NotDue;
        }
        if (*step != BackupStep::Copying) return *step;
    }
}

// The runs a history file holds, read as it is.
inline long runs_in(const std::string& path) {
    const SqliteApi api;
    SqliteDb db(api, path, SqliteAccess::Immutable);
    SqliteStatement count(db, "SELECT count(*) FROM runs");
    return count.step() ? static_cast<long>(count.integer(0)) : -1;
}

// Overwrites the file from its third page on, as a failing disk might: its header stays, so
// SQLite opens it, and its check finds the damage.
inline void overwrite_pages(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    const std::string garbage(8192, '\x5a');
    ASSERT_EQ(::pwrite(fd, garbage.data(), garbage.size(), 8192), 8192);
    ::close(fd);
}
