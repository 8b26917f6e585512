#include "countdown.h"

#include <gtest/gtest.h>

#include "end_notice.h"

namespace {

// Collects the labels up to and including the completing one. max_ticks bounds the loop if the
// countdown never completes.
std::vector<std::string> labels_until_done(Countdown& c, int max_ticks) {
    std::vector<std::string> labels;
    for (int i = 0; i < max_ticks; ++i) {
        const auto t = c.tick();
        if (!t) break;
        labels.push_back(t->label);
        if (t->completed) break;
    }
    return labels;
}

TEST(Countdown, OneMinuteShowsEverySecondAndCompletesOnTick61) {
    Countdown c;
    ASSERT_TRUE(c.start(1));
    const auto labels = labels_until_done(c, 100);
    // A tick labels the current value before counting down, so labels[i] shows 60 - i seconds: 60
    // down to 0 makes 61 labels.
    ASSERT_EQ(labels.size(), 61u);
    EXPECT_EQ(labels.front(), "01:00");
    EXPECT_EQ(labels[1], "00:59");
    EXPECT_EQ(labels[59], "00:01");
    EXPECT_EQ(labels.back(), "00:00");
    EXPECT_EQ(c.state(), CountdownState::Finished);
    EXPECT_EQ(c.counter(), 0);
}

// Minutes are not carried into hours: 7200 s is 120:00. 754 s is 12 * 60 + 34.
TEST(Countdown, RemainingText) {
    const std::pair<long, const char*> cases[] = {{3600, "60:00"}, {3599, "59:59"},
                                                  {754, "12:34"},  {9, "00:09"},
                                                  {0, "00:00"},    {7200, "120:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(remaining_text(seconds), text);
}

TEST(Countdown, StateTable) {
    // Idle: the toggle does nothing, ticks do nothing.
    Countdown c;
    EXPECT_EQ(c.toggle(), ToggleResult::Ignored);
    EXPECT_EQ(c.state(), CountdownState::Idle);
    EXPECT_FALSE(c.tick());

    // Running -> Paused -> Running; the counter is untouched by the toggle.
    c.start(25);
    EXPECT_EQ(c.tick()->label, "25:00");
    EXPECT_EQ(c.toggle(), ToggleResult::Paused);
    EXPECT_EQ(c.state(), CountdownState::Paused);
    EXPECT_FALSE(c.tick());
    // The one tick showed 1500 and left 1499; the tick refused while paused took nothing.
    EXPECT_EQ(c.counter(), 25 * 60 - 1);
    EXPECT_EQ(c.toggle(), ToggleResult::Resumed);
    EXPECT_EQ(c.tick()->label, "24:59");

    // A start while running or paused restarts from the new preset.
    c.start(5);
    EXPECT_EQ(c.state(), CountdownState::Running);
    EXPECT_EQ(c.tick()->label, "05:00");
    c.toggle();
    c.start(1);
    EXPECT_EQ(c.state(), CountdownState::Running);
    EXPECT_EQ(c.counter(), 60);
}

// What the command line and the panel report as the time must be what the window's label shows.
TEST(Countdown, ShownTimeIsWhatTheLabelShows) {
    Countdown c;
    EXPECT_EQ(c.shown_time(), "00:00");
    c.start(2);
    EXPECT_EQ(c.shown_time(), "00:00");  // untouched until the first tick
    c.tick();
    c.tick();
    // The first tick showed 02:00, the second 01:59. The shown time is the last label, not the
    // counter, which is already one lower.
    EXPECT_EQ(c.shown_time(), "01:59");
    c.toggle();
    EXPECT_EQ(c.shown_time(), "01:59");
    c.start(1);  // a new preset leaves the abandoned countdown's last value for a second
    EXPECT_EQ(c.shown_time(), "01:59");
    c.tick();
    EXPECT_EQ(c.shown_time(), "01:00");
    EXPECT_STREQ(state_word(c.state()), "running");
    EXPECT_STREQ(state_word(CountdownState::Finished), "finished");
}

// Paused before its first tick, a countdown shows its own time, not the last one's.
TEST(Countdown, APauseBeforeTheFirstTickShowsItsOwnTime) {
    Countdown c;
    c.start(1);
    while (c.tick()->label != "00:12") {
    }
    c.start(25);
    c.toggle();
    EXPECT_EQ(c.shown_time(), "25:00");
    EXPECT_EQ(c.seconds_left(), 1500);
    c.toggle();
    EXPECT_EQ(c.tick()->label, "25:00") << "the first tick shows it too";
    EXPECT_EQ(c.tick()->label, "24:59");
}

TEST(Countdown, PauseAfterLabelResumesFromTheNextSecond) {
    Countdown c;
    c.start(13);
    std::string last;
    while (last != "12:34") last = c.tick()->label;
    // Paused and resumed with no tick between: 12:34 is not shown again and 12:33 is not skipped.
    c.toggle();
    c.toggle();
    EXPECT_EQ(c.tick()->label, "12:33");
}

TEST(Countdown, AFinishedCountdownIgnoresTheToggle) {
    Countdown c;
    c.start(0);
    auto t = c.tick();
    ASSERT_TRUE(t && t->completed);
    EXPECT_EQ(t->label, "00:00");
    EXPECT_EQ(c.state(), CountdownState::Finished);
    EXPECT_FALSE(c.tick());
    // Resuming at 0 would complete, log and announce a run that never happened.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.toggle(), ToggleResult::Ignored);
        EXPECT_EQ(c.state(), CountdownState::Finished);
        EXPECT_FALSE(c.tick());
    }
    // A new start still works.
    EXPECT_TRUE(c.start(1));
    EXPECT_EQ(c.state(), CountdownState::Running);
}

TEST(Countdown, RefusesMinutesItCannotCount) {
    Countdown c;
    EXPECT_FALSE(c.start(-1));
    // This many minutes times 60 does not fit in a long. A refused start leaves the state as it
    // was.
    EXPECT_FALSE(c.start(std::numeric_limits<long>::max()));
    EXPECT_EQ(c.state(), CountdownState::Idle);
}

// A sound is played only when end_type reads as 1, so 01 and the full-width digit count while 7
// and x do not. A sound setting of 9 or ../x falls back to 1, and because the result is a number,
// the typed text never gets into the path.
TEST(EndNotice, FromSettings) {
    struct Case {
        const char* end_type;
        const char* sound;
        bool play;
        int number;
    } cases[] = {
        {"1", "1", true, 1},  {"1", "3", true, 3},    {"01", "2", true, 2},
        {"2", "1", false, 1}, {"7", "1", false, 1},   {"x", "1", false, 1},
        {"1", "9", true, 1},  {"1", "../x", true, 1}, {"\uFF11", "\uFF12", true, 2},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.parse(std::string("[timer]\nend_type = ") + c.end_type + "\nsound = " + c.sound + "\n");
        const EndNotice n = end_notice_for(ini);
        EXPECT_EQ(n.action == EndAction::PlaySound, c.play) << c.end_type;
        if (c.play) {
            EXPECT_EQ(n.sound, c.number) << c.sound;
        }
    }
    EXPECT_EQ(sound_path(3), "sound/sound3.wav");
    EXPECT_EQ(sound_path(0), "sound/sound1.wav");
}

}  // namespace
