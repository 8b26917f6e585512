// The busy watch's cases (lock_and_busy_contract.h says what they hold each implementation to).
#include "lock_and_busy_contract.h"

TEST_P(BusyWatchContract, IsFalseAndUnknownUntilFollowedAndAnswered) {
    yes_no_cases::false_and_unknown_until_followed_and_answered(*driver);
}

TEST_P(BusyWatchContract, EveryChangeIsTold) { yes_no_cases::every_change_is_told(*driver); }

TEST_P(BusyWatchWithoutASign, IsNotDetectableToldOnceAndNeverBusy) {
    yes_no_cases::not_detectable_told_once_and_no(*place);
}
