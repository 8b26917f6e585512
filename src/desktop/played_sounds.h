// The session's port to its sounds (TimerSounds) on the sound player: the user's file for an end,
// or sound 1..3 of sound/ in its place; the warning and the tick, sound/ too.
#pragma once

#include "session_ports.h"
#include "sound_player.h"

class PlayedSounds : public TimerSounds {
public:
    // player must outlive this object.
    explicit PlayedSounds(SoundPlayer& player) : player_(player) {}
    Played play_end(const std::string& file, int built_in, int volume) override;
    void play_warning(int volume) override;
    void tick(int volume) override;
    void stop() override { player_.stop(); }

private:
    void told_no_device();

    SoundPlayer& player_;
    bool told_no_device_ = false;
};
