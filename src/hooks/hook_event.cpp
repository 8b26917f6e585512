/*
 * Turns one event and its run into the two forms a hook receives: environment entries and a line
 * of JSON. Both are filled from the same Values, so they differ only in how a value is written,
 * not in where it comes from. The table kHookEvents serves the lookup in both directions, from
 * event to name and back. A trial run is built here too, as an ordinary HookCall that passes
 * through the same two functions.
 */
#include "hook_event.h"

#include <cstdio>

#include "time_text.h"
#include "unicode_text.h"

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// StartedBy grows; a value outside the enumeration also ends as "unknown".
const char* started_by_word(StartedBy by) {
    switch (by) {
        case StartedBy::Button:
            return "button";
        case StartedBy::HotKey:
            return "hot-key";
        case StartedBy::CommandLine:
            return "command-line";
        case StartedBy::Panel:
            return "panel";
        case StartedBy::Automatic:
            return "automatic";
        case StartedBy::Notification:
            return "notification";
        case StartedBy::BreakScreen:
            return "break-screen";
        case StartedBy::Unknown:
            break;
    }
    return "unknown";
}

// JSON's string: quotes, backslashes and control characters escaped, and anything that is not
// UTF-8 (a folder's name may be any bytes) as U+FFFD.
std::string json_string(std::string_view value) {
    bool invalid = false;
    const std::string text = text::sanitize_utf8(value, &invalid);
    std::string quoted = "\"";
    for (const char c : text) {
        // Plain char may be signed: without the cast a UTF-8 byte such as 0xC3 would be negative,
        // compare below 0x20 and be escaped as a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Each value as text, in the order of both forms.
struct Values {
    // The two minute counts are held as decimal digits, so the JSON can take them unquoted as
    // numbers.
    std::string event, period, minutes, started_at, ends_at, started_by, task, folder, reason,
        added_minutes;
    bool sample = false;
};

Values values_of(const HookCall& call, const std::string& folder) {
    Values v;
    v.event = hook_name(call.event);
    v.period = facts_of(call.run.preset).word;
    v.minutes = std::to_string(call.run.minutes);
    v.started_at = local_iso_time(call.run.started_at);
    // The empty text serves the environment form; hook_json looks at the optional itself and
    // writes null instead.
    v.ends_at = call.run.ends_at ? local_iso_time(*call.run.ends_at) : std::string();
    v.started_by = started_by_word(call.run.started_by);
    v.task = call.run.task;
    v.folder = folder;
    v.reason = call.reason;
    v.added_minutes = std::to_string(call.added_minutes);
    v.sample = call.sample;
    return v;
}

}  // namespace

const char* hook_name(HookEvent event) {
    for (const HookEventName& named : kHookEvents) {
        if (named.event == event) return named.name;
    }
    return "";
}

// The whole name must match, case included; anything else gives nullopt.
std::optional<HookEvent> hook_event_named(std::string_view name) {
    for (const HookEventName& named : kHookEvents) {
        if (name == named.name) return named.event;
    }
    return std::nullopt;
}

// Values go in as they are, unescaped: a folder whose name is not UTF-8 keeps its own bytes here,
// while the JSON shows U+FFFD in their place.
std::vector<std::string> hook_variables(const HookCall& call, const std::string& folder) {
    const Values v = values_of(call, folder);
    return {
        "WBTIMER_EVENT=" + v.event,
        "WBTIMER_PERIOD=" + v.period,
        "WBTIMER_MINUTES=" + v.minutes,
        "WBTIMER_STARTED_AT=" + v.started_at,
        "WBTIMER_ENDS_AT=" + v.ends_at,
        "WBTIMER_STARTED_BY=" + v.started_by,
        "WBTIMER_TASK=" + v.task,
        "WBTIMER_FOLDER=" + v.folder,
        "WBTIMER_REASON=" + v.reason,
        "WBTIMER_ADDED_MINUTES=" + v.added_minutes,
        std::string("WBTIMER_SAMPLE=") + (v.sample ? "1" : "0"),
    };
}

// Line breaks inside the strings are escaped by json_string, so the one at the end is the only one
// and a hook may read its input as a single line.
std::string hook_json(const HookCall& call, const std::string& folder) {
    const Values v = values_of(call, folder);
    std::string json = "{";
    json += "\"event\":" + json_string(v.event);
    json += ",\"period\":" + json_string(v.period);
    json += ",\"minutes\":" + v.minutes;
    json += ",\"started_at\":" + json_string(v.started_at);
    json += ",\"ends_at\":" + (call.run.ends_at ? json_string(v.ends_at) : std::string("null"));
    json += ",\"started_by\":" + json_string(v.started_by);
    json += ",\"task\":" + json_string(v.task);
    json += ",\"folder\":" + json_string(v.folder);
    json += ",\"reason\":" + json_string(v.reason);
    json += ",\"added_minutes\":" + v.added_minutes;
    json += std::string(",\"sample\":") + (v.sample ? "true" : "false");
    return json + "}\n";
}

HookCall sample_call(HookEvent event, const IniFile& settings, const std::string& task,
                     std::chrono::system_clock::time_point now) {
    HookCall call;
    call.event = event;
    call.sample = true;
    const bool a_break = event == HookEvent::BreakStarted || event == HookEvent::BreakEnded ||
                         event == HookEvent::Skipped;
    PeriodRun& run = call.run;
    run.preset = a_break ? Preset::ShortBreak : Preset::Work;
    // A preset that yields no minutes counts as 0, which puts the end at the start.
    run.minutes = preset_minutes(settings, run.preset).value_or(0);
    run.started_by = StartedBy::Button;
    if (!a_break) run.task = task;
    const auto length = std::chrono::minutes(run.minutes);
    const bool ended = event == HookEvent::WorkEnded || event == HookEvent::BreakEnded ||
                       event == HookEvent::Skipped;
    // An event that ends a period is given one that ends now: with 25 minutes at 10:25, it started
    // at 10:00 and ends at 10:25. For the other events the same period starts at 10:25 and, unless
    // paused, ends at 10:50.
    run.started_at = ended ? now - length : now;
    // A paused period has no end.
    if (event != HookEvent::Paused && event != HookEvent::Away)
        run.ends_at = run.started_at + length;
    // From here on the sample gets one plausible reason or amount for its kind of event; events
    // not named keep the empty reason and 0 added minutes.
    if (event == HookEvent::Paused || event == HookEvent::Resumed) call.reason = "user";
    if (event == HookEvent::Away || event == HookEvent::Back) call.reason = "idle";
    if (event == HookEvent::Abandoned) call.reason = "another-start";
    if (event == HookEvent::Extended || event == HookEvent::Postponed) call.added_minutes = 5;
    if (event == HookEvent::Skipped) call.reason = "skipped";
    return call;
}
