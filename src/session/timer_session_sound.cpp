// The session's sounds: the end's, from the user's own file for that end (the built-in sound in
// its place when the file cannot play, told once), the warning a chosen number of seconds before
// an end, and the tick of a clock while work runs, fading in as counting begins and out before the
// end. While the user is busy and wants quiet, neither the warning nor the tick sounds, and
// neither is kept for later: by then it would say nothing true.
#include <algorithm>

#include "sound_settings.h"
#include "timer_session.h"

namespace {

// How long the tick takes to come up to its volume once counting begins (a start, a resume), and
// to die away before the end: never a sudden tick out of silence.
constexpr long kTickFadeSeconds = 20;

int faded_tick(int volume, long ticks_counted, long seconds_to_end) {
    const long step = std::min({ticks_counted, seconds_to_end, kTickFadeSeconds});
    return static_cast<int>((volume * step + kTickFadeSeconds / 2) / kTickFadeSeconds);
}

}  // namespace

bool TimerSession::play_end_sound(int built_in, Preset ended) {
    const SoundSettings sound = sound_settings(settings_);
    // Silent by the user's own choice: nothing needs saying in its place.
    if (sound.volume == 0) return true;
    const std::string& file = sound.end_file(ended);
    const TimerSounds::Played played = sound_.play_end(file, built_in, sound.volume);
    if (played == TimerSounds::Played::BuiltIn &&
        std::find(told_replaced_.begin(), told_replaced_.end(), file) == told_replaced_.end()) {
        told_replaced_.push_back(file);
        tell([&file](SessionObserver& o) { o.end_sound_replaced(file); });
    }
    return played != TimerSounds::Played::Nothing;
}

void TimerSession::sound_the_second() {
    if (!started_ || hold_end_notice()) return;
    const SoundSettings sound = sound_settings(settings_);
    // The tick has shown the seconds left and counted one down.
    const long to_end = countdown_.counter() + 1;
    // A period no longer than the warning's time gets none: it would come with the start.
    if (sound.warning_seconds > 0 && to_end == sound.warning_seconds &&
        to_end < started_->run.minutes * 60) {
        if (sound.volume > 0) sound_.play_warning(sound.volume);
        // The warning takes this second's tick.
        return;
    }
    if (!sound.tick || started_->run.preset != Preset::Work) return;
    const int volume =
        faded_tick(sound.tick_volume, counter_when_counting_began_ - countdown_.counter(), to_end);
    if (volume > 0) sound_.tick(volume);
}
