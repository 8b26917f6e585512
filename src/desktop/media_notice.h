// What the desktop's notification says of the media players paused at a break and resumed
// after it: a line for each, added to the end's notification on the screen, or a notification of
// their own where none is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "break_media.h"
#include "notification_text.h"
#include "translatable.h"

// "mpv、Musicの再生を一時停止しました。" ("Paused playback in mpv, Music."): the players by what
// they call themselves, in the language texts translates to.
std::string media_line(BreakMedia::Change change, const std::vector<std::string>& players,
                       const Translator& texts = source_texts());

// shown with the lines under its body; without one shown, a notification of the lines' own (the
// first its summary) with the button that shows the window.
NotificationText with_media_lines(const std::optional<NotificationText>& shown,
                                  const std::vector<std::string>& lines,
                                  const Translator& texts = source_texts());
