/*
 * Converts between a count of days from 1970-01-01 and year, month and day, and builds month
 * steps, weekdays and ISO text on that. Date stores only the count, so year(), month() and day()
 * each run the conversion anew. Floor division keeps dates before 1970 on the right day.
 */
#include "calendar.h"

#include <cstdio>

namespace {

struct Ymd {
    std::int64_t year;
    int month;
    int day;
};

// The proleptic Gregorian calendar in closed form (eras of 400 years, years starting in March so
// that the leap day comes last).
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    // January and February belong to the year that began the March before.
    y -= m <= 2;
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - era * 400;
    // The fraction gives the days before a month counted from March: 0 for March, 31 for April, 61
    // for May.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 has era 4 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

Ymd civil_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing: the era's last day, 146096, gives 145999 / 365 =
    // 399, not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

}  // namespace

Date Date::from_ymd(int year, int month, int day) {
    return Date(days_from_civil(year, month, 1) + (day - 1));
}

Date Date::of_local_seconds(std::int64_t local) { return Date(floor_div(local, kSecondsPerDay)); }

int Date::year() const { return static_cast<int>(civil_from_days(days_).year); }
int Date::month() const { return civil_from_days(days_).month; }
int Date::day() const { return civil_from_days(days_).day; }

int Date::iso_weekday() const {
    // 1970-01-01 was a Thursday (4).
    const std::int64_t w = (days_ + 3) % 7;
    // The remainder keeps the sign of days_: day -4 gives -1, then 6, then 7, a Sunday.
    return static_cast<int>(w < 0 ? w + 7 : w) + 1;
}

Date Date::plus_months(int n) const {
    const Ymd ymd = civil_from_days(days_);
    // Months counted from year 0: January 2026 less one is 24311, which splits into year 2025 and
    // month index 11, December.
    const std::int64_t index = ymd.year * 12 + (ymd.month - 1) + n;
    const std::int64_t year = floor_div(index, 12);
    return Date(days_from_civil(year, static_cast<int>(index - year * 12) + 1, 1));
}

std::string Date::iso_text() const {
    const Ymd ymd = civil_from_days(days_);
    // By hand in the years a clock shows: an export writes two dates a row, and a formatted
    // print costs more than the rest of the row.
    if (ymd.year >= 0 && ymd.year <= 9999) {
        const auto year = static_cast<int>(ymd.year);
        const char text[] = {static_cast<char>('0' + year / 1000),
                             static_cast<char>('0' + year / 100 % 10),
                             static_cast<char>('0' + year / 10 % 10),
                             static_cast<char>('0' + year % 10),
                             '-',
                             static_cast<char>('0' + ymd.month / 10),
                             static_cast<char>('0' + ymd.month % 10),
                             '-',
                             static_cast<char>('0' + ymd.day / 10),
                             static_cast<char>('0' + ymd.day % 10)};
        // The array has no terminating zero, so its length must be passed.
        return std::string(text, sizeof text);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(ymd.year),
                  ymd.month, ymd.day);
    return text;
}
