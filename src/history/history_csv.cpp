#include "history_csv.h"

#include <cstdio>

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string row(std::initializer_list<std::string_view> fields) {
    std::string line;
    bool first = true;
    for (const std::string_view f : fields) {
        if (!first) line += ',';
        line += csv_field(f);
        first = false;
    }
    return line + kLineEnd;
}

std::string preset_field(std::optional<Preset> preset) {
    return preset ? std::to_string(preset_number(*preset)) : "";
}

// A break's ending as a word; empty for work and runs of unknown preset, which end no break.
std::string ending_word(const FinishedRun& run) {
    if (!run.preset || facts_of(*run.preset).work) return "";
    return break_ending_word(run.ending);
}

}  // namespace

std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string iso_local_time(const Instant& instant) {
    const std::int32_t offset = instant.offset / 60 * 60;
    const std::int64_t local = instant.utc + offset;
    const Date date = Date::of_local_seconds(local);
    const std::int64_t seconds = local - date.local_midnight();
    const std::int32_t offset_minutes = offset < 0 ? -offset / 60 : offset / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%sT%02d:%02d:%02d%c%02d:%02d", date.iso_text().c_str(),
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60), offset < 0 ? '-' : '+',
                  static_cast<int>(offset_minutes / 60), static_cast<int>(offset_minutes % 60));
    return text;
}

std::string runs_csv(const std::vector<FinishedRun>& runs) {
    // The task last: scripts that read the first four columns by position read them as before.
    std::string text = row({"start", "end", "minutes", "preset", "task", "ending", "postponed"});
    for (const FinishedRun& run : runs) {
        text += row({iso_local_time(run.start), iso_local_time(run.end),
                     std::to_string(run.minutes), preset_field(run.preset), run.task,
                     ending_word(run), std::to_string(run.postponed)});
    }
    return text;
}

std::string days_csv(const std::vector<DayTotals>& days) {
    std::string text = row({"date", "work_minutes", "break_minutes", "work_runs", "breaks_taken",
                            "breaks_skipped", "postpones"});
    for (const DayTotals& d : days) {
        const Totals& t = d.totals;
        text +=
            row({d.day.iso_text(), std::to_string(t.work_minutes), std::to_string(t.break_minutes),
                 std::to_string(t.work_runs), std::to_string(t.breaks_taken),
                 std::to_string(t.breaks_skipped), std::to_string(t.postpones)});
    }
    return text;
}

std::string tasks_csv(const std::vector<TaskTotals>& tasks) {
    std::string text = row({"task", "work_minutes", "work_runs"});
    for (const TaskTotals& t : tasks) {
        text += row({t.task, std::to_string(t.work_minutes), std::to_string(t.work_runs)});
    }
    return text;
}
