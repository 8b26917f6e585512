/*
 * Checks the two steps that bring the settings into a usable state: repair_settings, which fills
 * in and corrects an IniFile in memory and returns whether it changed anything, and
 * prepare_config, which loads the file, sets it aside if it is not UTF-8 and writes the result
 * when needed. The repair tests work on parsed text alone. The PrepareConfig tests work on a real
 * config.ini in a TestDir, which has to exist before the file is touched, and look at what is left
 * on the disk afterwards.
 */
#include "config_repair.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "in_child.h"
#include "parsed_ini.h"
#include "test_dir.h"

namespace {

// Holds every key the repair asks for, so a key added to the repair must be added here too. The
// text has to be spelled exactly as serialize writes it, because it is compared byte for byte. Odd
// but valid spellings such as 05, YES and on show that accepted values are not normalised, and
// extra and [mine] stand for entries the program does not know.
const char* const kComplete =
    "[button]\nbtn1_time = 05\nbtn2_time = 5\nbtn3_time = 15\n\n"
    "[timer]\nend_type = 2\nsound = 3\nshort_alt = YES\nshort_ctrl = False\nshort_shift = False\n"
    "short_windows = False\nend_message = done\nextra = kept\n\n"
    "[timer_log]\nmax = 3\ncurrent = 2\nlog1 = a\n\n"
    "[cycle]\nlong_break_every = 0\nauto_start_breaks = on\nauto_start_work = False\n"
    "pause_on_lock = False\nnotify = no\nextend_minutes = 10\n\n"
    "[presence]\nidle_pause_minutes = 5\nstart_work_on_activity = no\nquiet_when_busy = True\n\n"
    "[ui]\nlanguage = en\ntold_no_shortcuts = False\n\n"
    "[task]\ncurrent = 資料作成\n\n"
    "[media]\npause_at_breaks = yes\nresume_at_input = False\n\n"
    "[mine]\nx = y\n\n";

TEST(Repair, CompleteFileIsUntouched) {
    IniFile ini = parsed(kComplete);
    EXPECT_FALSE(repair_settings(ini));
    EXPECT_EQ(ini.serialize(), kComplete);
}

// What the defaults are is seen where the user meets them (the window tests' first start); here,
// that they make a file that needs no further repair.
TEST(Repair, EmptyObjectBecomesACompleteFile) {
    IniFile ini;
    EXPECT_TRUE(repair_settings(ini));
    IniFile again = parsed(ini.serialize());
    // The result is parsed again before the second repair, so this also shows that the defaults
    // survive being written and read.
    EXPECT_FALSE(repair_settings(again));
    EXPECT_EQ(again.serialize(), ini.serialize());
}

// A value that cannot be read becomes the default, while a readable number out of range mostly
// stays as written. Zero depends on the key: long_break_every keeps it, but max, current and
// extend_minutes get their defaults 200, 1 and 5. A minus sign makes a number unreadable, and
// full-width digits count as digits and are not rewritten.
TEST(Repair, ValueCases) {
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        const char* after;
    } cases[] = {
        {"button", "btn1_time", "abc", "25"},
        {"button", "btn1_time", "", "25"},
        {"button", "btn1_time", "-5", "25"},
        {"button", "btn1_time", "120", "120"},  // a number out of range stays
        {"button", "btn1_time", "\uFF12\uFF15", "\uFF12\uFF15"},
        {"timer", "end_type", "x", "1"},
        {"timer", "end_type", "7", "7"},
        {"timer", "sound", "../../etc/passwd", "1"},
        {"timer", "short_alt", "maybe", "True"},
        {"timer", "short_shift", "on", "on"},
        {"timer_log", "max", "0", "200"},
        {"timer_log", "max", "123456789012345678901234567890", "200"},
        {"timer_log", "max", "500", "500"},
        {"timer_log", "current", "0", "1"},
        {"timer_log", "current", "9", "9"},  // above max: the ring handles it
        {"timer", "end_message", "", ""},
        {"cycle", "long_break_every", "", "4"},
        {"cycle", "long_break_every", "-2", "4"},
        {"cycle", "long_break_every", "0", "0"},
        {"cycle", "long_break_every", "150", "150"},  // out of range stays, for the window
        {"cycle", "auto_start_breaks", "sometimes", "False"},
        {"cycle", "auto_start_work", "", "False"},
        {"cycle", "pause_on_lock", "yes", "yes"},
        {"cycle", "notify", "?", "True"},
        {"cycle", "extend_minutes", "", "5"},
        {"cycle", "extend_minutes", "0", "5"},        // an extension of nothing: no value at all
        {"cycle", "extend_minutes", "９０", "９０"},  // out of range stays, for the window
        {"presence", "idle_pause_minutes", "", "0"},
        {"presence", "idle_pause_minutes", "-1", "0"},
        {"presence", "idle_pause_minutes", "９０", "９０"},  // out of range stays, for the window
        {"presence", "start_work_on_activity", "later", "False"},
        {"presence", "quiet_when_busy", "ON", "ON"},
        {"media", "pause_at_breaks", "always", "False"},
        {"media", "resume_at_input", "", "False"},
        {"media", "resume_at_input", "on", "on"},
        {"ui", "language", "ja", "ja"},
        {"ui", "language", "auto", "auto"},
        {"ui", "language", "", "auto"},
        {"ui", "language", "EN", "auto"},  // the words are exact, as the window writes them
        {"ui", "language", "fr", "auto"},
        {"ui", "language", "en ja", "auto"},
    };
    for (const auto& c : cases) {
        // Each row starts from a fresh complete file, so the one value set below is the only thing
        // there is to repair.
        IniFile ini = parsed(kComplete);
        ini.set(c.section, c.key, c.stored);
        // The return value is not checked because the table mixes values that stay with values
        // that are replaced.
        repair_settings(ini);
        EXPECT_EQ(ini.get(c.section, c.key), c.after) << c.key << " = " << c.stored;
        // A log entry and a section of the user's own must come through whichever value was
        // corrected.
        EXPECT_EQ(ini.get("timer_log", "log1"), "a");
        EXPECT_EQ(ini.get("mine", "x"), "y");
    }
}

