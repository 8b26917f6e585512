// The media players on a bus, as the published MPRIS interface has them (a name under
// org.mpris.MediaPlayer2, its object /org/mpris/MediaPlayer2): followed as they come and go,
// those that play paused and held, and those held resumed only while they are still paused as they
// were left. Nothing waits for a player: each is asked in the background, one that does not answer
// is let be, and none is ever polled; what a held player does meanwhile is heard from its own
// PropertiesChanged.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glib_ptr.h"
#include "name_owners.h"

class MediaPlayers {
public:
    // What the players call themselves (their Identity, else their bus name), every one so far of
    // the pause or the resume asked last, in the order they answered. Told from the main loop a
    // few at a time, as they answer.
    using Told = std::function<void(const std::vector<std::string>& players)>;

    // Follows the players on bus from now on. listed runs once the players that were there as
    // this began are known: a pause asked before that finds only those known so far.
    MediaPlayers(GDBusConnection* bus, std::function<void()> listed);
    // Forgets what it holds: a player left paused stays paused (see give_back).
    ~MediaPlayers();
    MediaPlayers(const MediaPlayers&) = delete;
    MediaPlayers& operator=(const MediaPlayers&) = delete;

    bool listed() const { return owners_.is_listed(); }
    // Pauses every player that plays and may pause and holds it, besides those held already.
    void pause_playing(Told paused);
    // Resumes every player held that is still paused as it was left: none that was played or
    // stopped meanwhile, none that left the bus (even if another took its name). Then holds none.
    void resume_held(Told resumed);
    // What resume_held does, without asking or waiting for any answer, for a program that is
    // about to end: the calls have left once this returns.
    void give_back();
    // Whether any player is held: paused by this, or being paused or resumed.
    bool holding() const { return !held_.empty(); }

private:
    struct Held;
    struct Telling {
        std::vector<std::string> players;
        Told told;
        glib::Source due;  // told from the main loop, once for all that answered meanwhile
    };

    void ask(const std::string& name, const std::string& owner);
    void pause(const std::string& name, const std::string& owner);
    void paused(const std::shared_ptr<Held>& player, bool done);
    void resume(const std::shared_ptr<Held>& player);
    void played(const std::shared_ptr<Held>& player, bool done);
    bool is_held(const std::shared_ptr<Held>& player) const;
    void forget(const std::shared_ptr<Held>& player);
    void lost(const std::string& name);
    void add(Telling& telling, const std::string& player);
    static gboolean tell_due(gpointer data);
    static void properties_changed(GDBusConnection*, const gchar* sender, const gchar*,
                                   const gchar*, const gchar*, GVariant* parameters, gpointer data);

    glib::Object<GDBusConnection> bus_;
    glib::Object<GCancellable> cancellable_{g_cancellable_new()};
    std::vector<std::shared_ptr<Held>> held_;
    // What the held players say of themselves; only while any is held.
    glib::SignalSubscription changes_;
    Telling paused_;
    Telling resumed_;
    // Last: the first answers may come as soon as it is made.
    NameOwners owners_;
};

// What a player is called when it does not say: its bus name without the namespace and the
// instance (org.mpris.MediaPlayer2.vlc.instance42 is "vlc").
std::string player_of_name(const std::string& name);
