/*
 * Finds which idle protocol the compositor offers and turns its notifications into one-shot
 * callbacks. watch() starts the registry listing; global() binds what it knows, globals_done()
 * keeps one protocol, and settle() records the answer and tells changed. After that when_idle()
 * and when_active() each hold at most one Notice, made by notice() on the bound protocol. A notice
 * is dropped before its caller's callback runs, so that callback may place a new request.
 */
#include "wayland_idle.h"

#include <wayland-client.h>

#include <cstring>
#include <utility>

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"

namespace {

// What a request for the next input asks: idle after a millisecond, so that the next input,
// however soon, ends it.
constexpr std::uint32_t kNextInputMs = 1;

}  // namespace

struct WaylandIdle::Impl {
    // One notification of either protocol, with what its events tell.
    struct Notice {
        // notice() fills one of these two, by protocol; the other stays null and the destructor
        // skips it.
        ext_idle_notification_v1* notification = nullptr;
        org_kde_kwin_idle_timeout* timeout = nullptr;
        bool idle = false;
        std::function<void()> on_idle;    // the idle request's
        std::function<void()> on_resume;  // the active request's, once it was idle

        ~Notice() {
            if (notification != nullptr) ext_idle_notification_v1_destroy(notification);
            if (timeout != nullptr) org_kde_kwin_idle_timeout_release(timeout);
        }

        // Each handler is taken out before it runs: it may end the notice.
        void idled() {
            // Set before the handler runs, because the notice may be gone afterwards. The
            // exchanged handler is a temporary that lives until its call returns, so its captures
            // outlast the notice.
            idle = true;
            if (on_idle) std::exchange(on_idle, nullptr)();
        }
        void resumed() {
            // A resume without an idle before it is ignored, and on_resume stays in place for a
            // later one.
            if (!idle) return;
            idle = false;
            if (on_resume) std::exchange(on_resume, nullptr)();
        }
    };

    // Both are borrowed and never destroyed here. Either may be null, which start() settles as not
    // detectable.
    wl_display* display;
    wl_seat* seat;
    std::function<void()> changed;
    std::optional<bool> detectable;
    bool watching = false;
    wl_registry* registry = nullptr;
    wl_callback* sync = nullptr;
    ext_idle_notifier_v1* notifier = nullptr;
    org_kde_kwin_idle* kde_idle = nullptr;
    std::unique_ptr<Notice> idle;
    std::unique_ptr<Notice> active;

    Impl(wl_display* shown_on, wl_seat* input) : display(shown_on), seat(input) {}

    ~Impl() {
        idle.reset();
        active.reset();
        // Still set when the globals have not all come; destroying it keeps globals_done() from
        // running on a freed Impl.
        if (sync != nullptr) wl_callback_destroy(sync);
        if (notifier != nullptr) ext_idle_notifier_v1_destroy(notifier);
        if (kde_idle != nullptr) org_kde_kwin_idle_destroy(kde_idle);
        if (registry != nullptr) wl_registry_destroy(registry);
        // Destroy requests are only queued, so they are sent now instead of waiting for someone
        // else's flush.
        if (display != nullptr) wl_display_flush(display);
    }

    // --- the globals ---

