#include "media_players.h"

#include <algorithm>
#include <utility>

#include "bus_call.h"

namespace {

constexpr const char* kNamespace = "org.mpris.MediaPlayer2";
constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRoot = "org.mpris.MediaPlayer2";
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// A proxy that passes each call on to whichever player was active last: pausing it besides the
// players themselves would pause one twice, and resuming it might play another.
constexpr const char* kProxy = "org.mpris.MediaPlayer2.playerctld";
// A player that takes longer is taken for one that does not answer; nothing waits for it
// meanwhile, this only ends the call.
constexpr CallOptions kPlayerAnswers = {false, 5000};

bool flag_of(GVariant* properties, const char* name, bool otherwise) {
    gboolean value = FALSE;
    return g_variant_lookup(properties, name, "b", &value) ? value != FALSE : otherwise;
}

std::string text_of(GVariant* value) {
    return value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)
               ? g_variant_get_string(value, nullptr)
               : "";
}

}  // namespace

std::string player_of_name(const std::string& name) {
    const std::string prefix = std::string(kNamespace) + ".";
    std::string player =
        name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
    const std::size_t instance = player.find(".instance");
    if (instance != std::string::npos && instance > 0) player.erase(instance);
    return player;
}

struct MediaPlayers::Held {
    enum class Step { Pausing, Paused, Resuming };
    std::string name;
    std::string owner;  // the connection that was paused: another that takes the name is not it
    std::string identity;
    Step step = Step::Pausing;
    bool resume_when_paused = false;  // the resume came while its pause was on its way
    bool pause_again = false;         // the pause came while its resume was on its way
};

MediaPlayers::MediaPlayers(GDBusConnection* bus, std::function<void()> listed)
    : bus_(glib::ref(bus)),
      owners_(bus, kNamespace, NameOwners::Match::Namespace,
              NameOwners::Told{nullptr, [this](const std::string& name) { lost(name); },
                               std::move(listed)}) {}

MediaPlayers::~MediaPlayers() { g_cancellable_cancel(cancellable_.get()); }

void MediaPlayers::pause_playing(Told paused) {
    paused_.players.clear();
    paused_.due.reset();
    paused_.told = std::move(paused);
    for (const auto& player : held_) {
        if (player->step == Held::Step::Resuming) player->pause_again = true;
        player->resume_when_paused = false;
    }
    for (const auto& [name, owner] : owners_.owners()) {
        if (name == kProxy) continue;
        ask(name, owner);
    }
}

void MediaPlayers::ask(const std::string& name, const std::string& owner) {
    // One connection with two names is one player; one held is paused already.
    const auto same = [&owner](const auto& held) { return held->owner == owner; };
    if (std::any_of(held_.begin(), held_.end(), same)) return;
    // Asked of the connection that owns the name now, so that the answers and the pause are all
    // that one's.
    call_method(
        bus_.get(),
        {{owner.c_str(), kPath, kProperties},
         "GetAll",
         g_variant_new("(s)", kPlayer),
         G_VARIANT_TYPE("(a{sv})")},
        cancellable_.get(),
        [this, name, owner](GVariant* reply, const GError*) {
            if (reply == nullptr) return;
            const glib::Variant properties(g_variant_get_child_value(reply, 0));
            const gchar* status = nullptr;
            const bool playing =
                g_variant_lookup(properties.get(), "PlaybackStatus", "&s", &status) &&
                g_strcmp0(status, "Playing") == 0;
            // A player that may not be controlled may not be paused either, whatever it says.
            if (!playing || !flag_of(properties.get(), "CanPause", false) ||
                !flag_of(properties.get(), "CanControl", true))
                return;
            pause(name, owner);
        },
        kPlayerAnswers);
}

void MediaPlayers::pause(const std::string& name, const std::string& owner) {
    const auto owned = owners_.owners().find(name);
    const auto same = [&owner](const auto& held) { return held->owner == owner; };
    if (owned == owners_.owners().end() || owned->second != owner ||
        std::any_of(held_.begin(), held_.end(), same))
        return;
    auto player = std::make_shared<Held>();
    player->name = name;
    player->owner = owner;
    player->identity = player_of_name(name);
    // Listened to before the pause is asked, so that nothing the player says after it is missed.
    if (held_.empty()) {
        changes_ =
            glib::SignalSubscription(bus_.get(), nullptr, kProperties, "PropertiesChanged", kPath,
                                     kPlayer, &MediaPlayers::properties_changed, this);
    }
    held_.push_back(player);
    call_method(
        bus_.get(), {{owner.c_str(), kPath, kPlayer}, "Pause"}, cancellable_.get(),
        [this, player](GVariant* reply, const GError*) { paused(player, reply != nullptr); },
        kPlayerAnswers);
}

void MediaPlayers::paused(const std::shared_ptr<Held>& player, bool done) {
    if (!is_held(player)) return;
    if (!done) {
        forget(player);
        return;
    }
    // What it says from now on is what became of it after the pause.
    player->step = Held::Step::Paused;
    if (player->resume_when_paused) resume(player);
    read_property(
        bus_.get(), {player->owner.c_str(), kPath, kRoot}, "Identity", cancellable_.get(),
        [this, player](GVariant* value) {
            const std::string identity = text_of(value);
            if (!identity.empty()) player->identity = identity;
            add(paused_, player->identity);
        },
        kPlayerAnswers);
}

