// System-wide hot keys on an X11 display: passive key grabs on the root window, received through
// a GDK event filter inside the toolkit's main loop.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "hot_keys.h"

class X11HotKeys : public HotKeyBackend {
public:
    using Callback = std::function<void(int id)>;

    // Does nothing (every registration fails) when the display is not an X11 one.
    explicit X11HotKeys(Callback on_key);
    ~X11HotKeys() override;
    X11HotKeys(const X11HotKeys&) = delete;
    X11HotKeys& operator=(const X11HotKeys&) = delete;

    // Grabs the key in every lock state another client does not hold; true when the usual one
    // (no locks, or Num Lock for a keypad digit) is among them.
    bool register_key(int id, unsigned modifiers, int virtual_key) override;
    void unregister_key(int id) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
