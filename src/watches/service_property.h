// A property of a desktop service on the session bus that says whether the user is busy,
// followed through the service's PropertiesChanged and through its coming and going (a service
// that starts later is asked then; one that leaves is absent). Never started for the question.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>

#include "busy_sign.h"
#include "glib_ptr.h"

class ServiceProperty : public BusySign {
public:
    struct Description {
        const char* name;  // the bus name
        const char* path;
        const char* interface;
        const char* property;
        const char* type;               // of the value, as GVariant writes it
        bool (*busy)(GVariant* value);  // of a value of that type
    };

    // KDE's do-not-disturb: the notification server's Inhibited.
    static const Description kNotificationsInhibited;
    // A presentation or a video: GNOME's session manager's InhibitedActions with the bit that
    // keeps the session from going idle.
    static const Description kSessionIdleInhibited;

    ServiceProperty(GDBusConnection* bus, const Description& what, std::function<void()> changed);
    ~ServiceProperty() override;
    ServiceProperty(const ServiceProperty&) = delete;
    ServiceProperty& operator=(const ServiceProperty&) = delete;

    BusyReading reading() const override { return reading_; }

private:
    static void properties_changed(GDBusProxy*, GVariant*, const gchar* const*, gpointer data);
    static void owner_changed(GObject*, GParamSpec*, gpointer data);
    void read();

    const Description& what_;
    std::function<void()> changed_;
    glib::Object<GCancellable> cancellable_{g_cancellable_new()};
    glib::Object<GDBusProxy> proxy_;
    BusyReading reading_ = BusyReading::Asking;
};
