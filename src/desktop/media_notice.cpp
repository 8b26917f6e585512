/*
 * Only builds text: one function words a media change, the other adds such lines to a notification
 * for the caller to show.
 */
#include "media_notice.h"

std::string media_line(BreakMedia::Change change, const std::vector<std::string>& players,
                       const Translator& texts) {
    std::string names;
    for (const std::string& player : players) {
        if (!names.empty()) names += texts.text(N_("、"));
        names += player;
    }
    return fill(texts.text(change == BreakMedia::Change::Paused ? N_("%sの再生を一時停止しました。")
                                                                : N_("%sの再生を再開しました。")),
                {names});
}

NotificationText with_media_lines(const std::optional<NotificationText>& shown,
                                  const std::vector<std::string>& lines, const Translator& texts) {
    NotificationText text;
    if (shown) {
        // A copy, so the caller's text stays free of lines and passing them all again doubles
        // none.
        text = *shown;
    } else {
        text.app_name = texts.text(kProgramName);
        text.actions.emplace_back(kShowWindowAction, texts.text(N_("ウィンドウを表示")));
    }
    for (const std::string& line : lines) {
        // With nothing shown, the first of two lines becomes the summary and the second the body;
        // with no lines the summary stays empty, for a later call to fill.
        if (text.summary.empty()) {
            text.summary = line;
        } else {
            text.body += (text.body.empty() ? "" : "\n") + line;
        }
    }
    return text;
}
