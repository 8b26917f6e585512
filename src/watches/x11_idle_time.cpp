#include "x11_idle_time.h"

#include <glib.h>
#include <xcb/sync.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "glib_ptr.h"
#include "x_connection.h"

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* value) {
    return Reply<T>(value, &std::free);
}

std::int64_t to_int(xcb_sync_int64_t value) {
    return (static_cast<std::int64_t>(value.hi) << 32) | value.lo;
}

xcb_sync_int64_t to_sync(std::int64_t value) {
    return {static_cast<std::int32_t>(value >> 32), static_cast<std::uint32_t>(value)};
}

// The counter of the milliseconds since the last input, or none. The list is read from the
// reply's bytes: XCB's iterator over it puts each name two bytes late (it pads the fixed part of
// an entry as a C struct, where the protocol does not).
xcb_sync_counter_t idle_counter(xcb_connection_t* connection) {
    const auto counters = reply(xcb_sync_list_system_counters_reply(
        connection, xcb_sync_list_system_counters(connection), nullptr));
    if (!counters) return XCB_NONE;
    // Each entry: COUNTER (4), resolution INT64 (8), name length CARD16 (2), the name, padding
    // to four bytes.
    constexpr std::size_t kFixed = 14;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(counters.get() + 1);
    const std::size_t size = counters->length * 4u;  // what follows the 32 bytes of the reply
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < counters->counters_len && at + kFixed <= size; ++i) {
        std::uint32_t counter = 0;
        std::uint16_t length = 0;
        std::memcpy(&counter, bytes + at, sizeof counter);
        std::memcpy(&length, bytes + at + 12, sizeof length);
        if (at + kFixed + length > size) break;
        const std::string_view name(reinterpret_cast<const char*>(bytes + at + kFixed), length);
        if (name == "IDLETIME") return counter;
        at += (kFixed + length + 3u) & ~std::size_t{3};
    }
    return XCB_NONE;
}

}  // namespace

struct X11IdleTime::Impl {
    // One alarm on the counter, with what its firing tells.
    struct Alarm {
        xcb_sync_alarm_t id = XCB_NONE;
        std::function<void(Duration)> away;
        std::function<void()> back;
        Duration after{0};
        unsigned request = 0;  // what is told late belongs to this request only
    };

    std::string display;
    std::function<void()> changed;
    std::optional<bool> detectable;
    std::unique_ptr<XConnection> x;
    xcb_sync_counter_t counter = XCB_NONE;
    std::uint8_t alarm_notify = 0;  // the event's code on this server
    Alarm idle;
    Alarm active;
    unsigned requests = 0;
    // What is told from the main loop rather than from inside a call: the answer to watch, and
    // what is due at once.
    glib::Source told;
    std::vector<std::function<void()>> to_tell;

    explicit Impl(std::string name) : display(std::move(name)) {}

    ~Impl() {
        // The alarms go with the connection.
        told.reset();
    }

    void start() {
        x = std::make_unique<XConnection>(
            display, [this](const xcb_generic_event_t& event) { handle(event); },
            [this] { lost(); });
        detectable = x->ok() && find_counter();
        if (!*detectable) x.reset();
        tell([this] {
            if (changed) changed();
        });
    }

    bool find_counter() {
        xcb_connection_t* c = x->get();
        const xcb_query_extension_reply_t* sync = xcb_get_extension_data(c, &xcb_sync_id);
        if (sync == nullptr || sync->present == 0) return false;
        const auto version = reply(xcb_sync_initialize_reply(
            c, xcb_sync_initialize(c, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION), nullptr));
        if (!version) return false;
        alarm_notify = static_cast<std::uint8_t>(sync->first_event + XCB_SYNC_ALARM_NOTIFY);
        counter = idle_counter(c);
        return counter != XCB_NONE;
    }

