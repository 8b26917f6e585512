#include "played_sounds.h"

#include <cstdio>

#include "end_notice.h"

TimerSounds::Played PlayedSounds::play_end(const std::string& file, int built_in, int volume) {
    if (!file.empty()) {
        const PlayResult result = player_.play(file, volume);
        if (result == PlayResult::Playing) return Played::Chosen;
        if (result == PlayResult::NoDevice) {
            told_no_device();
            return Played::Nothing;
        }
    }
    const PlayResult result = player_.play(sound_path(built_in), volume);
    if (result == PlayResult::NoDevice) told_no_device();
    if (result != PlayResult::Playing) return Played::Nothing;
    return file.empty() ? Played::Chosen : Played::BuiltIn;
}

// Without a device the end says so; a warning or a tick that cannot play is no news of its own.
void PlayedSounds::play_warning(int volume) { player_.play(kWarningSoundPath, volume); }

void PlayedSounds::tick(int volume) { player_.tick(kTickSoundPath, volume); }

void PlayedSounds::told_no_device() {
    // Said once on the terminal; the window shows the end message instead each time.
    if (told_no_device_) return;
    told_no_device_ = true;
    std::fprintf(stderr, "wbtimer: no sound device; the end message is shown instead\n");
}
