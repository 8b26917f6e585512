// What every LockWatch and every BusyWatch does, as session_ports.h says it of both: each follows
// one yes or no of the desktop (the session locked, the user busy). Written once, run against each
// implementation in the test program where it can run (GoogleTest's typed tests: a program
// instantiates LockWatchContract and BusyWatchContract with the drivers of its sources, and
// LockWatchWithoutASource and BusyWatchWithoutASign with places where nothing tells).
//
// - Until watch(), and until the desktop has answered, the yes or no is false and detectable() is
//   nothing, whatever the desktop says; a second watch() does nothing.
// - Once followed, every change is told, and the watch reads as the desktop said last.
// - Where nothing tells, detectable() is false once told, told once, and the answer stays no.
//
// A driver plays the desktop for one implementation:
//   static constexpr const char* kName;
//   LockWatch& watch(); or BusyWatch& watch();  the implementation
//   void answer();       lets the desktop answer the watch where a test must say so
//   void set(bool yes);  the desktop locks or unlocks, says busy or free
//   void settle();       what is due now has been told
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <type_traits>
#include <vector>

#include "driver_names.h"
#include "session_ports.h"
#include "wait_until.h"

inline bool yes_of(const LockWatch& watch) { return watch.locked(); }
inline bool yes_of(const BusyWatch& watch) { return watch.busy(); }

// What a watch told: the yes or no it read at each call.
template <typename Watch>
struct StateTold {
    std::vector<bool> told;
    void watch(Watch& watch) {
        watch.watch([this, &watch] { told.push_back(yes_of(watch)); });
    }
    bool last_is(bool yes) const { return !told.empty() && told.back() == yes; }
};

template <typename Driver>
void false_and_unknown_until_followed_and_answered(Driver& driver) {
    auto& watch = driver.watch();
    driver.set(true);
    EXPECT_FALSE(yes_of(watch)) << "nothing is followed yet";
    EXPECT_EQ(watch.detectable(), std::nullopt);
    StateTold<std::remove_reference_t<decltype(watch)>> first;
    first.watch(watch);
    if (first.told.empty()) {
        EXPECT_FALSE(yes_of(watch)) << "the desktop has not answered";
    }
    int told_later = 0;
    watch.watch([&] { ++told_later; });
    driver.answer();
    ASSERT_TRUE(wait_until([&] { return first.last_is(true); }));
    EXPECT_EQ(watch.detectable(), true);
    EXPECT_TRUE(yes_of(watch));
    driver.settle();
    EXPECT_EQ(told_later, 0) << "a second watch does nothing";
}

template <typename Driver>
void every_change_is_told(Driver& driver) {
    auto& watch = driver.watch();
    StateTold<std::remove_reference_t<decltype(watch)>> followed;
    followed.watch(watch);
    driver.answer();
    ASSERT_TRUE(wait_until([&] { return watch.detectable().has_value(); }));
    ASSERT_EQ(watch.detectable(), true);
    EXPECT_FALSE(yes_of(watch));
    for (const bool yes : {true, false, true, false}) {
        driver.set(yes);
        ASSERT_TRUE(wait_until([&] { return followed.last_is(yes); })) << yes;
        EXPECT_EQ(yes_of(watch), yes);
    }
}

template <typename Driver>
void not_detectable_told_once_and_no(Driver& driver) {
    auto& watch = driver.watch();
    int told = 0;
    std::optional<bool> known_when_told;
    watch.watch([&] {
        ++told;
        known_when_told = watch.detectable();
    });
    driver.answer();
    ASSERT_TRUE(wait_until([&] { return told > 0; }));
    EXPECT_EQ(known_when_told, false);
    driver.settle();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(watch.detectable(), false);
    EXPECT_FALSE(yes_of(watch));
}

template <typename Driver>
class LockWatchContract : public ::testing::Test {
protected:
    Driver driver;
};
TYPED_TEST_SUITE_P(LockWatchContract);
TYPED_TEST_P(LockWatchContract, IsFalseAndUnknownUntilFollowedAndAnswered) {
    false_and_unknown_until_followed_and_answered(this->driver);
}
TYPED_TEST_P(LockWatchContract, EveryChangeIsTold) { every_change_is_told(this->driver); }
REGISTER_TYPED_TEST_SUITE_P(LockWatchContract, IsFalseAndUnknownUntilFollowedAndAnswered,
                            EveryChangeIsTold);

template <typename Driver>
class LockWatchWithoutASource : public ::testing::Test {
protected:
    Driver driver;
};
TYPED_TEST_SUITE_P(LockWatchWithoutASource);
TYPED_TEST_P(LockWatchWithoutASource, IsNotDetectableToldOnceAndNeverLocked) {
    not_detectable_told_once_and_no(this->driver);
}
REGISTER_TYPED_TEST_SUITE_P(LockWatchWithoutASource, IsNotDetectableToldOnceAndNeverLocked);

template <typename Driver>
class BusyWatchContract : public ::testing::Test {
protected:
    Driver driver;
};
TYPED_TEST_SUITE_P(BusyWatchContract);
TYPED_TEST_P(BusyWatchContract, IsFalseAndUnknownUntilFollowedAndAnswered) {
    false_and_unknown_until_followed_and_answered(this->driver);
}
TYPED_TEST_P(BusyWatchContract, EveryChangeIsTold) { every_change_is_told(this->driver); }
REGISTER_TYPED_TEST_SUITE_P(BusyWatchContract, IsFalseAndUnknownUntilFollowedAndAnswered,
                            EveryChangeIsTold);

template <typename Driver>
class BusyWatchWithoutASign : public ::testing::Test {
protected:
    Driver driver;
};
TYPED_TEST_SUITE_P(BusyWatchWithoutASign);
TYPED_TEST_P(BusyWatchWithoutASign, IsNotDetectableToldOnceAndNeverBusy) {
    not_detectable_told_once_and_no(this->driver);
}
REGISTER_TYPED_TEST_SUITE_P(BusyWatchWithoutASign, IsNotDetectableToldOnceAndNeverBusy);
