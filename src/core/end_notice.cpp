/*
 * Turns the settings into an end's action and sound number, and such a number into a file path.
 */
#include "end_notice.h"

EndNotice end_notice_for(const IniFile& ini) {
    EndNotice notice;
    notice.action = read_end_action(ini);
    notice.sound = read_choice(ini, setting::kSound);
    return notice;
}

std::string sound_path(long sound) {
    if (sound < 1 || sound > 3) sound = 1;
    return "sound/sound" + std::to_string(sound) + ".wav";
}