    void start() {
        if (display == nullptr || seat == nullptr) {
            // Here changed runs inside watch() itself, not later from an event.
            settle();
            return;
        }
        // Static, as libwayland keeps a pointer to the listener and makes no copy.
        static const wl_registry_listener kRegistry = {&Impl::global, &Impl::global_removed};
        static const wl_callback_listener kDone = {&Impl::globals_done};
        // On the toolkit's queue, which it dispatches: nothing here reads the connection.
        registry = wl_display_get_registry(display);
        wl_registry_add_listener(registry, &kRegistry, this);
        // Answered once every global before it has been announced.
        sync = wl_display_sync(display);
        wl_callback_add_listener(sync, &kDone, this);
        wl_display_flush(display);
    }

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t) {
        auto* self = static_cast<Impl*>(data);
        if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0 &&
            self->notifier == nullptr) {
            self->notifier = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
        } else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0 &&
                   self->kde_idle == nullptr) {
            self->kde_idle = static_cast<org_kde_kwin_idle*>(
                wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
        }
    }

    // The listener needs a function for this event; a removal leaves the bound objects and
    // detectable as they are.
    static void global_removed(void*, wl_registry*, std::uint32_t) {}

    static void globals_done(void* data, wl_callback* callback, std::uint32_t) {
        auto* self = static_cast<Impl*>(data);
        wl_callback_destroy(callback);
        // Cleared so that the destructor does not destroy the callback a second time.
        self->sync = nullptr;
        // The newer protocol where there are both.
        if (self->notifier != nullptr && self->kde_idle != nullptr) {
            org_kde_kwin_idle_destroy(self->kde_idle);
            self->kde_idle = nullptr;
        }
        self->settle();
    }

    void settle() {
        detectable = notifier != nullptr || kde_idle != nullptr;
        if (changed) changed();
    }

    // --- the notifications ---

    std::unique_ptr<Notice> notice(std::uint32_t timeout_ms) {
        static const ext_idle_notification_v1_listener kExtListener = {
            [](void* data, ext_idle_notification_v1*) { static_cast<Notice*>(data)->idled(); },
            [](void* data, ext_idle_notification_v1*) { static_cast<Notice*>(data)->resumed(); }};
        static const org_kde_kwin_idle_timeout_listener kKdeListener = {
            [](void* data, org_kde_kwin_idle_timeout*) { static_cast<Notice*>(data)->idled(); },
            [](void* data, org_kde_kwin_idle_timeout*) { static_cast<Notice*>(data)->resumed(); }};
        // The notice's address is the listener's data, and it stays the same when the unique_ptr
        // is moved to the caller.
        auto made = std::make_unique<Notice>();
        if (notifier != nullptr) {
            made->notification =
                ext_idle_notifier_v1_get_idle_notification(notifier, timeout_ms, seat);
            ext_idle_notification_v1_add_listener(made->notification, &kExtListener, made.get());
        } else {
            // kde_idle is set here, since callers go on only when detectable is true and notifier
            // was null.
            made->timeout = org_kde_kwin_idle_get_idle_timeout(kde_idle, seat, timeout_ms);
            org_kde_kwin_idle_timeout_add_listener(made->timeout, &kKdeListener, made.get());
        }
        wl_display_flush(display);
        return made;
    }

    void when_idle(Duration after, std::function<void(Duration)> away) {
        idle.reset();
        // An empty optional is not equal to true either, so a request made before settle() is
        // dropped and its callback never runs. The earlier request has ended by then all the same.
        if (detectable != true) return;
        idle = notice(static_cast<std::uint32_t>(after.count()));
        // Set after the request was flushed, yet in time: flushing only writes, and events arrive
        // when the toolkit dispatches.
        idle->on_idle = [this, after, away = std::move(away)] {
            // It has told all it will. A proxy may go inside its own event's handler.
            idle.reset();
            away(after);
        };
    }

    void when_active(std::function<void()> back) {
        active.reset();
        if (detectable != true) return;
        // This takes two events: after a millisecond without input idled() sets the flag, with no
        // on_idle to run, and the next input brings resumed(), which runs on_resume.
        active = notice(kNextInputMs);
        active->on_resume = [this, back = std::move(back)] {
            active.reset();
            back();
        };
    }
};

WaylandIdle::WaylandIdle(wl_display* display, wl_seat* seat)
    : impl_(std::make_unique<Impl>(display, seat)) {}

WaylandIdle::~WaylandIdle() = default;

void WaylandIdle::watch(std::function<void()> changed) {
    // A second start() would overwrite the registry and sync pointers, so a later call is ignored
    // along with its callback.
    if (impl_->watching) return;
    impl_->watching = true;
    impl_->changed = std::move(changed);
    impl_->start();
}

std::optional<bool> WaylandIdle::detectable() const { return impl_->detectable; }

void WaylandIdle::when_idle(Duration after, std::function<void(Duration idle)> away) {
    impl_->when_idle(after, std::move(away));
}

void WaylandIdle::when_active(std::function<void()> back) { impl_->when_active(std::move(back)); }

void WaylandIdle::cancel() {
    // Pending callbacks are discarded without running; the bound protocol stays, so new requests
    // can follow.
    impl_->idle.reset();
    impl_->active.reset();
}

const char* WaylandIdle::protocol() const {
    if (impl_->notifier != nullptr) return ext_idle_notifier_v1_interface.name;
    if (impl_->kde_idle != nullptr) return org_kde_kwin_idle_interface.name;
    return "";
}
