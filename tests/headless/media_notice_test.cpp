// What the notification says of the media players: a line for each way, the players by what they
// call themselves, under the end's notification on the screen or in one of their own.
#include "media_notice.h"

#include <gtest/gtest.h>

namespace {

using Change = BreakMedia::Change;
using Names = std::vector<std::string>;

// Marks each text it is asked for with <…> around it: the players' names are not asked for.
class Marking : public Translator {
public:
    std::string text(const char* source) const override { return "<" + std::string(source) + ">"; }
};

TEST(MediaNotice, ALineForEachWayWithThePlayersAsTheyCallThemselves) {
    EXPECT_EQ(media_line(Change::Paused, {"mpv"}), "mpvの再生を一時停止しました。");
    EXPECT_EQ(media_line(Change::Resumed, {"mpv", "Music"}), "mpv、Musicの再生を再開しました。");
    // A name is the player's own text, left as it is.
    EXPECT_EQ(media_line(Change::Paused, {"50%s <b>"}), "50%s <b>の再生を一時停止しました。");
    EXPECT_EQ(media_line(Change::Resumed, {"VLC", "Firefox"}, Marking()),
              "<VLC<、>Firefoxの再生を再開しました。>");
}

TEST(MediaNotice, UnderTheEndsNotificationOrOnTheirOwn) {
    const NotificationText end{"作業時間（25分）が終わりました",
                               "お疲れさまでした。",
                               {{"start-2", "短い休憩を開始"}, {"default", "ウィンドウを表示"}}};
    const Names lines{"mpvの再生を一時停止しました。", "mpvの再生を再開しました。"};
    const NotificationText under = with_media_lines(end, lines);
    EXPECT_EQ(under.summary, end.summary);
    EXPECT_EQ(under.body,
              "お疲れさまでした。\nmpvの再生を一時停止しました。\nmpvの再生を再開しました。");
    EXPECT_EQ(under.actions, end.actions) << "its buttons stay";
    NotificationText bare = end;
    bare.body.clear();
    EXPECT_EQ(with_media_lines(bare, {lines[0]}).body, lines[0]);

    const NotificationText own = with_media_lines(std::nullopt, lines, Marking());
    EXPECT_EQ(own.summary, lines[0]);
    EXPECT_EQ(own.body, lines[1]);
    EXPECT_EQ(own.app_name, "<なぎタイマー>");
    EXPECT_EQ(own.actions, (std::vector<std::pair<std::string, std::string>>{
                               {kShowWindowAction, "<ウィンドウを表示>"}}));
}

}  // namespace
