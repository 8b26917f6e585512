// The system-wide hot keys, through whichever way the desktop offers: the GlobalShortcuts portal
// on a Wayland session (where X11 grabs reach only the program's own windows), passive grabs on
// an X11 one, and the grabs again wherever the portal is missing, refuses or is lost, as long as
// they are granted. Never both at once for the same key. A portal that crashed is asked again
// (the bus may start a new one), and one that comes back later takes the keys back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glib_ptr.h"
#include "hot_key_path.h"
#include "hot_keys.h"
#include "ini_file.h"
#include "translatable.h"

class PortalShortcuts;
class X11HotKeys;
struct PortalResult;

// Who holds the keys now, for the user to be told.
struct HotKeyHolding {
    enum class Holder {
        Asking,   // the desktop's portal has not answered yet; nothing is grabbed meanwhile
        Desktop,  // the portal: the desktop decides the keys, the modifiers are a preference
        Grabs,    // X11 grabs
        Nobody,   // neither the portal nor the grabs could take them
    };
    Holder holder = Holder::Asking;
    unsigned modifiers = 0;              // the hotkey::Modifier bits asked for
    std::vector<HotKeyBinding> refused;  // keys another program holds (all of them with Nobody)
    std::string portal_problem;          // why the portal does not hold them, when it was asked
    // False where the windows are on a Wayland display: no grab can be had there, so keys that
    // nobody holds are the desktop's lack, not another program's.
    bool grabs_possible = true;
};

class DesktopHotKeys {
public:
    using ActionCallback = std::function<void(HotKeyAction)>;
    using HoldingCallback = std::function<void(const HotKeyHolding&)>;

    // on_action runs once per press of a hot key, on the main loop; on_holding whenever who
    // holds the keys changes (also from inside bind()).
    // texts (which must outlive the object) translates what the desktop is told of the keys.
    DesktopHotKeys(ActionCallback on_action, HoldingCallback on_holding,
                   const Translator& texts = source_texts());
    ~DesktopHotKeys();
    DesktopHotKeys(const DesktopHotKeys&) = delete;
    DesktopHotKeys& operator=(const DesktopHotKeys&) = delete;

    // Binds the keys with the modifier set the settings hold now: at start and after every save.
    // Where the portal lost or refused them before, it is asked again first.
    void bind(const IniFile& settings);

    const HotKeyHolding& holding() const { return holding_; }

private:
    void ask_portal();
    static int retry_portal(void* self);
    void portal_answered(const PortalResult& result);
    void portal_returned();
    void use_x11(std::string portal_problem);
    void release_x11();
    void hold(HotKeyHolding::Holder holder, std::vector<HotKeyBinding> refused,
              std::string portal_problem);

    ActionCallback on_action_;
    HoldingCallback on_holding_;
    HotKeyEnvironment environment_;
    HotKeyHolding holding_;
    bool probed_ = false;
    // After a portal was lost, the new one may refuse the session for a moment while the old
    // one's is still being cleared away: it is asked a few times before the grabs are tried.
    int rejoin_attempts_left_ = 0;
    glib::Source rejoin_retry_;
    unsigned modifiers_ = 0;  // the last asked for
    std::unique_ptr<X11HotKeys> x11_;
    glib::Object<GDBusConnection> bus_;
    std::unique_ptr<PortalShortcuts> portal_;  // only where the keys should go through it
};
