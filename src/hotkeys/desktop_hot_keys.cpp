#include "desktop_hot_keys.h"

#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <gio/gio.h>

#include "portal_shortcuts.h"
#include "x11_hot_keys.h"

namespace {

bool on_wayland() {
    GdkDisplay* display = gdk_display_get_default();
    return display != nullptr && GDK_IS_WAYLAND_DISPLAY(display);
}

bool on_x11() {
    GdkDisplay* display = gdk_display_get_default();
    return display != nullptr && GDK_IS_X11_DISPLAY(display);
}

constexpr int kRejoinAttempts = 5;
constexpr guint kRejoinPauseSeconds = 1;

}  // namespace

DesktopHotKeys::DesktopHotKeys(ActionCallback on_action, HoldingCallback on_holding,
                               const Translator& texts)
    : on_action_(std::move(on_action)),
      on_holding_(std::move(on_holding)),
      environment_(hot_key_environment(on_wayland())) {
    holding_.grabs_possible = on_x11();
    // Even an offered portal would not be used here (an X11 session): no need to ask the bus.
    if (choose_hot_key_path(environment_, true) == HotKeyPath::X11) {
        holding_.holder = HotKeyHolding::Holder::Grabs;
        return;
    }
    glib::Error error;
    bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, glib::out(error)));
    // The process's shared connection ends the program when its bus goes away; the keys should
    // only stop.
    if (bus_) g_dbus_connection_set_exit_on_close(bus_.get(), FALSE);
    portal_ = std::make_unique<PortalShortcuts>(
        bus_.get(), on_action_, [this](const PortalResult& result) { portal_answered(result); },
        texts);
    portal_->on_return([this] { portal_returned(); });
    portal_->probe([this](bool offered) {
        probed_ = true;
        if (choose_hot_key_path(environment_, offered) == HotKeyPath::Portal) {
            portal_->bind(modifiers_);
        } else {
            use_x11("no GlobalShortcuts portal on the session bus");
        }
    });
}

DesktopHotKeys::~DesktopHotKeys() = default;

void DesktopHotKeys::bind(const IniFile& settings) {
    modifiers_ = hot_key_modifiers(settings);
    holding_.modifiers = modifiers_;
    if (!portal_) {
        use_x11("");
        return;
    }
    // Before the probe has answered, its answer binds the latest modifiers.
    if (probed_) ask_portal();
}

void DesktopHotKeys::ask_portal() {
    // The desktop would be refused keys that the grabs hold.
    release_x11();
    holding_.holder = HotKeyHolding::Holder::Asking;
    portal_->bind(modifiers_);
}

void DesktopHotKeys::portal_answered(const PortalResult& result) {
    switch (result.outcome) {
        case PortalOutcome::Bound:
            rejoin_attempts_left_ = 0;
            hold(HotKeyHolding::Holder::Desktop, {}, "");
            return;
        case PortalOutcome::Lost:
            // Its keys stay with the desktop while no portal hands them out, so grabs would be
            // refused: ask the portal again first, which starts a new one where the bus can.
            holding_.holder = HotKeyHolding::Holder::Asking;
            rejoin_attempts_left_ = kRejoinAttempts;
            portal_->probe([this, why = result.reason](bool offered) {
                if (offered) {
                    portal_->bind(modifiers_);
                } else {
                    use_x11(why);
                }
            });
            return;
        case PortalOutcome::Failed:
            if (rejoin_attempts_left_ > 0) {
                --rejoin_attempts_left_;
                rejoin_retry_ =
                    glib::timeout_seconds(kRejoinPauseSeconds, &DesktopHotKeys::retry_portal, this);
                return;
            }
            [[fallthrough]];
        case PortalOutcome::Unavailable:
        case PortalOutcome::Refused:
            // The portal closed whatever session it had before saying so.
            rejoin_attempts_left_ = 0;
            use_x11(result.reason);
            return;
    }
}

int DesktopHotKeys::retry_portal(void* data) {
    auto* self = static_cast<DesktopHotKeys*>(data);
    // The source ends with the return below; its owner lets it go later.
    self->portal_->bind(self->modifiers_);
    return G_SOURCE_REMOVE;
}

void DesktopHotKeys::portal_returned() {
    // A portal that comes while one is being asked, or holds the keys, changes nothing.
    if (holding_.holder == HotKeyHolding::Holder::Asking ||
        holding_.holder == HotKeyHolding::Holder::Desktop)
        return;
    ask_portal();
}

void DesktopHotKeys::use_x11(std::string portal_problem) {
    if (!x11_) {
        x11_ = std::make_unique<X11HotKeys>([this](int id) {
            if (const auto action = hot_key_action(id)) on_action_(*action);
        });
    }
    std::vector<HotKeyBinding> refused = register_hot_keys(*x11_, modifiers_);
    if (refused.size() == kHotKeys.size()) {
        release_x11();
        hold(HotKeyHolding::Holder::Nobody, std::move(refused), std::move(portal_problem));
        return;
    }
    hold(HotKeyHolding::Holder::Grabs, std::move(refused), std::move(portal_problem));
}

void DesktopHotKeys::release_x11() {
    if (x11_) unregister_hot_keys(*x11_);
}

void DesktopHotKeys::hold(HotKeyHolding::Holder holder, std::vector<HotKeyBinding> refused,
                          std::string portal_problem) {
    holding_.holder = holder;
    holding_.modifiers = modifiers_;
    holding_.refused = std::move(refused);
    holding_.portal_problem = std::move(portal_problem);
    if (on_holding_) on_holding_(holding_);
}
