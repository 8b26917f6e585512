// The events a hook is named by, and what a hook is told of one: the run's data in its
// environment (WBTIMER_EVENT, WBTIMER_PERIOD, ...) and the same as one JSON object on its standard
// input. Data only: a task or a folder holding quotes, $(...), ; or a line break reaches the hook
// as those characters, since nothing here is ever read by a shell.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ini_file.h"
#include "period_run.h"

enum class HookEvent {
    WorkStarted,
    WorkEnded,
    BreakStarted,
    BreakEnded,
    Paused,
    Resumed,
    Abandoned,
    Extended,
    Away,       // the user's absence paused work
    Back,       // input came back and resumed it
    Postponed,  // the break screen's postpone: the work that ended goes on
    Skipped,    // a break ended early from the break screen (skipped or its emergency exit)
};

// Every event with the name of its hook file, in the order the settings window lists them.
struct HookEventName {
    HookEvent event;
    const char* name;
};
inline constexpr HookEventName kHookEvents[] = {
    {HookEvent::WorkStarted, "work-started"},
    {HookEvent::WorkEnded, "work-ended"},
    {HookEvent::BreakStarted, "break-started"},
    {HookEvent::BreakEnded, "break-ended"},
    {HookEvent::Paused, "paused"},
    {HookEvent::Resumed, "resumed"},
    {HookEvent::Abandoned, "abandoned"},
    {HookEvent::Extended, "extended"},
    {HookEvent::Away, "away"},
    {HookEvent::Back, "back"},
    {HookEvent::Postponed, "postponed"},
    {HookEvent::Skipped, "skipped"},
};

const char* hook_name(HookEvent event);
std::optional<HookEvent> hook_event_named(std::string_view name);

// One event as its hook is told it.
struct HookCall {
    HookEvent event = HookEvent::WorkStarted;
    PeriodRun run;
    // Why it paused, resumed or was abandoned ("user", "lock", "idle", "for-a-while";
    // "another-start", "window-closed", "carried-on"), how a skipped break ended ("skipped",
    // "emergency-exit"); empty for the other events.
    std::string reason;
    long added_minutes = 0;  // Extended and Postponed: the minutes added
    bool sample = false;     // the settings window's trial run, not a real event
};

// The variables a hook gets besides the timer's own environment, as NAME=VALUE: WBTIMER_EVENT,
// WBTIMER_PERIOD (work, short-break, long-break), WBTIMER_MINUTES, WBTIMER_STARTED_AT and
// WBTIMER_ENDS_AT (local ISO 8601 with the offset; the end empty while paused), WBTIMER_STARTED_BY,
// WBTIMER_TASK, WBTIMER_FOLDER, WBTIMER_REASON, WBTIMER_ADDED_MINUTES and WBTIMER_SAMPLE (1 for a
// trial run, else 0).
std::vector<std::string> hook_variables(const HookCall& call, const std::string& folder);
// The same as one JSON object on one line: the names in lower case without the prefix, the
// minutes as numbers, the end null while paused, sample true or false.
std::string hook_json(const HookCall& call, const std::string& folder);

// A trial run for the settings window: the event's period with its minutes, started now by the
// button, for the current task.
HookCall sample_call(HookEvent event, const IniFile& settings, const std::string& task,
                     std::chrono::system_clock::time_point now);