TEST(Repair, MissingKeysAndSectionsAreAddedAtTheEnd) {
    IniFile ini = parsed("[timer]\nsound = 2\n[mine]\nx = y\n");
    EXPECT_TRUE(repair_settings(ini));
    EXPECT_EQ(ini.get("timer", "sound"), "2");
    // The two sections already there and seven added ones: button, timer_log, cycle, presence, ui,
    // task and media.
    ASSERT_EQ(ini.sections().size(), 9u);
    EXPECT_EQ(ini.sections()[0].name, "timer");
    EXPECT_EQ(ini.sections()[1].name, "mine");
    EXPECT_EQ(ini.sections()[2].name, "button");
    EXPECT_EQ(ini.sections()[4].name, "cycle");
    EXPECT_EQ(ini.sections()[5].name, "presence");
    EXPECT_EQ(ini.sections()[6].name, "ui");
    EXPECT_EQ(ini.sections()[7].name, "task");
    EXPECT_EQ(ini.sections()[8].name, "media");
    // The keys missing from [timer] go after the one it had, so sound is still the first.
    EXPECT_EQ(ini.sections()[0].entries[0].first, "sound");
}

TEST(PrepareConfig, MissingFileIsCreated) {
    TestDir dir;
    const ConfigStartup s = prepare_config("config.ini", "stamp");
    EXPECT_TRUE(s.created);
    EXPECT_FALSE(s.write_failed);
    // Loaded again from the disk, since s.ini would hold the defaults even if nothing had been
    // written.
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("button", "btn1_time"), "25");
}

TEST(PrepareConfig, CompleteFileIsNotRewritten) {
    TestDir dir;
    write_file("config.ini", std::string("# hand comment\n") + kComplete);
    const ConfigStartup s = prepare_config("config.ini", "stamp");
    EXPECT_FALSE(s.created);
    // A parsed kComplete serializes to the same bytes, so by itself it could not tell a rewrite
    // from a file left alone; the comment line in front must come through as well.
    EXPECT_EQ(read_file("config.ini"), std::string("# hand comment\n") + kComplete);
}

