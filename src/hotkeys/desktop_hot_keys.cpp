#include "desktop_hot_keys.h"

#include <gio/gio.h>

#include <cstdio>

#include "portal_shortcuts.h"
#include "x11_hot_keys.h"

DesktopHotKeys::DesktopHotKeys(ActionCallback on_action)
    : on_action_(std::move(on_action)), environment_(hot_key_environment()) {
    // Even an offered portal would not be used here (an X11 session): no need to ask the bus.
    if (choose_hot_key_path(environment_, true) == HotKeyPath::X11) return;
    path_ = Path::Asking;
    glib::Error error;
    bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, glib::out(error)));
    if (!bus_) {
        std::fprintf(stderr, "wbtimer: no session bus for the shortcuts portal: %s\n",
                     error->message);
    }
    portal_ = std::make_unique<PortalShortcuts>(
        bus_.get(), on_action_, [this](const PortalResult& result) { portal_answered(result); });
    portal_->probe([this](bool offered) {
        probed_ = true;
        if (choose_hot_key_path(environment_, offered) == HotKeyPath::Portal) {
            portal_->bind(modifiers_);
        } else {
            use_x11();
        }
    });
}

DesktopHotKeys::~DesktopHotKeys() = default;

void DesktopHotKeys::bind(const IniFile& settings) {
    modifiers_ = hot_key_modifiers(settings);
    switch (path_) {
        case Path::X11:
            use_x11();
            break;
        case Path::Asking:
        case Path::Portal:
            // Before the probe has answered, its answer binds the latest modifiers.
            if (probed_) portal_->bind(modifiers_);
            break;
    }
}

void DesktopHotKeys::portal_answered(const PortalResult& result) {
    if (result.outcome == PortalOutcome::Bound) {
        path_ = Path::Portal;
        return;
    }
    // The portal closed whatever session it had before saying so: the grabs can take over.
    std::fprintf(stderr,
                 "wbtimer: the shortcuts portal did not bind the keys (%s); using X11 "
                 "grabs\n",
                 result.reason.c_str());
    use_x11();
}

void DesktopHotKeys::use_x11() {
    path_ = Path::X11;
    if (!x11_) {
        x11_ = std::make_unique<X11HotKeys>([this](int id) {
            if (const auto action = hot_key_action(id)) on_action_(*action);
        });
    }
    register_hot_keys(*x11_, modifiers_);
}
