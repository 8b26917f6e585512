// The system-wide hot keys, through whichever way the desktop offers: the GlobalShortcuts portal
// on a Wayland session (where X11 grabs reach only the program's own windows), passive grabs on
// an X11 one, and the grabs again wherever the portal is missing, refuses or is lost. Never both
// at once for the same key.
#pragma once

#include <functional>
#include <memory>

#include "glib_ptr.h"
#include "hot_key_path.h"
#include "hot_keys.h"
#include "ini_file.h"

class PortalShortcuts;
class X11HotKeys;
struct PortalResult;

class DesktopHotKeys {
public:
    using ActionCallback = std::function<void(HotKeyAction)>;

    // on_action runs once per press of a hot key, on the main loop.
    explicit DesktopHotKeys(ActionCallback on_action);
    ~DesktopHotKeys();
    DesktopHotKeys(const DesktopHotKeys&) = delete;
    DesktopHotKeys& operator=(const DesktopHotKeys&) = delete;

    // Binds the keys with the modifier set the settings hold now: at start and after every save.
    void bind(const IniFile& settings);

    // Whether the desktop holds the keys now: it may have kept, changed or asked about them, so
    // the modifiers chosen in the settings are only a preference.
    bool desktop_decides() const { return path_ == Path::Portal; }

private:
    enum class Path {
        Asking,  // waiting for the portal's answer; nothing is grabbed meanwhile
        Portal,
        X11,
    };

    void portal_answered(const PortalResult& result);
    void use_x11();

    ActionCallback on_action_;
    HotKeyEnvironment environment_;
    Path path_ = Path::X11;
    bool probed_ = false;
    unsigned modifiers_ = 0;  // the last asked for
    std::unique_ptr<X11HotKeys> x11_;
    glib::Object<GDBusConnection> bus_;
    std::unique_ptr<PortalShortcuts> portal_;
};
