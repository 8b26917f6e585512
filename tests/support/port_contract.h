// What the ports' contracts (idle_watch_contract.h, lock_and_busy_contract.h) share: each is a
// table of cases written once (GoogleTest's value-parameterised tests, in a file of their own that
// each test program compiles in), and each program instantiates it with named drivers, each of
// which plays the desktop for one implementation: "X11IdleTime/IdleWatchContract.Case/OnXvfb".
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

// A driver by name, made afresh for each case.
template <typename Driver>
struct DriverMaker {
    const char* name;
    std::function<std::unique_ptr<Driver>()> make;
};

template <typename Driver>
void PrintTo(const DriverMaker<Driver>& maker, std::ostream* os) {
    *os << maker.name;
}

// The driver named name, of type Concrete.
template <typename Driver, typename Concrete>
DriverMaker<Driver> driver_named(const char* name) {
    return {name, [] { return std::make_unique<Concrete>(); }};
}

// Each case by its driver's name.
struct DriverName {
    template <typename Driver>
    std::string operator()(const ::testing::TestParamInfo<DriverMaker<Driver>>& info) const {
        return info.param.name;
    }
};
