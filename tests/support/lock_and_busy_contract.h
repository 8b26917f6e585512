// What every LockWatch and every BusyWatch does, as session_ports.h says it of both: each follows
// one yes or no of the desktop (the session locked, the user busy). Run against each
// implementation in the test program where it can run (port_contract.h): a program instantiates
// LockWatchContract and BusyWatchContract with the drivers of its sources, and
// LockWatchWithoutASource and BusyWatchWithoutASign with places where nothing tells.
//
// - Until watch(), and until the desktop has answered, the yes or no is false and detectable() is
//   nothing, whatever the desktop says; a second watch() does nothing.
// - Once followed, every change is told, and the watch reads as the desktop said last.
// - Where nothing tells, detectable() is false once told, told once, and the answer stays no.
#pragma once

#include <memory>

#include "port_contract.h"
#include "session_ports.h"

// A place for one implementation, where a test may make the watch, let the desktop answer and let
// what is due be told.
template <typename Watch>
class WatchPlace {
public:
    virtual ~WatchPlace() = default;
    // The implementation.
    virtual Watch& watch() = 0;
    // Lets the desktop answer the watch, where a test must say so.
    virtual void answer() {}
    // What is due now has been told.
    virtual void settle() = 0;
};

// Plays the desktop for one implementation.
template <typename Watch>
class YesNoDriver : public WatchPlace<Watch> {
public:
    // The desktop locks or unlocks, says busy or free; returns once the desktop has it.
    virtual void set(bool yes) = 0;
};

using LockWatchPlace = WatchPlace<LockWatch>;
using LockWatchDriver = YesNoDriver<LockWatch>;
using BusyWatchPlace = WatchPlace<BusyWatch>;
using BusyWatchDriver = YesNoDriver<BusyWatch>;

class LockWatchContract : public ::testing::TestWithParam<DriverMaker<LockWatchDriver>> {
protected:
    std::unique_ptr<LockWatchDriver> driver = GetParam().make();
};

class LockWatchWithoutASource : public ::testing::TestWithParam<DriverMaker<LockWatchPlace>> {
protected:
    std::unique_ptr<LockWatchPlace> place = GetParam().make();
};

class BusyWatchContract : public ::testing::TestWithParam<DriverMaker<BusyWatchDriver>> {
protected:
    std::unique_ptr<BusyWatchDriver> driver = GetParam().make();
};

class BusyWatchWithoutASign : public ::testing::TestWithParam<DriverMaker<BusyWatchPlace>> {
protected:
    std::unique_ptr<BusyWatchPlace> place = GetParam().make();
};

// The cases both contracts share, for lock_watch_contract.cpp and busy_watch_contract.cpp.
namespace yes_no_cases {

void false_and_unknown_until_followed_and_answered(YesNoDriver<LockWatch>& driver);
void false_and_unknown_until_followed_and_answered(YesNoDriver<BusyWatch>& driver);
void every_change_is_told(YesNoDriver<LockWatch>& driver);
void every_change_is_told(YesNoDriver<BusyWatch>& driver);
void not_detectable_told_once_and_no(WatchPlace<LockWatch>& place);
void not_detectable_told_once_and_no(WatchPlace<BusyWatch>& place);

}  // namespace yes_no_cases
