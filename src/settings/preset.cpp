/*
 * Answers what a preset is called and how many minutes it has, from a constant table indexed by
 * preset and from the text stored in the ini file.
 */
#include "preset.h"

namespace {

// Rows must follow the enumerators' order, since facts_of indexes by number less one: LongBreak,
// 3, reads row 2. The assertion below counts the rows but does not notice two swapped ones.
constexpr PresetFacts kFacts[] = {
    {setting::kWorkMinutes, true, "work", N_("作業時間"), N_("作業"), N_("作業を開始"),
     N_("時間1　作業時間（1～60）："),
     N_("タイマーを開始します。設定したショートカットキー ＋ 1でも開始できます。")},
    {setting::kShortBreakMinutes, false, "short-break", N_("短い休憩"), N_("短い休憩"),
     N_("短い休憩を開始"), N_("時間2　短い休憩（1～60）："),
     N_("タイマーを開始します。設定したショートカットキー ＋ 2でも開始できます。")},
    {setting::kLongBreakMinutes, false, "long-break", N_("長い休憩"), N_("長い休憩"),
     N_("長い休憩を開始"), N_("時間3　長い休憩（1～60）："),
     N_("タイマーを開始します。設定したショートカットキー ＋ 3でも開始できます。")},
};
static_assert(std::size(kFacts) == std::size(kPresets), "a row of facts for every preset");

}  // namespace

const PresetFacts& facts_of(Preset preset) { return kFacts[preset_index(preset)]; }

std::optional<Preset> preset_numbered(long number) {
    // Compared as numbers, so 0 or 4 is never cast to a Preset that has no row.
    for (const Preset preset : kPresets) {
        if (preset_number(preset) == number) return preset;
    }
    return std::nullopt;
}

std::string preset_minutes_text(const IniFile& ini, Preset preset) {
    const Setting& minutes = facts_of(preset).minutes;
    return ini.get(minutes.section, minutes.key);
}

std::optional<long> preset_minutes(const IniFile& ini, Preset preset) {
    return number(preset_minutes_text(ini, preset));
}

std::string preset_label(const IniFile& ini, Preset preset, const Translator& texts) {
    // The minutes are the user's own text: only the unit is translated.
    return fill(texts.text(N_("%s分")), {preset_minutes_text(ini, preset)});
}
