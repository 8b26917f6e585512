// The cases the lock watch's and the busy watch's contracts share (lock_and_busy_contract.h).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "lock_and_busy_contract.h"
#include "wait_until.h"

namespace {

// One name for both questions, so that the templates below can serve either watch.
bool yes_of(const LockWatch& watch) { return watch.locked(); }
bool yes_of(const BusyWatch& watch) { return watch.busy(); }

// What a watch told: the yes or no it read at each call.
template <typename Watch>
struct Told {
    std::vector<bool> yes;
    void follow(Watch& watch) {
        // The callback holds this object and the watch by reference, so both must stay in place
        // while it may be called.
        watch.watch([this, &watch] { yes.push_back(yes_of(watch)); });
    }
    // Before the first call this is false for either answer, so waiting for a no also waits to be
    // told.
    bool last_is(bool wanted) const { return !yes.empty() && yes.back() == wanted; }
};

template <typename Watch>
void false_and_unknown_until_followed(YesNoDriver<Watch>& driver) {
    Watch& watch = driver.watch();
    // The state is already yes here, so the no expected next can only come from nothing being
    // followed.
    driver.set(true);
    EXPECT_FALSE(yes_of(watch)) << "nothing is followed yet";
    EXPECT_EQ(watch.detectable(), std::nullopt);
    Told<Watch> first;
    first.follow(watch);
    // A watch may tell its answer from within watch() itself; the no is expected only if it has
    // not.
    if (first.yes.empty()) {
        EXPECT_FALSE(yes_of(watch)) << "the desktop has not answered";
    }
    int told_later = 0;
    watch.watch([&] { ++told_later; });
    driver.answer();
    // Waits on the first callback, which shows that the second watch() did not take its place.
    ASSERT_TRUE(wait_until([&] { return first.last_is(true); }));
    EXPECT_EQ(watch.detectable(), true);
    EXPECT_TRUE(yes_of(watch));
    driver.settle();
    EXPECT_EQ(told_later, 0) << "a second watch does nothing";
}

template <typename Watch>
void every_change(YesNoDriver<Watch>& driver) {
    Watch& watch = driver.watch();
    Told<Watch> followed;
    followed.follow(watch);
    driver.answer();
    // Waits for detectability rather than for a call, as the first answer is no and need not be
    // told here.
    ASSERT_TRUE(wait_until([&] { return watch.detectable().has_value(); }));
    ASSERT_EQ(watch.detectable(), true);
    EXPECT_FALSE(yes_of(watch));
    // Each value differs from the one before, beginning from the no just checked, so every step is
    // a real change, in both directions twice.
    for (const bool yes : {true, false, true, false}) {
        driver.set(yes);
        ASSERT_TRUE(wait_until([&] { return followed.last_is(yes); })) << yes;
        EXPECT_EQ(yes_of(watch), yes);
    }
}

template <typename Watch>
void not_detectable(WatchPlace<Watch>& place) {
    Watch& watch = place.watch();
    int told = 0;
    std::optional<bool> known_when_told;
    watch.watch([&] {
        ++told;
        // Read inside the callback, to show that the answer is already known at the moment it is
        // told.
        known_when_told = watch.detectable();
    });
    place.answer();
    ASSERT_TRUE(wait_until([&] { return told > 0; }));
    EXPECT_EQ(known_when_told, false);
    place.settle();
    // Checked after settling, so that a repeated call would be counted too.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(watch.detectable(), false);
    EXPECT_FALSE(yes_of(watch));
}

}  // namespace

namespace yes_no_cases {

void false_and_unknown_until_followed_and_answered(YesNoDriver<LockWatch>& driver) {
    false_and_unknown_until_followed(driver);
}
void false_and_unknown_until_followed_and_answered(YesNoDriver<BusyWatch>& driver) {
    false_and_unknown_until_followed(driver);
}
void every_change_is_told(YesNoDriver<LockWatch>& driver) { every_change(driver); }
void every_change_is_told(YesNoDriver<BusyWatch>& driver) { every_change(driver); }
void not_detectable_told_once_and_no(WatchPlace<LockWatch>& place) { not_detectable(place); }
void not_detectable_told_once_and_no(WatchPlace<BusyWatch>& place) { not_detectable(place); }

}  // namespace yes_no_cases
