#include "hot_key_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

namespace {

TEST(HotKeyPath, ChoiceTable) {
    const struct {
        HotKeyEnvironment environment;  // forced, session type, Wayland display
        bool offered;
        HotKeyPath path;
    } cases[] = {
        {{"", "x11", ""}, true, HotKeyPath::X11},
        {{"", "wayland", ""}, true, HotKeyPath::Portal},
        {{"", "Wayland", ""}, true, HotKeyPath::Portal},
        {{"", "wayland", ""}, false, HotKeyPath::X11},
        {{"", "", "wayland-0"}, true, HotKeyPath::Portal},
        {{"", "x11", "wayland-0"}, true, HotKeyPath::Portal},
        {{"", "", "wayland-0"}, false, HotKeyPath::X11},
        {{"", "tty", ""}, true, HotKeyPath::X11},
        {{"", "", ""}, true, HotKeyPath::X11},
        {{"x11", "wayland", "wayland-0"}, true, HotKeyPath::X11},
        {{"X11", "wayland", ""}, true, HotKeyPath::X11},
        {{"portal", "x11", ""}, false, HotKeyPath::Portal},
        {{"PORTAL", "", ""}, true, HotKeyPath::Portal},
        // A word the switch does not know leaves the choice to the session.
        {{"gnome", "wayland", ""}, true, HotKeyPath::Portal},
        {{"gnome", "x11", ""}, true, HotKeyPath::X11},
        {{" x11", "wayland", ""}, true, HotKeyPath::Portal},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(choose_hot_key_path(c.environment, c.offered), c.path)
            << "'" << c.environment.forced << "' '" << c.environment.session_type << "' '"
            << c.environment.wayland_display << "' offered " << c.offered;
    }
}

// Sets a variable for the test's duration and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(HotKeyPath, ReadsTheSwitchAndTheSessionFromTheEnvironment) {
    const ScopedVariable forced("WBTIMER_HOT_KEYS", "portal");
    const ScopedVariable type("XDG_SESSION_TYPE", "wayland");
    const ScopedVariable display("WAYLAND_DISPLAY", nullptr);
    const HotKeyEnvironment environment = hot_key_environment();
    EXPECT_EQ(environment.forced, "portal");
    EXPECT_EQ(environment.session_type, "wayland");
    EXPECT_EQ(environment.wayland_display, "");
}

}  // namespace