    // Runs what from the main loop, after what was told before it.
    void tell(std::function<void()> what) {
        to_tell.push_back(std::move(what));
        if (told) return;
        told.reset(g_idle_source_new());
        g_source_set_callback(
            told.get(),
            [](gpointer data) -> gboolean {
                auto* self = static_cast<Impl*>(data);
                const auto list = std::move(self->to_tell);
                self->to_tell.clear();
                self->told.reset();
                for (const auto& what : list) what();
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        g_source_attach(told.get(), nullptr);
    }

    std::optional<std::int64_t> idle_now() {
        xcb_connection_t* c = x->get();
        const auto value =
            reply(xcb_sync_query_counter_reply(c, xcb_sync_query_counter(c, counter), nullptr));
        if (!value) return std::nullopt;
        return to_int(value->counter_value);
    }

    void arm(Alarm& alarm, xcb_sync_testtype_t test, std::int64_t value) {
        xcb_connection_t* c = x->get();
        alarm.id = xcb_generate_id(c);
        xcb_sync_create_alarm_value_list_t values{};
        values.counter = counter;
        values.valueType = XCB_SYNC_VALUETYPE_ABSOLUTE;
        values.value = to_sync(value);
        values.testType = test;
        values.delta = to_sync(0);  // fires once, then stands
        values.events = 1;
        xcb_sync_create_alarm_aux(c, alarm.id,
                                  XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE |
                                      XCB_SYNC_CA_TEST_TYPE | XCB_SYNC_CA_DELTA |
                                      XCB_SYNC_CA_EVENTS,
                                  &values);
        xcb_flush(c);
    }

    void drop(Alarm& alarm) {
        if (alarm.id != XCB_NONE && x) {
            xcb_sync_destroy_alarm(x->get(), alarm.id);
            xcb_flush(x->get());
        }
        alarm = Alarm{};
        alarm.request = ++requests;
    }

    void when_idle(Duration after, std::function<void(Duration)> away) {
        drop(idle);
        if (!x) return;
        idle.away = std::move(away);
        idle.after = after;
        const std::optional<std::int64_t> now = idle_now();
        if (now && *now >= after.count()) {
            // Counted from the last input: already past.
            tell([this, since = Duration(*now), request = idle.request] {
                if (idle.request == request) fire_idle(since);
            });
        } else {
            arm(idle, XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON, after.count());
        }
        x->handle_queued();
    }

    void when_active(std::function<void()> back) {
        drop(active);
        if (!x) return;
        active.back = std::move(back);
        const std::int64_t now = idle_now().value_or(0);
        // A fall counts from above the alarm's value: one below what was just read. A reading
        // of zero (input in this very millisecond) leaves no room, and is the next input itself.
        if (now < 1) {
            tell([this, request = active.request] {
                if (active.request == request) fire_active();
            });
        } else {
            arm(active, XCB_SYNC_TESTTYPE_NEGATIVE_TRANSITION, now - 1);
        }
        x->handle_queued();
    }

    void handle(const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) != alarm_notify || alarm_notify == 0) return;
        const auto& notify = reinterpret_cast<const xcb_sync_alarm_notify_event_t&>(event);
        if (notify.alarm == XCB_NONE) return;
        if (notify.alarm == idle.id) {
            xcb_sync_destroy_alarm(x->get(), idle.id);
            idle.id = XCB_NONE;
            fire_idle(Duration(to_int(notify.counter_value)));
        } else if (notify.alarm == active.id) {
            xcb_sync_destroy_alarm(x->get(), active.id);
            active.id = XCB_NONE;
            fire_active();
        }
    }

    void fire_idle(Duration since) {
        if (!idle.away) return;
        const auto away = std::move(idle.away);
        const Duration after = idle.after;
        drop(idle);
        away(std::max(since, after));
    }

    void fire_active() {
        if (!active.back) return;
        const auto back = std::move(active.back);
        drop(active);
        back();
    }

    void lost() {
        // A server that went away takes the session with it; nothing more is told.
        idle = Alarm{};
        active = Alarm{};
    }
};

X11IdleTime::X11IdleTime(std::string display) : impl_(std::make_unique<Impl>(std::move(display))) {}

X11IdleTime::~X11IdleTime() = default;

void X11IdleTime::watch(std::function<void()> changed) {
    if (impl_->detectable.has_value()) return;
    impl_->changed = std::move(changed);
    impl_->start();
}

std::optional<bool> X11IdleTime::detectable() const { return impl_->detectable; }

void X11IdleTime::when_idle(Duration after, std::function<void(Duration idle)> away) {
    impl_->when_idle(after, std::move(away));
}

void X11IdleTime::when_active(std::function<void()> back) { impl_->when_active(std::move(back)); }

void X11IdleTime::cancel() {
    impl_->drop(impl_->idle);
    impl_->drop(impl_->active);
}
