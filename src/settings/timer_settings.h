// Typed reads of the values config.ini holds, on top of the settings object's text values: the
// presets, the end action and the hot-key modifiers. The keys' names are the file's own.
#pragma once

#include <optional>
#include <string>

#include "ini_file.h"
#include "translatable.h"

// The presets are numbered 1 to 3: work time, short break, long break.
inline constexpr int kPresetCount = 3;

// The [button] key that holds a preset's minutes as typed: btn1_time, btn2_time, btn3_time.
std::string preset_key(int preset);

// A preset's minutes; nothing when the stored text is not a number.
std::optional<long> preset_minutes(const IniFile& ini, int preset);

// A preset button's label: the minutes as stored (full-width digits stay), then 分 (or the
// translation's unit).
std::string preset_label(const IniFile& ini, int preset, const Translator& texts = source_texts());

// What ends a countdown: end_type 1 plays the chosen sound, any other value shows the message.
enum class EndAction { PlaySound, ShowMessage };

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

// The modifier set the four short_* flags give; a word outside the flag rule counts as clear.
unsigned hot_key_modifiers(const IniFile& ini);

// The [cycle] section: what follows the end of a period.
struct CycleSettings {
    long long_break_every = 4;  // the long break after this many work periods; 0 never
    bool auto_start_breaks = false;
    bool auto_start_work = false;
    bool pause_on_lock = false;  // a work period pauses while the session is locked
    bool notify = true;          // a desktop notification at every end
};

// The [cycle] values; a value outside its rule reads as its default.
CycleSettings cycle_settings(const IniFile& ini);