// The original bytes go to a file named after the stamp, and a readable config.ini with the
// entries that could be saved takes its place.
TEST(PrepareConfig, NotUtf8IsSetAsideAndWhatCouldBeReadIsKept) {
    TestDir dir;
    const std::string broken = std::string(kComplete) + "[bad]\nk = \xFF\xFE\n";
    write_file("config.ini", broken);
    const ConfigStartup s = prepare_config("config.ini", "20261215-093000");
    EXPECT_EQ(s.set_aside_path, "config.ini.broken-20261215-093000");
    EXPECT_EQ(read_file(s.set_aside_path), broken);
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    // The new file must load without complaint, otherwise the next start would set it aside again.
    EXPECT_EQ(disk.load_status(), LoadStatus::Loaded);
    EXPECT_EQ(disk.get("timer_log", "log1"), "a");
    EXPECT_EQ(disk.get("button", "btn1_time"), "05");
}

TEST(PrepareConfig, SecondSetAsideInTheSameSecondDoesNotOverwriteTheFirst) {
    TestDir dir;
    write_file("config.ini", "\xFF one");
    // This leaves a repaired config.ini behind, so the next line has to break it again. The stamp
    // is the same in both calls, so the second name gets "-2" added.
    prepare_config("config.ini", "s");
    write_file("config.ini", "\xFF two");
    const ConfigStartup s = prepare_config("config.ini", "s");
    EXPECT_EQ(s.set_aside_path, "config.ini.broken-s-2");
    EXPECT_EQ(read_file("config.ini.broken-s"), "\xFF one");
    EXPECT_EQ(read_file("config.ini.broken-s-2"), "\xFF two");
}

// The user may write the file but not the folder: it cannot be moved aside, and writing the
// repaired settings over it would lose the only copy of what it held.
TEST(PrepareConfig, AFileThatCannotBeSetAsideIsNeverWrittenOver) {
    TestDir dir;
    // It lacks a key too, so that it would be written if anything let it.
    std::string broken = std::string(kComplete) + "[bad]\nk = \xFF\n";
    const std::size_t notify = broken.find("notify");
    // Without this check a missing key would make erase throw on a position past the end.
    ASSERT_NE(notify, std::string::npos);
    // Removes the whole line including its line break: the count runs from the start of the key to
    // one past the next newline.
    broken.erase(notify, broken.find('\n', notify) + 1 - notify);
    write_file("config.ini", broken);
    // Giving the file to another user takes root, so the test has to run as root. The child then
    // owns the file and may write it, but the folder stays with root, and moving a file needs
    // write permission on the folder.
    ASSERT_EQ(::chown("config.ini", kUnprivilegedUid, kUnprivilegedUid), 0);
    ::chmod("config.ini", 0644);
    ::chmod(dir.path().c_str(), 0755);
    // Root is not held back by permission bits, so the attempt is made in a child that has dropped
    // its privileges.
    EXPECT_TRUE(passes_in_child(
        [] {
            const ConfigStartup s = prepare_config("config.ini", "stamp");
            EXPECT_TRUE(s.set_aside_failed);
            EXPECT_TRUE(s.set_aside_path.empty());
            // Holding back from writing is reported by set_aside_failed alone and does not count
            // as a failed write.
            EXPECT_FALSE(s.write_failed);
        },
        Privileges::Drop));
    EXPECT_EQ(read_file("config.ini"), broken);
    // No copy, not even a partial one, may be left under a set-aside name.
    EXPECT_EQ(files_named_like(dir.path(), ".broken-"), 0);
}

// The three bytes of the mark come right before "[button]"; if they were kept as text, the first
// section would not be recognised and btn1_time would not read as 05.
TEST(PrepareConfig, ByteOrderMarkIsAcceptedAndDropped) {
    TestDir dir;
    write_file("config.ini", std::string("\xEF\xBB\xBF") + kComplete);
    const ConfigStartup s = prepare_config("config.ini", "s");
    EXPECT_TRUE(s.set_aside_path.empty());
    EXPECT_EQ(s.ini.get("button", "btn1_time"), "05");
}

}  // namespace
