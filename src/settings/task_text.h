// The task a work run is for: a short text of the user's own, kept in config.ini, the history and
// the exports, shown in the panel's menu and the notification. The end message's rules, and no
// control characters either, so that it is one line everywhere it goes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "setting_table.h"

// The longest task, in code points.
inline constexpr std::size_t kTaskMostCodePoints = setting::kTask.max_length;

// The task as it is kept: every line break becomes one space as in the end message
// (normalize_end_message), so does every other control character (C0, DEL, C1: a tab, an escape
// a terminal would act on), and white space at both ends is removed. Empty means no task.
std::string normalize_task(std::string_view typed);

// Whether a normalised task may be kept: at most kTaskMostCodePoints code points of UTF-8.
bool task_fits(std::string_view normalized);
