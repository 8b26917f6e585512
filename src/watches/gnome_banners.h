// GNOME's do-not-disturb: the org.gnome.desktop.notifications setting show-banners, false while
// it is on, followed through GSettings' change signal. Where the schema (or the key) is not
// installed the sign is absent: GSettings would end the program on a schema it does not know.
#pragma once

#include <gio/gio.h>

#include <functional>

#include "busy_sign.h"
#include "glib_ptr.h"

class GnomeBanners : public BusySign {
public:
    // Reads the setting at once; changed is told of every change after that.
    explicit GnomeBanners(std::function<void()> changed);
    ~GnomeBanners() override;
    GnomeBanners(const GnomeBanners&) = delete;
    GnomeBanners& operator=(const GnomeBanners&) = delete;

    BusyReading reading() const override { return reading_; }

private:
    static void setting_changed(GSettings* settings, const gchar* key, gpointer data);
    void read();

    std::function<void()> changed_;
    glib::Object<GSettings> settings_;
    BusyReading reading_ = BusyReading::Absent;
};
