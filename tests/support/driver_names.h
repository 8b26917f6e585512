// The contracts' drivers by name in the tests' names: "X11IdleTime/IdleWatchContract/OnXvfb.…"
// rather than by their place in a list of types.
#pragma once

#include <string>

struct DriverNames {
    template <typename Driver>
    static std::string GetName(int) {
        return Driver::kName;
    }
};
