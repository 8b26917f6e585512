// A date on the local calendar, with the day arithmetic the history needs: counting days and
// months without ever stepping through seconds, so that 23- and 25-hour days (daylight saving)
// neither skip nor repeat a date.
#pragma once

#include <cstdint>
#include <string>

class Date {
public:
    // 1970-01-01.
    Date() = default;
    // month 1..12, day 1..31; an out-of-range day rolls over into the next month.
    static Date from_ymd(int year, int month, int day);
    // Days since 1970-01-01 (negative before it).
    static Date from_days(std::int64_t days) { return Date(days); }
    // The date of a local wall-clock time given as seconds since 1970-01-01 00:00 on that clock.
    static Date of_local_seconds(std::int64_t local);

    std::int64_t days() const { return days_; }
    int year() const;
    int month() const;        // 1..12
    int day() const;          // 1..31
    int iso_weekday() const;  // 1 = Monday .. 7 = Sunday
    // Seconds since 1970-01-01 00:00 on the local clock at the start of this date.
    std::int64_t local_midnight() const { return days_ * kSecondsPerDay; }

    Date plus_days(std::int64_t n) const { return Date(days_ + n); }
    Date week_start() const { return plus_days(1 - iso_weekday()); }  // the Monday
    Date month_start() const { return from_ymd(year(), month(), 1); }
    // The first day of the month n months later (earlier for negative n).
    Date plus_months(int n) const;

    std::string iso_text() const;  // 2026-12-15

    friend bool operator==(Date a, Date b) { return a.days_ == b.days_; }
    friend bool operator!=(Date a, Date b) { return a.days_ != b.days_; }
    friend bool operator<(Date a, Date b) { return a.days_ < b.days_; }
    friend bool operator<=(Date a, Date b) { return a.days_ <= b.days_; }
    friend bool operator>(Date a, Date b) { return a.days_ > b.days_; }
    friend bool operator>=(Date a, Date b) { return a.days_ >= b.days_; }

    static constexpr std::int64_t kSecondsPerDay = 86400;

private:
    explicit Date(std::int64_t days) : days_(days) {}
    std::int64_t days_ = 0;
};

// Floor division for the clock values, which may lie before 1970.
inline std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
