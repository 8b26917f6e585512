/*
 * Turns stored timer settings into the action and sound for a countdown's end; a sound number that
 * is unreadable or outside 1..3 becomes 1.
 */
#include "end_notice.h"

EndNotice end_notice_for(const IniFile& ini) {
    EndNotice notice;
    notice.action =
        number(ini.get("timer", "end_type")) == 1L ? EndAction::PlaySound : EndAction::ShowMessage;
    const long sound = number(ini.get("timer", "sound")).value_or(1);
    notice.sound = (sound >= 1 && sound <= 3) ? static_cast<int>(sound) : 1;
    return notice;
}

std::string sound_path(long sound) {
    if (sound < 1 || sound > 3) sound = 1;
    return "sound/sound" + std::to_string(sound) + ".wav";
}
