/*
 * Turns one GSettings key into a busy reading. The constructor checks that the schema and a key of
 * the right type exist before it makes the settings object; failing that, the reading stays
 * Absent. After the first read, setting_changed reads again and calls the owner only if the
 * reading differs.
 */
#include "gnome_banners.h"

namespace {

constexpr const char* kSchema = "org.gnome.desktop.notifications";
constexpr const char* kKey = "show-banners";

}  // namespace

GnomeBanners::GnomeBanners(std::function<void()> changed) : changed_(std::move(changed)) {
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    if (schemas == nullptr) return;
    GSettingsSchema* schema = g_settings_schema_source_lookup(schemas, kSchema, TRUE);
    if (schema == nullptr) return;
    bool usable = false;
    if (g_settings_schema_has_key(schema, kKey)) {
        GSettingsSchemaKey* key = g_settings_schema_get_key(schema, kKey);
        // g_settings_get_boolean may only be used on a boolean key, so a key of another type
        // counts as absent.
        usable =
            g_variant_type_equal(g_settings_schema_key_get_value_type(key), G_VARIANT_TYPE_BOOLEAN);
        g_settings_schema_key_unref(key);
    }
    if (usable) settings_.reset(g_settings_new_full(schema, nullptr, nullptr));
    // The settings object holds its own reference to the schema, so this one is released whether
    // or not it was made.
    g_settings_schema_unref(schema);
    if (!settings_) return;
    // Followed first, then read: GSettings tells the changes of keys that have been read.
    g_signal_connect(settings_.get(), "changed::show-banners",
                     G_CALLBACK(&GnomeBanners::setting_changed), this);
    read();
}

GnomeBanners::~GnomeBanners() {
    // The handler was given this object as its data and must not run once it is gone.
    if (settings_) g_signal_handlers_disconnect_by_data(settings_.get(), this);
}

void GnomeBanners::read() {
    // The sense is reversed: banners shown means Clear, banners off means Busy.
    reading_ =
        g_settings_get_boolean(settings_.get(), kKey) ? BusyReading::Clear : BusyReading::Busy;
}

void GnomeBanners::setting_changed(GSettings*, const gchar*, gpointer data) {
    auto* self = static_cast<GnomeBanners*>(data);
    const BusyReading before = self->reading_;
    self->read();
    if (self->reading_ != before && self->changed_) self->changed_();
}
