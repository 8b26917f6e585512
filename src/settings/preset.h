// The presets: work, short break, long break. One type from the [button] keys to the history,
// and one table of what each is called, wherever it is shown.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "ini_file.h"
#include "setting_table.h"
#include "translatable.h"

enum class Preset { Work = 1, ShortBreak = 2, LongBreak = 3 };

// In the order of their buttons, their hot keys' digits and their numbers.
inline constexpr Preset kPresets[] = {Preset::Work, Preset::ShortBreak, Preset::LongBreak};
inline constexpr int kPresetCount = static_cast<int>(std::size(kPresets));

struct PresetFacts {
    const Setting& minutes;     // its [button] key
    bool work;                  // counts as work in the statistics; else as a break
    const char* word;           // as the command line and the session bus name it: work
    const char* name;           // as the notification names it: 作業時間
    const char* kind;           // a finished run of it, in the statistics: 作業
    const char* start_label;    // a button that starts it: 作業を開始
    const char* minutes_label;  // the settings window's label of its minutes
    const char* button_tip;     // its button in the main window
};

const PresetFacts& facts_of(Preset preset);

// 1..3: the number the buttons, the hot keys' digits, the command line, the session bus and
// history.db give it.
constexpr int preset_number(Preset preset) { return static_cast<int>(preset); }
// 0..2, for arrays in the presets' order.
constexpr std::size_t preset_index(Preset preset) { return static_cast<std::size_t>(preset) - 1; }
// Nothing for a number that names no preset.
std::optional<Preset> preset_numbered(long number);

// A preset's minutes; nothing when the stored text is not a number.
std::optional<long> preset_minutes(const IniFile& ini, Preset preset);
// Its minutes as the user typed them: "25", "０５".
std::string preset_minutes_text(const IniFile& ini, Preset preset);
// A preset button's label: the minutes as stored (full-width digits stay), then 分 (or the
// translation's unit).
std::string preset_label(const IniFile& ini, Preset preset,
                         const Translator& texts = source_texts());
