// Xfce's do-not-disturb: the xfce4-notifyd channel's /do-not-disturb in xfconf (org.xfce.Xfconf on
// the session bus), followed through its PropertyChanged and PropertyRemoved and through the
// daemon's coming and going. Never started for the question; a daemon without the property (it
// was never switched) gives the sign clear.
#pragma once

#include <gio/gio.h>

#include <functional>

#include "busy_sign.h"
#include "glib_ptr.h"

class XfceDoNotDisturb : public BusySign {
public:
    XfceDoNotDisturb(GDBusConnection* bus, std::function<void()> changed);
    ~XfceDoNotDisturb() override;
    XfceDoNotDisturb(const XfceDoNotDisturb&) = delete;
    XfceDoNotDisturb& operator=(const XfceDoNotDisturb&) = delete;

    BusyReading reading() const override { return reading_; }

private:
    static void signal_received(GDBusProxy*, gchar*, gchar* signal, GVariant* parameters,
                                gpointer data);
    static void owner_changed(GObject*, GParamSpec*, gpointer data);
    void ask();
    void set(BusyReading now);

    std::function<void()> changed_;
    glib::Object<GCancellable> cancellable_{g_cancellable_new()};
    glib::Object<GDBusProxy> proxy_;
    BusyReading reading_ = BusyReading::Asking;
    unsigned asked_ = 0;  // an answer to an older question is stale
};
