// Typed reads of the values config.ini holds, as setting_table.h declares them: a value outside
// its rule reads as the row's default. And what the timer makes of them: the end action, the
// hot-key modifiers, the cycle.
#pragma once

#include <string>

#include "ini_file.h"
#include "setting_table.h"
#include "translatable.h"

// The stored text, as the user typed it.
std::string stored_text(const IniFile& ini, const Setting& setting);
long read_number(const IniFile& ini, const Setting& setting);
bool read_flag(const IniFile& ini, const Setting& setting);
// 1..choices; the first for anything else.
int read_choice(const IniFile& ini, const Setting& setting);

// What ends a countdown: end_type 1 plays the chosen sound, any other value shows the message.
enum class EndAction { PlaySound, ShowMessage };
EndAction read_end_action(const IniFile& ini);

namespace hotkey {
// The modifiers of the system-wide hot keys, as bits: the same bits as the toolkit's wxMOD_ALT,
// wxMOD_CONTROL, wxMOD_SHIFT and wxMOD_WIN.
enum Modifier : unsigned {
    kAlt = 0x1,
    kControl = 0x2,
    kShift = 0x4,
    kWin = 0x8,
};
}  // namespace hotkey

// Each modifier's flag, in the order the settings window shows them: Alt, Ctrl, Shift, Windows.
struct ModifierSetting {
    const Setting& flag;
    unsigned bit;
};
inline constexpr ModifierSetting kModifierSettings[] = {
    {setting::kAlt, hotkey::kAlt},
    {setting::kCtrl, hotkey::kControl},
    {setting::kShift, hotkey::kShift},
    {setting::kWindows, hotkey::kWin},
};

// The modifier set the four short_* flags give; a word outside the flag rule counts as clear.
unsigned hot_key_modifiers(const IniFile& ini);

// The [cycle] section: what follows the end of a period. Read by cycle_settings; the defaults
// are the rows'.
struct CycleSettings {
    long long_break_every = 0;  // the long break after this many work periods; 0 never
    bool auto_start_breaks = false;
    bool auto_start_work = false;
    bool pause_on_lock = false;  // a work period pauses while the session is locked
    bool notify = false;         // a desktop notification at every end
    long extend_minutes = 5;     // what an extension adds unless told otherwise: 1..60
};

CycleSettings cycle_settings(const IniFile& ini);

// The [presence] section: the user away from the desk, or busy. Read by presence_settings.
struct PresenceSettings {
    long idle_pause_minutes = 0;  // work pauses after this many minutes without input; 0 never
    bool start_work_on_activity = false;  // work that would start by itself waits for input
    bool quiet_when_busy = false;         // the end's sound and message wait while busy
};

// Minutes outside the row's range (a hand-edited file) read as never: a pause that comes after
// days, or a number of minutes too large to count, is nobody's wish.
PresenceSettings presence_settings(const IniFile& ini);

// The [media] section: the media players paused while a break runs.
struct MediaSettings {
    bool pause_at_breaks = false;
    bool resume_at_input = false;  // resumed at the first input after the break, not at its end
};

MediaSettings media_settings(const IniFile& ini);

// The end message as it is shown: a fresh file's default in the user's language, any other as
// the user typed it.
std::string end_message_text(const std::string& stored, const Translator& texts);
