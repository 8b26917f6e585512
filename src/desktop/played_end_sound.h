// The session's port to the end sound (EndSound) on the sound player: sound 1..3 of sound/.
#pragma once

#include "session_ports.h"
#include "sound_player.h"

class PlayedEndSound : public EndSound {
public:
    // player must outlive this object.
    explicit PlayedEndSound(SoundPlayer& player) : player_(player) {}
    bool play(int sound) override;
    void stop() override { player_.stop(); }

private:
    SoundPlayer& player_;
    bool told_no_device_ = false;
};
