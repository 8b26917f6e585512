// A socket that takes connections and never answers, as a session bus that has hung: what is
// asked of it must not hold anything up.
#pragma once

#include <string>

class SilentBus {
public:
    SilentBus();
    ~SilentBus();
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;

    bool ok() const { return listener_ >= 0; }
    // A D-Bus address for it.
    const std::string& address() const { return address_; }

private:
    std::string folder_;
    int listener_ = -1;
    std::string address_;
};
