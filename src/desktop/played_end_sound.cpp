#include "played_end_sound.h"

#include <cstdio>

#include "end_notice.h"

bool PlayedEndSound::play(int sound) {
    const PlayResult result = player_.play(sound_path(sound));
    // Said once on the terminal; the window shows the end message instead each time.
    if (result == PlayResult::NoDevice && !told_no_device_) {
        told_no_device_ = true;
        std::fprintf(stderr, "wbtimer: no sound device; the end message is shown instead\n");
    }
    return result == PlayResult::Playing;
}
