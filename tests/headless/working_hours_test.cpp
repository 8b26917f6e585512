// Working hours and the times of day on the local clock, each in a zone fixed for the test:
// ranges within a day, past midnight, a day off, a row that cannot be read; every change of
// within() is told ahead by next_change, across midnight and the clocks' changes; and the next
// time the clock shows an hour.
#include "working_hours.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "fixed_zone.h"
#include "local_clock.h"

namespace {

using Clock = std::chrono::system_clock;
using namespace std::chrono_literals;

Clock::time_point utc(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return Clock::from_time_t(timegm(&t));
}

WeekRanges week(std::initializer_list<std::pair<int, const char*>> days) {
    WeekRanges week;
    for (auto& day : week) day = std::vector<DayRange>{};
    for (const auto& [day, text] : days) {
        const ParsedDayRanges parsed = parse_day_ranges(text);
        EXPECT_FALSE(parsed.error) << text;
        week[day] = parsed.ranges;
    }
    return week;
}

// Minute by minute from start for days: within() holds still until the next_change told, which
// is never later than the change itself. Asked every few minutes, and at each minute before a
// change.
void expect_every_change_told(const WorkingHours& hours, Clock::time_point start, int days) {
    const int minutes = 24 * 60 * days;
    std::vector<bool> within(minutes + 1);
    for (int m = 0; m <= minutes; ++m) within[m] = hours.within(start + std::chrono::minutes(m));
    // The first minute after each at which within() differs from it.
    std::vector<int> change(minutes + 1, minutes + 1);
    for (int m = minutes - 1; m >= 0; --m)
        change[m] = within[m + 1] != within[m] ? m + 1 : change[m + 1];
    int changes = 0;
    for (int m = 0; m < minutes; ++m) {
        const bool before_a_change = change[m] == m + 1;
        changes += before_a_change;
        if (m % 7 != 0 && !before_a_change) continue;
        const Clock::time_point t = start + std::chrono::minutes(m);
        const auto next = hours.next_change(t);
        ASSERT_TRUE(next) << m;
        ASSERT_GT(*next, t) << m;
        if (change[m] <= minutes) {
            EXPECT_LE(*next, start + std::chrono::minutes(change[m])) << "a change untold at " << m;
        }
    }
    EXPECT_GT(changes, 0);
}

TEST(WorkingHours, NoneSetIsNoLimit) {
    const FixedZone zone(kTokyo);
    const WorkingHours none(week({}));
    EXPECT_FALSE(none.set());
    EXPECT_TRUE(none.within(utc(2026, 12, 15, 9, 0)));
    EXPECT_FALSE(none.next_change(utc(2026, 12, 15, 9, 0)));
    EXPECT_FALSE(WorkingHours().set());
}

TEST(WorkingHours, WithinTheDaysRangesAndOnlyThere) {
    const FixedZone zone(kTokyo);
    // Monday two ranges, Tuesday one past midnight, Thursday a row that cannot be read.
    WeekRanges days = week({{0, "09:00-12:00 13:00-18:00"}, {1, "22:00-02:00+1"}});
    days[3].reset();
    const WorkingHours hours(days);
    EXPECT_TRUE(hours.set());
    const struct {
        int day, hour, minute;  // local, December 2026: the 14th is a Monday
        bool within;
    } cases[] = {
        {14, 8, 59, false},  {14, 9, 0, true},   {14, 11, 59, true}, {14, 12, 0, false},
        {14, 13, 0, true},   {14, 17, 59, true}, {14, 18, 0, false}, {15, 9, 0, false},
        {15, 21, 59, false}, {15, 22, 0, true},  {15, 23, 59, true}, {16, 0, 0, true},
        {16, 1, 59, true},   {16, 2, 0, false},  {16, 12, 0, false},  // Wednesday: a day off
        {17, 0, 0, true},    {17, 23, 59, true},  // Thursday's row cannot be read: all day
        {18, 12, 0, false},  {20, 12, 0, false},
    };
    for (const auto& c : cases) {
        // Tokyo is nine hours ahead of UTC.
        const auto at = utc(2026, 12, c.day, c.hour, c.minute) - 9h;
        EXPECT_EQ(hours.within(at), c.within) << c.day << " " << c.hour << ":" << c.minute;
    }
    EXPECT_EQ(hours.next_change(utc(2026, 12, 14, 8, 30) - 9h), utc(2026, 12, 14, 9, 0) - 9h);
    EXPECT_EQ(hours.next_change(utc(2026, 12, 14, 12, 0) - 9h), utc(2026, 12, 14, 13, 0) - 9h);
    expect_every_change_told(hours, utc(2026, 12, 13, 0, 0), 9);
}

// 01:00-03:00 on the night New York goes forward lasts an hour; on the night it goes back,
// 01:00-02:00 lasts two, the clock showing each minute twice.
TEST(WorkingHours, TheClocksChangesAreTheLocalClocks) {
    const FixedZone zone(kNewYork);
    const WorkingHours spring(week({{6, "01:00-03:00 09:00-17:00"}}));
    EXPECT_TRUE(spring.within(utc(2026, 3, 8, 6, 30)));  // 01:30 EST
    EXPECT_FALSE(spring.within(utc(2026, 3, 8, 7, 0)));  // 03:00 EDT
    EXPECT_EQ(spring.next_change(utc(2026, 3, 8, 6, 30)), utc(2026, 3, 8, 7, 0));
    EXPECT_TRUE(spring.within(utc(2026, 3, 8, 13, 0)));   // 09:00 EDT
    EXPECT_FALSE(spring.within(utc(2026, 3, 8, 21, 0)));  // 17:00 EDT
    expect_every_change_told(spring, utc(2026, 3, 6, 0, 0), 4);

    const WorkingHours autumn(week({{6, "01:00-02:00"}}));
    EXPECT_TRUE(autumn.within(utc(2026, 11, 1, 5, 30)));  // 01:30 EDT
    EXPECT_TRUE(autumn.within(utc(2026, 11, 1, 6, 30)));  // 01:30 EST
    EXPECT_FALSE(autumn.within(utc(2026, 11, 1, 7, 0)));  // 02:00 EST
    EXPECT_EQ(autumn.next_change(utc(2026, 11, 1, 6, 0)), utc(2026, 11, 1, 7, 0));
    expect_every_change_told(autumn, utc(2026, 10, 30, 0, 0), 4);

    const FixedZone berlin(kBerlin);
    const WorkingHours overnight(week({{5, "22:00-06:00+1"}}));
    EXPECT_TRUE(overnight.within(utc(2026, 3, 29, 3, 30)));  // Sunday 05:30 CEST
    EXPECT_FALSE(overnight.within(utc(2026, 3, 29, 4, 0)));  // 06:00 CEST
    expect_every_change_told(overnight, utc(2026, 3, 27, 0, 0), 4);
}

TEST(WorkingHours, AClockWithoutMidnightOnTheDayItChanges) {
    const FixedZone zone(kMidnightChange);
    const WorkingHours hours(week({{6, "00:00-01:30 08:00-09:00"}, {5, "23:00-24:00"}}));
    expect_every_change_told(hours, utc(2026, 10, 16, 0, 0), 4);
}

TEST(LocalClock, TheNextTimeTheClockShowsAnHour) {
    {
        const FixedZone zone(kTokyo);
        const auto six_pm = utc(2026, 12, 15, 9, 0);  // 18:00 JST
        EXPECT_EQ(next_local_time(six_pm, 9 * 60), utc(2026, 12, 16, 0, 0));
        EXPECT_EQ(next_local_time(six_pm, 20 * 60), utc(2026, 12, 15, 11, 0));
        EXPECT_EQ(next_local_time(six_pm, 18 * 60), utc(2026, 12, 16, 9, 0));  // after now
        // Across the month and the year.
        EXPECT_EQ(next_local_time(utc(2026, 12, 31, 14, 0), 8 * 60), utc(2026, 12, 31, 23, 0));
    }
    {
        const FixedZone zone(kNewYork);
        const auto one_am = utc(2026, 3, 8, 6, 0);  // 01:00 EST, the night it goes forward
        EXPECT_EQ(next_local_time(one_am, 9 * 60), utc(2026, 3, 8, 13, 0));
        // 02:30 is never shown that night: as if the clock had not moved yet, 03:30 EDT.
        EXPECT_EQ(next_local_time(one_am, 2 * 60 + 30), utc(2026, 3, 8, 7, 30));
        // The night it goes back shows 01:30 twice: the first, then the second.
        EXPECT_EQ(next_local_time(utc(2026, 11, 1, 4, 30), 90), utc(2026, 11, 1, 5, 30));
        EXPECT_EQ(next_local_time(utc(2026, 11, 1, 5, 45), 90), utc(2026, 11, 1, 6, 30));
        EXPECT_EQ(local_day_time(utc(2026, 11, 1, 6, 30)).minute, 90);
        EXPECT_EQ(local_day_time(utc(2026, 11, 1, 6, 30)).weekday, 6);
    }
}

}  // namespace
