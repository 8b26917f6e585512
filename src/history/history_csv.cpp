#include "history_csv.h"

#include <algorithm>

#include "daily_goal.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

// Appends one field as csv_field writes it.
void append_field(std::string& line, std::string_view text) {
    const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
    if (std::none_of(text.begin(), text.end(), special)) {
        line += text;
        return;
    }
    line += '"';
    for (const char c : text) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

std::string row(std::initializer_list<std::string_view> fields) {
    std::string line;
    line.reserve(96);
    bool first = true;
    for (const std::string_view f : fields) {
        if (!first) line += ',';
        append_field(line, f);
        first = false;
    }
    return line + kLineEnd;
}

// Two digits of a number below 100.
void put_two(char* at, int n) {
    at[0] = static_cast<char>('0' + n / 10);
    at[1] = static_cast<char>('0' + n % 10);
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
    std::string field;
    append_field(field, text);
    return field;
}

std::string iso_local_time(const Instant& instant) {
    const std::int32_t offset = instant.offset / 60 * 60;
    const std::int64_t local = instant.utc + offset;
    const Date date = Date::of_local_seconds(local);
    const auto seconds = static_cast<int>(local - date.local_midnight());
    const std::int32_t offset_minutes = offset < 0 ? -offset / 60 : offset / 60;
    // By hand rather than through a formatted print, which cost an export most of its time.
    char time[15] = {'T', 0, 0, ':', 0, 0, ':', 0, 0, offset < 0 ? '-' : '+', 0, 0, ':', 0, 0};
    put_two(time + 1, seconds / 3600);
    put_two(time + 4, seconds / 60 % 60);
    put_two(time + 7, seconds % 60);
    put_two(time + 10, static_cast<int>(offset_minutes / 60));
    put_two(time + 13, static_cast<int>(offset_minutes % 60));
    return date.iso_text().append(time, sizeof time);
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

std::string days_csv(const std::vector<DayTotals>& days, const GoalSettings& goal) {
    // The columns added later go last: scripts that read the first ones by position read them
    // as before.
    std::string text =
        row({"date", "work_minutes", "break_minutes", "work_runs", "breaks_taken", "breaks_skipped",
             "postpones", "cut_short_runs", "cut_short_minutes", "goal_met"});
    for (const DayTotals& d : days) {
        const Totals& t = d.totals;
        const auto met = goal_met(goal, d.day, t.work_minutes);
        text += row({d.day.iso_text(), std::to_string(t.work_minutes),
                     std::to_string(t.break_minutes), std::to_string(t.work_runs),
                     std::to_string(t.breaks_taken), std::to_string(t.breaks_skipped),
                     std::to_string(t.postpones), std::to_string(t.cut_short_work_runs),
                     std::to_string(t.cut_short_work_minutes), met ? (*met ? "1" : "0") : ""});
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