void MediaPlayers::resume_held(Told resumed) {
    resumed_.players.clear();
    resumed_.due.reset();
    resumed_.told = std::move(resumed);
    const std::vector<std::shared_ptr<Held>> held = held_;
    for (const auto& player : held) {
        player->pause_again = false;
        if (player->step == Held::Step::Pausing) {
            player->resume_when_paused = true;
        } else if (player->step == Held::Step::Paused) {
            resume(player);
        }
    }
}

void MediaPlayers::resume(const std::shared_ptr<Held>& player) {
    player->step = Held::Step::Resuming;
    // Asked afresh: a player that stopped without saying so is not started again.
    read_property(
        bus_.get(), {player->owner.c_str(), kPath, kPlayer}, "PlaybackStatus", cancellable_.get(),
        [this, player](GVariant* value) {
            if (!is_held(player)) return;
            if (text_of(value) != "Paused") {
                forget(player);
                return;
            }
            if (player->pause_again) {
                // Another break began meanwhile: it stays paused for that one.
                player->pause_again = false;
                player->step = Held::Step::Paused;
                add(paused_, player->identity);
                return;
            }
            call_method(
                bus_.get(), {{player->owner.c_str(), kPath, kPlayer}, "Play"}, cancellable_.get(),
                [this, player](GVariant* reply, const GError*) {
                    played(player, reply != nullptr);
                },
                kPlayerAnswers);
        },
        kPlayerAnswers);
}

void MediaPlayers::played(const std::shared_ptr<Held>& player, bool done) {
    if (!is_held(player)) return;
    forget(player);
    if (done) add(resumed_, player->identity);
    // Another break began while the play was on its way: it plays now, and is asked anew.
    if (player->pause_again) ask(player->name, player->owner);
}

void MediaPlayers::give_back() {
    if (held_.empty()) return;
    for (const auto& player : held_) {
        if (player->step == Held::Step::Pausing) continue;
        call_method(bus_.get(), {{player->owner.c_str(), kPath, kPlayer}, "Play"}, nullptr,
                    nullptr);
    }
    held_.clear();
    changes_.reset();
    g_dbus_connection_flush_sync(bus_.get(), nullptr, nullptr);
}

bool MediaPlayers::is_held(const std::shared_ptr<Held>& player) const {
    return std::find(held_.begin(), held_.end(), player) != held_.end();
}

void MediaPlayers::forget(const std::shared_ptr<Held>& player) {
    held_.erase(std::remove(held_.begin(), held_.end(), player), held_.end());
    if (held_.empty()) changes_.reset();
}

void MediaPlayers::lost(const std::string& name) {
    // Closed, or its name passed to another: nothing of it is to be resumed.
    std::vector<std::shared_ptr<Held>> gone;
    for (const auto& player : held_) {
        if (player->name == name) gone.push_back(player);
    }
    for (const auto& player : gone) forget(player);
}

void MediaPlayers::properties_changed(GDBusConnection*, const gchar* sender, const gchar*,
                                      const gchar*, const gchar*, GVariant* parameters,
                                      gpointer data) {
    auto* self = static_cast<MediaPlayers*>(data);
    if (sender == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)")))
        return;
    const gchar* interface = nullptr;
    GVariant* changed = nullptr;
    const gchar** invalidated = nullptr;
    g_variant_get(parameters, "(&s@a{sv}^a&s)", &interface, &changed, &invalidated);
    const glib::Variant changed_owned(changed);
    const glib::String invalidated_owned(reinterpret_cast<gchar*>(invalidated));
    if (g_strcmp0(interface, kPlayer) != 0) return;
    const gchar* status = nullptr;
    bool touched = g_variant_lookup(changed, "PlaybackStatus", "&s", &status) &&
                   g_strcmp0(status, "Paused") != 0;
    // A status it will not say is one nobody can vouch for.
    for (const gchar** name = invalidated; name != nullptr && *name != nullptr; ++name) {
        touched = touched || g_strcmp0(*name, "PlaybackStatus") == 0;
    }
    if (!touched) return;
    std::vector<std::shared_ptr<Held>> played;
    for (const auto& player : self->held_) {
        // Before its pause was answered, what it says may be from before the pause; once it is
        // being resumed, it is the resume's.
        if (player->owner == sender && player->step == Held::Step::Paused) played.push_back(player);
    }
    for (const auto& player : played) self->forget(player);
}

void MediaPlayers::add(Telling& telling, const std::string& player) {
    telling.players.push_back(player);
    if (telling.due) return;
    GSource* source = g_idle_source_new();
    g_source_set_callback(source, &MediaPlayers::tell_due, &telling, nullptr);
    g_source_attach(source, nullptr);
    telling.due = glib::Source(source);
}

gboolean MediaPlayers::tell_due(gpointer data) {
    auto* telling = static_cast<Telling*>(data);
    const glib::Source done = std::move(telling->due);
    if (telling->told) telling->told(telling->players);
    return G_SOURCE_REMOVE;
}
