// The session's sounds on a clock moved by hand: the user's file for each end and the built-in
// sound in the place of one that cannot play (told once), the volume, the warning its seconds
// before an end, the tick of every second of work fading in and out, and quiet while busy.
#include <gtest/gtest.h>

#include <numeric>

#include "session_stand_ins.h"

namespace {

using namespace std::chrono_literals;
using Values = std::map<std::string, std::string>;

// Every period a minute long, ending 61 s after its start.
Values minutes_of_one(Values more = {}) {
    more.insert({{"button/btn1_time", "1"}, {"button/btn2_time", "1"}, {"button/btn3_time", "1"}});
    return more;
}

std::vector<long> seconds(long from, long to) {
    std::vector<long> all(static_cast<std::size_t>(to - from + 1));
    std::iota(all.begin(), all.end(), from);
    return all;
}

TEST(SessionSounds, EachEndPlaysTheFileChosenForItOrTheBuiltInSound) {
    const struct {
        const char* name;
        Values values;
        Preset ended;
        const char* played;
    } cases[] = {
        {"work, no file", {{"timer/sound", "2"}}, Preset::Work, "sound 2"},
        {"work",
         {{"sound/work_end_file", "/w.ogg"}, {"sound/break_end_file", "/b.mp3"}},
         Preset::Work,
         "sound /w.ogg"},
        {"short break",
         {{"sound/work_end_file", "/w.ogg"}, {"sound/break_end_file", "/b.mp3"}},
         Preset::ShortBreak,
         "sound /b.mp3"},
        {"long break", {{"sound/break_end_file", "/b.mp3"}}, Preset::LongBreak, "sound /b.mp3"},
        {"a break without a file of its own",
         {{"sound/work_end_file", "/w.ogg"}, {"timer/sound", "3"}},
         Preset::ShortBreak,
         "sound 3"},
        {"at a volume", {{"sound/volume", "40"}}, Preset::Work, "sound 1 at 40"},
        {"a volume out of range", {{"sound/volume", "400"}}, Preset::Work, "sound 1"},
    };
    for (const auto& c : cases) {
        SessionRig rig(minutes_of_one(c.values));
        rig.session.start(c.ended, StartedBy::Button);
        rig.clock.advance(61s);
        EXPECT_EQ(rig.journal_of("sound"), std::vector<std::string>{c.played}) << c.name;
        ASSERT_EQ(rig.told.ended.size(), 1u) << c.name;
        EXPECT_TRUE(rig.told.ended[0].sound_plays) << c.name;
    }
}

// A file that cannot play gives the built-in sound, as an end sound that plays (no message); the
// user is told once of each file, and never when nothing can play at all.
TEST(SessionSounds, AFileThatCannotPlayGivesTheBuiltInSoundToldOnce) {
    SessionRig rig(minutes_of_one(
        {{"sound/work_end_file", "/broken.flac"}, {"sound/break_end_file", "/other.wav"}}));
    rig.sound.unplayable = {"/broken.flac", "/other.wav"};
    for (const Preset preset : {Preset::Work, Preset::Work, Preset::ShortBreak}) {
        rig.session.start(preset, StartedBy::Button);
        rig.clock.advance(61s);
    }
    EXPECT_EQ(rig.journal_of("sound"),
              (std::vector<std::string>{"sound 1 for /broken.flac", "sound 1 for /broken.flac",
                                        "sound 1 for /other.wav"}));
    EXPECT_EQ(rig.told.replaced, (std::vector<std::string>{"/broken.flac", "/other.wav"}));
    EXPECT_TRUE(rig.told.messages.empty());
    EXPECT_TRUE(rig.told.ended.back().sound_plays);
    // Told after the sound started, before the end is.
    const auto told =
        std::find(rig.journal.begin(), rig.journal.end(), "told: sound replaced /broken.flac");
    ASSERT_NE(told, rig.journal.end());
    EXPECT_EQ(*(told - 1), "sound 1 for /broken.flac");
    EXPECT_EQ(*(told + 1), "ended work");

    SessionRig silent(minutes_of_one({{"sound/work_end_file", "/broken.flac"}}));
    silent.sound.unplayable = {"/broken.flac"};
    silent.sound.device = false;
    silent.session.start(Preset::Work, StartedBy::Button);
    silent.clock.advance(61s);
    EXPECT_TRUE(silent.told.replaced.empty());
    EXPECT_EQ(silent.told.messages.size(), 1u) << "the message in place of the sound";
}

// An end held while busy plays the file of the period that ended, though a break started by
// itself meanwhile.
TEST(SessionSounds, AHeldEndPlaysTheFileOfThePeriodThatEnded) {
    SessionRig rig(minutes_of_one({{"sound/work_end_file", "/w.ogg"},
                                   {"sound/break_end_file", "/b.ogg"},
                                   {"cycle/auto_start_breaks", "True"},
                                   {"presence/quiet_when_busy", "True"}}));
    rig.busy.answer(true);
    rig.busy.set(true);
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(65s);
    ASSERT_EQ(rig.session.running_preset(), Preset::ShortBreak);
    EXPECT_TRUE(rig.journal_of("sound").empty());
    rig.busy.set(false);
    EXPECT_EQ(rig.journal_of("sound"), std::vector<std::string>{"sound /w.ogg"});
}

// At volume 0 the user chose silence: no sound and no message in its place.
TEST(SessionSounds, VolumeZeroEndsInSilence) {
    SessionRig rig(minutes_of_one({{"sound/volume", "0"}, {"sound/warning_seconds", "10"}}));
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(61s);
    EXPECT_TRUE(rig.journal_of("sound").empty());
    EXPECT_TRUE(rig.told.messages.empty());
    EXPECT_TRUE(rig.told.ended[0].sound_plays);
}

// The warning sounds once, the tick that shows its seconds, at the sounds' volume, in every
// period longer than it; a pause holds it back, and time added after it brings it again.
TEST(SessionSounds, TheWarningComesItsSecondsBeforeTheEnd) {
    SessionRig rig(minutes_of_one({{"sound/warning_seconds", "10"}, {"sound/volume", "70"}}));
    rig.session.start(Preset::ShortBreak, StartedBy::Button);
    rig.clock.advance(50s);
    EXPECT_TRUE(rig.sound.heard.empty());
    rig.clock.advance(1s);
    EXPECT_EQ(rig.sound.instants_of("warning"), std::vector<long>{51});
    EXPECT_EQ(rig.told.times.back(), "00:10");
    EXPECT_EQ(rig.sound.heard.back().volume, 70);
    rig.clock.advance(10s);
    EXPECT_EQ(rig.sound.instants_of("warning"), std::vector<long>{51});
    EXPECT_EQ(rig.sound.instants_of("end"), std::vector<long>{61}) << "10 s after the warning";

    // Work paused where the warning would come goes on to it after the pause.
    rig.sound.heard.clear();
    rig.session.start(Preset::Work, StartedBy::Button);  // at 61 s
    rig.clock.advance(50s);
    rig.session.toggle();
    rig.clock.advance(100s);
    EXPECT_TRUE(rig.sound.instants_of("warning").empty());
    rig.session.toggle();
    rig.clock.advance(1s);
    EXPECT_EQ(rig.sound.instants_of("warning"), std::vector<long>{212});
    // Two more minutes after the warning: it comes again before the new end.
    ASSERT_TRUE(rig.session.extend(2));
    rig.clock.advance(130s);
    EXPECT_EQ(rig.sound.instants_of("warning"), (std::vector<long>{212, 332}));
    EXPECT_EQ(rig.sound.instants_of("end"), std::vector<long>{342});
}

TEST(SessionSounds, NoWarningUnlessAPeriodIsLongerThanIt) {
    for (const char* warning : {"0", "60", "600"}) {
        SessionRig rig(minutes_of_one({{"sound/warning_seconds", warning}}));
        rig.session.start(Preset::Work, StartedBy::Button);
        rig.clock.advance(61s);
        EXPECT_TRUE(rig.sound.instants_of("warning").empty()) << warning;
        EXPECT_EQ(rig.sound.instants_of("end"), std::vector<long>{61}) << warning;
    }
}

// Every second of work ticks but the one that ends it, coming up over its first 20 s and dying
// away over its last; breaks are quiet, and so is work with the tick off or at volume 0.
TEST(SessionSounds, WorkTicksEverySecondFadingInAndOut) {
    SessionRig rig(minutes_of_one({{"sound/tick", "True"}, {"sound/tick_volume", "40"}}));
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(61s);
    EXPECT_EQ(rig.sound.instants_of("tick"), seconds(1, 60));
    std::vector<int> volumes;
    for (const auto& heard : rig.sound.heard) {
        if (heard.what == "tick") volumes.push_back(heard.volume);
    }
    ASSERT_EQ(volumes.size(), 60u);
    EXPECT_EQ(volumes.front(), 2) << "a twentieth of 40";
    EXPECT_EQ(volumes[9], 20) << "half way up";
    for (std::size_t i = 1; i < 20; ++i) EXPECT_GT(volumes[i], volumes[i - 1]) << i;
    for (std::size_t i = 19; i <= 40; ++i) EXPECT_EQ(volumes[i], 40) << i;
    for (std::size_t i = 41; i < 60; ++i) EXPECT_LT(volumes[i], volumes[i - 1]) << i;
    EXPECT_EQ(volumes.back(), 2);
    EXPECT_EQ(rig.sound.instants_of("end"), std::vector<long>{61});

    rig.sound.heard.clear();
    rig.session.start(Preset::ShortBreak, StartedBy::Button);
    rig.clock.advance(61s);
    EXPECT_TRUE(rig.sound.instants_of("tick").empty());

    for (const Values& quiet :
         {Values{}, Values{{"sound/tick", "True"}, {"sound/tick_volume", "0"}}}) {
        SessionRig off(minutes_of_one(quiet));
        off.session.start(Preset::Work, StartedBy::Button);
        off.clock.advance(61s);
        EXPECT_TRUE(off.sound.instants_of("tick").empty());
    }
}

// A pause silences it; it fades in again as counting goes on; the warning takes its second.
TEST(SessionSounds, TheTickFadesInAfterAPauseAndGivesWayToTheWarning) {
    SessionRig rig(minutes_of_one(
        {{"sound/tick", "True"}, {"sound/tick_volume", "20"}, {"sound/warning_seconds", "5"}}));
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(30s);
    rig.session.toggle();
    rig.clock.advance(20s);
    EXPECT_EQ(rig.sound.instants_of("tick"), seconds(1, 30));
    rig.session.toggle();
    rig.clock.advance(3s);
    EXPECT_EQ(rig.sound.heard.back().volume, 3) << "three twentieths of 20, fading in again";
    rig.clock.advance(28s);
    std::vector<long> expected = seconds(1, 30);
    for (long at : seconds(51, 80)) {
        if (at != 76) expected.push_back(at);
    }
    EXPECT_EQ(rig.sound.instants_of("tick"), expected);
    EXPECT_EQ(rig.sound.instants_of("warning"), std::vector<long>{76});
    EXPECT_EQ(rig.sound.instants_of("end"), std::vector<long>{81});
}

// While busy and quiet is wanted, neither the warning nor the tick sounds, and neither comes
// later; once free, the ticks go on.
TEST(SessionSounds, NothingSoundsWhileBusyAndQuietIsWanted) {
    SessionRig rig(minutes_of_one({{"sound/tick", "True"},
                                   {"sound/warning_seconds", "40"},
                                   {"presence/quiet_when_busy", "True"}}));
    rig.busy.answer(true);
    rig.busy.set(true);
    rig.session.start(Preset::Work, StartedBy::Button);
    rig.clock.advance(30s);
    EXPECT_TRUE(rig.sound.heard.empty());
    rig.busy.set(false);
    EXPECT_TRUE(rig.sound.heard.empty()) << "nothing kept for later";
    rig.clock.advance(2s);
    EXPECT_EQ(rig.sound.instants_of("tick"), (std::vector<long>{31, 32}));
    EXPECT_TRUE(rig.sound.instants_of("warning").empty());

    SessionRig unwanted(minutes_of_one({{"sound/tick", "True"}}));
    unwanted.busy.answer(true);
    unwanted.busy.set(true);
    unwanted.session.start(Preset::Work, StartedBy::Button);
    unwanted.clock.advance(3s);
    EXPECT_EQ(unwanted.sound.instants_of("tick"), seconds(1, 3));
}

}  // namespace
