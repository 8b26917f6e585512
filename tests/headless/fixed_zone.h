// The local time zone fixed for a test as a POSIX rule, so no zone database is needed; the
// process's own comes back afterwards (localtime_r keeps a zone until tzset reads TZ again).
#pragma once

#include <ctime>

#include "scoped_env.h"

// The rules these places follow now.
inline constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
inline constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
inline constexpr const char* kTokyo = "JST-9";
// Clocks change at midnight, as in São Paulo until 2019: forward on the third Sunday of
// October (the day has no 00:00), back on the third Sunday of February.
inline constexpr const char* kMidnightChange = "<-03>3<-02>,M10.3.0/0,M2.3.0/0";

class FixedZone {
public:
    explicit FixedZone(const char* rule) : tz_("TZ", rule) { ::tzset(); }

private:
    struct ReadAgainOnExit {
        ~ReadAgainOnExit() { ::tzset(); }
    } read_again_;  // runs after tz_ is restored
    ScopedEnv tz_;
};
