// Prints an activation token of the compositor's, as a launcher asks for one for the program it
// starts (XDG_ACTIVATION_TOKEN): asked without a seat or an input event, which the compositor here
// honours as it honours a launcher's.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "xdg-activation-v1-client-protocol.h"

namespace {

// Filled by the registry listener; a null pointer means that the compositor has not announced the
// interface.
struct Globals {
    xdg_activation_v1* activation = nullptr;
};

// Called for every global the compositor announces; binds the activation interface, at version 1,
// and passes over the rest.
void global_added(void* data, wl_registry* registry, uint32_t name, const char* interface,
                  uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
        globals->activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }
}

// Nothing is done on removal, but the listener needs a function for this event as well.
void global_removed(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {global_added, global_removed};

// Copies the text into main's string, since the argument lasts only as long as the callback. A
// filled string is also what ends main's loop.
void token_done(void* data, xdg_activation_token_v1*, const char* token) {
    *static_cast<std::string*>(data) = token;
}

const xdg_activation_token_v1_listener kTokenListener = {token_done};

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "activation_token: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    // Returns once the compositor has worked through the registry request and its globals have
    // been handed to the listener, so a null pointer afterwards means that there is none.
    wl_display_roundtrip(display);
    if (globals.activation == nullptr) {
        std::fprintf(stderr, "activation_token: the compositor has no xdg_activation_v1\n");
        return 1;
    }
    std::string token;
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(globals.activation);
    xdg_activation_token_v1_add_listener(request, &kTokenListener, &token);
    // The token is made only on commit, so the listener is in place before it.
    xdg_activation_token_v1_commit(request);
    // Each dispatch sends what is queued and blocks until events come. A lost connection gives -1
    // and leaves the token empty, which ends in exit status 1.
    while (token.empty() && wl_display_dispatch(display) != -1) {
    }
    xdg_activation_token_v1_destroy(request);
    xdg_activation_v1_destroy(globals.activation);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (token.empty()) return 1;
    std::printf("%s\n", token.c_str());
    return 0;
}
