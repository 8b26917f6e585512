/*
 * Serves an idle monitor's D-Bus interface on a private session bus, with an idle time that the
 * test moves by hand. The method handler, pass() and input() share one list of watches, where an
 * interval of zero marks a watch for the user's return. Adding a watch or passing time fires the
 * idle watches now due, while input sets the idle time back to zero and fires the watches for the
 * return.
 */
#include "fake_idle_monitor.h"

#include <algorithm>

namespace {

constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";

constexpr const char* kXml = R"xml(<node>
  <interface name="org.gnome.Mutter.IdleMonitor">
    <method name="GetIdletime">
      <arg name="idletime" direction="out" type="t"/>
    </method>
    <method name="AddIdleWatch">
      <arg name="interval" direction="in" type="t"/>
      <arg name="id" direction="out" type="u"/>
    </method>
    <method name="AddUserActiveWatch">
      <arg name="id" direction="out" type="u"/>
    </method>
    <method name="RemoveWatch">
      <arg name="id" direction="in" type="u"/>
    </method>
    <method name="ResetIdletime"/>
    <signal name="WatchFired">
      <arg name="id" type="u"/>
    </signal>
  </interface>
</node>)xml";

}  // namespace

FakeIdleMonitor::FakeIdleMonitor(const PrivateBus& session_bus) : service_(session_bus) {
    service_.serve(
        kPath, kXml, kInterface,
        [this](const std::string& method, GVariant* parameters, GDBusMethodInvocation* call) {
            const std::string owner = g_dbus_method_invocation_get_sender(call);
            if (method == "GetIdletime") {
                calls.push_back(method);
                // The cast matters: "t" reads a 64-bit value from the variable arguments.
                g_dbus_method_invocation_return_value(
                    call, g_variant_new("(t)", static_cast<guint64>(idle_.count())));
            } else if (method == "AddIdleWatch" || method == "AddUserActiveWatch") {
                // Stays zero for AddUserActiveWatch, which is how the rest of the code tells the
                // two kinds apart.
                guint64 interval = 0;
                if (method == "AddIdleWatch") g_variant_get(parameters, "(t)", &interval);
                calls.push_back(method == "AddIdleWatch" ? method + " " + std::to_string(interval)
                                                         : method);
                watches_.push_back(
                    {++last_id_, owner, Duration(static_cast<Duration::rep>(interval))});
                g_dbus_method_invocation_return_value(call, g_variant_new("(u)", last_id_));
                // As the compositor does: the answer first, then a watch already due fires.
                fire_due();
            } else if (method == "RemoveWatch") {
                guint32 id = 0;
                g_variant_get(parameters, "(u)", &id);
                calls.push_back(method + " " + std::to_string(id));
                // An id not in the list removes nothing and still gets an empty answer.
                watches_.erase(std::remove_if(watches_.begin(), watches_.end(),
                                              [&](const Watch& w) { return w.id == id; }),
                               watches_.end());
                g_dbus_method_invocation_return_value(call, nullptr);
            } else {
                calls.push_back(method);
                // Signals to watches for the return go out before this call is answered.
                input();
                g_dbus_method_invocation_return_value(call, nullptr);
            }
        });
    ok_ = service_.own("org.gnome.Mutter.IdleMonitor");
}

// The time is added in one step, so watches it reaches fire in the order they were added: with 500
// and then 300 waiting, pass(600) from zero signals the 500 first.
void FakeIdleMonitor::pass(Duration time) {
    idle_ += time;
    fire_due();
}

// Idle watches stay and are armed again; those for the return fire once, so they are copied out
// before being erased.
void FakeIdleMonitor::input() {
    idle_ = Duration(0);
    std::vector<Watch> active;
    for (Watch& watch : watches_) {
        watch.fired = false;
        if (watch.interval.count() == 0) active.push_back(watch);
    }
    watches_.erase(std::remove_if(watches_.begin(), watches_.end(),
                                  [](const Watch& w) { return w.interval.count() == 0; }),
                   watches_.end());
    for (const Watch& watch : active) fire(watch);
}

// An interval of 300 fires when the idle time reaches exactly 300, then not again at 350 until
// input() clears its mark.
void FakeIdleMonitor::fire_due() {
    for (Watch& watch : watches_) {
        if (watch.interval.count() == 0 || watch.fired || idle_ < watch.interval) continue;
        watch.fired = true;
        fire(watch);
    }
}

// In the order added, with zeros for return watches and with idle watches that already fired.
std::vector<FakeIdleMonitor::Duration> FakeIdleMonitor::intervals() const {
    std::vector<Duration> all;
    for (const Watch& watch : watches_) all.push_back(watch.interval);
    return all;
}

// Sent to the watch's owner alone, and flushed before returning.
void FakeIdleMonitor::fire(const Watch& watch) {
    ++fired_;
    g_dbus_connection_emit_signal(service_.connection(), watch.owner.c_str(), kPath, kInterface,
                                  "WatchFired", g_variant_new("(u)", watch.id), nullptr);
    g_dbus_connection_flush_sync(service_.connection(), nullptr, nullptr);
}
