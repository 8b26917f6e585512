/*
 * Turns runs into rows and back, strict when storing and lenient when reading: storable refuses a
 * value out of range, while the readers bring it into range or put a default in its place, so no
 * row is dropped for its values. The readers share read_run and expect a statement whose
 * parameters are already bound. insert_run binds what it is given unchecked; storable is the check
 * to make before it.
 */
#include "history_rows.h"

#include <algorithm>
#include <cstdlib>

#include "task_text.h"

namespace {

// Far beyond any clock (about 30,000 years from 1970), near enough for day arithmetic.
constexpr std::int64_t kFarUtc = std::int64_t{1} << 40;

// Columns are taken by position, in the order of kSelectRun; kSelectCutShort keeps to the same
// order, so a change to one must be made in all three.
FinishedRun read_run(const SqliteStatement& s) {
    const auto utc = [&](int column) { return std::clamp(s.integer(column), -kFarUtc, kFarUtc); };
    const auto offset = [&](int column) {
        // Clamped while still 64 bits wide, so the narrowing cannot wrap a huge number into a
        // plausible offset.
        return static_cast<std::int32_t>(
            std::clamp(s.integer(column), -Date::kSecondsPerDay + 1, Date::kSecondsPerDay - 1));
    };
    FinishedRun run;
    run.id = s.integer(0);
    run.start = {utc(1), offset(2)};
    run.end = {utc(3), offset(4)};
    run.minutes = static_cast<long>(std::clamp<std::int64_t>(s.integer(5), 0, kMaxRunMinutes));
    if (!s.is_null(6)) run.preset = preset_numbered(s.integer(6));
    const std::int64_t by = s.integer(7);
    // The range is tested on the stored number before the cast, so no value outside the enum gets
    // into a run.
    run.started_by = by >= 0 && by <= static_cast<int>(kLastStartedBy) ? static_cast<StartedBy>(by)
                                                                       : StartedBy::Unknown;
    // A task a later version or a hand edit made unfit reads as it would be kept.
    if (!s.is_null(8)) run.task = normalize_task(s.text(8));
    // A task that does not fit even when normalized is dropped, but the run and its minutes stay.
    if (!task_fits(run.task)) run.task.clear();
    // An ending a later version wrote reads as whole: the break was not cut short by this one.
    const std::int64_t ending = s.integer(9);
    run.ending = ending >= 0 && ending <= static_cast<int>(kLastBreakEnding)
                     ? static_cast<BreakEnding>(ending)
                     : BreakEnding::Whole;
    run.postponed = static_cast<int>(std::clamp<std::int64_t>(s.integer(10), 0, kMaxPostpones));
    return run;
}

}  // namespace

// An enum can hold a number that names no preset; going to the number and back finds that out.
bool known_preset(std::optional<Preset> p) { return !p || preset_numbered(preset_number(*p)); }

bool storable(const FinishedRun& run) {
    const auto offset_ok = [](std::int32_t o) { return std::abs(o) < Date::kSecondsPerDay; };
    const int by = static_cast<int>(run.started_by);
    // Minutes, offsets and postpones have the limits read_run clamps to, and the task must already
    // be normalized, so these come back as they were stored.
    return run.minutes >= 0 && run.minutes <= kMaxRunMinutes && offset_ok(run.start.offset) &&
           offset_ok(run.end.offset) && known_preset(run.preset) && by >= 0 &&
           by <= static_cast<int>(kLastStartedBy) && task_fits(run.task) &&
           normalize_task(run.task) == run.task && run.postponed >= 0 &&
           run.postponed <= kMaxPostpones && static_cast<int>(run.ending) >= 0 &&
           static_cast<int>(run.ending) <= static_cast<int>(kLastBreakEnding) &&
           static_cast<int>(run.cut_short) >= 0 &&
           static_cast<int>(run.cut_short) <= static_cast<int>(kLastCutShort);
}

void bind_preset(SqliteStatement& s, int index, std::optional<Preset> preset) {
    if (preset) {
        s.bind(index, static_cast<std::int64_t>(preset_number(*preset)));
    } else {
        // read_run knows a run without a preset by the NULL.
        s.bind_null(index);
    }
}

void bind_task(SqliteStatement& s, int index, const std::string& task) {
    if (task.empty()) {
        s.bind_null(index);
    } else {
        s.bind_text(index, task);
    }
}

// The indexes follow ?1 to ?10 of kInsertRun; the id is not among them. Each one is bound on every
// call, with NULL where there is no value, so nothing of the run before remains in a reused
// statement.
void insert_run(SqliteStatement& insert, const FinishedRun& run) {
    insert.bind(1, run.start.utc).bind(2, run.start.offset);
    insert.bind(3, run.end.utc).bind(4, run.end.offset);
    insert.bind(5, run.minutes);
    bind_preset(insert, 6, run.preset);
    insert.bind(7, static_cast<std::int64_t>(run.started_by));
    bind_task(insert, 8, run.task);
    insert.bind(9, static_cast<std::int64_t>(run.ending));
    insert.bind(10, static_cast<std::int64_t>(run.postponed));
    insert.run();
    insert.reset();
}

std::vector<FinishedRun> read_runs(SqliteStatement& s) {
    std::vector<FinishedRun> runs;
    while (s.step()) runs.push_back(read_run(s));
    return runs;
}

std::vector<FinishedRun> read_cut_short_runs(SqliteStatement& s) {
    std::vector<FinishedRun> runs;
    while (s.step()) {
        FinishedRun run = read_run(s);
        // Read in ending's column: the run ended no break through the screen.
        const std::int64_t by = s.integer(9);
        // read_run has taken the cut_by number for a break's ending, so that is undone here.
        run.ending = BreakEnding::Whole;
        // Valid numbers start at 1, so 0 becomes AnotherStart just as one past the last does.
        run.cut_short = by >= 1 && by <= static_cast<int>(kLastCutShort) ? static_cast<CutShort>(by)
                                                                         : CutShort::AnotherStart;
        runs.push_back(std::move(run));
    }
    return runs;
}

void each_run(SqliteStatement& s, const std::function<bool(const FinishedRun&)>& each) {
    while (s.step()) {
        // Stopping early leaves the statement on its current row, not reset.
        if (!each(read_run(s))) return;
    }
}
