/*
 * Checks the settings file from text to memory and back: how lines are parsed, how values are
 * changed, and what is written to disk. Most tests parse a text, change it with set or append_log,
 * and compare the serialized result or a second copy loaded from the file. The rule behind them is
 * that a stored value reads back unchanged, and that a refused or failed change leaves the old
 * contents alone. The log ring builds on the same keys, with max and current steering which slot
 * is written and listed. Tests that touch the disk need their TestDir first, as they use paths
 * relative to it.
 */
#include "ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>

#include "in_child.h"
#include "parsed_ini.h"
#include "test_dir.h"

namespace {

// Presence is stated apart from the value because get gives an empty text both for a missing key
// and for a key with an empty value.
struct ReadCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    bool present;
    const char* value;
};

// GoogleTest finds this by argument type and prints the name; without it a failure would show the
// struct as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class Reading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Reading, GivesTheValue) {
    const ReadCase& c = GetParam();
    const IniFile ini = parsed(c.file);
    EXPECT_EQ(ini.has(c.section, c.key), c.present);
    EXPECT_EQ(ini.get(c.section, c.key), c.value);
}

// A line indented deeper than its key continues the value, so "k = a", "  b", "    c" reads as
// three lines, while equal indent starts a new key. Percent signs are decoded only in the end
// message: "%%" gives "%", and "s%(SOUND)s!" with sound = 2 gives "s2!". In the
// read_as_written_back case the references expand to "a " and a second line "#c"; written out,
// that line would be a comment and the space would be trimmed, so the value already reads as "a".
// The names become test names and must be unique, of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reading,
    ::testing::Values(
        ReadCase{"equals", "[s]\nk = v\n", "s", "k", true, "v"},
        ReadCase{"colon", "[s]\nk: v\n", "s", "k", true, "v"},
        ReadCase{"first_delimiter_wins", "[s]\nk: a=b\n", "s", "k", true, "a=b"},
        ReadCase{"equals_before_colon", "[s]\nk = a:b\n", "s", "k", true, "a:b"},
        ReadCase{"key_case_ignored", "[s]\nKey = v\n", "s", "KEY", true, "v"},
        ReadCase{"section_case_kept", "[S]\nk = v\n", "s", "k", false, ""},
        ReadCase{"missing_section", "[s]\nk = v\n", "t", "k", false, ""},
        ReadCase{"crlf", "[s]\r\nk = v\r\nj = w\r\n", "s", "j", true, "w"},
        ReadCase{"lone_cr", "[s]\rk = v\rj = w", "s", "k", true, "v"},
        ReadCase{"ideographic_space_trimmed", "[s]\n\u3000k\u3000=\u3000v\u3000\n", "s", "k", true,
                 "v"},
        ReadCase{"no_break_space_trimmed", "[s]\nk =\u00a0v\u00a0\n", "s", "k", true, "v"},
        ReadCase{"comment_hash", "[s]\n# k = x\nk = v\n", "s", "k", true, "v"},
        ReadCase{"comment_semicolon_indented", "[s]\n  ; k = x\n", "s", "k", false, ""},
        ReadCase{"hash_inside_value", "[s]\nk = a # b\n", "s", "k", true, "a # b"},
        ReadCase{"continuation", "[s]\nk = a\n  b\n    c\n", "s", "k", true, "a\nb\nc"},
        ReadCase{"continuation_crlf", "[s]\r\nk = a\r\n  b\r\n", "s", "k", true, "a\nb"},
        ReadCase{"blank_inside_value", "[s]\nk = a\n\n  b\n", "s", "k", true, "a\n\nb"},
        ReadCase{"trailing_blanks_dropped", "[s]\nk = a\n  b\n\n\nj = c\n", "s", "k", true, "a\nb"},
        ReadCase{"comment_between_value_lines", "[s]\nk = a\n# x\n  b\n", "s", "k", true, "a\nb"},
        ReadCase{"same_indent_is_new_key", "[s]\n k = a\n j = b\n", "s", "k", true, "a"},
        ReadCase{"empty_first_line", "[s]\nk =\n  a\n", "s", "k", true, "\na"},
        ReadCase{"after_section_no_continuation", "[s]\n  k = v\n", "s", "k", true, "v"},
        ReadCase{"text_after_bracket", "[s] trailing\nk = v\n", "s", "k", true, "v"},
        ReadCase{"section_name_exact", "[ a b ]\nk = v\n", " a b ", "k", true, "v"},
        ReadCase{"duplicate_key_last_wins", "[s]\nk = 1\nk = 2\n", "s", "k", true, "2"},
        ReadCase{"duplicate_section_merges", "[s]\nk = 1\n[t]\n[s]\nj = 2\n", "s", "k", true, "1"},
        ReadCase{"key_before_section_ignored", "k = v\n[s]\n", "s", "k", false, ""},
        ReadCase{"empty_value", "[s]\nk =\n", "s", "k", true, ""},
        ReadCase{"byte_order_mark", "\xEF\xBB\xBF[s]\nk = v\n", "s", "k", true, "v"},
        ReadCase{"percent_literal_elsewhere", "[s]\nk = 100%%\n", "s", "k", true, "100%%"},
        ReadCase{"percent_doubled", "[timer]\nend_message = 100%%\n", "timer", "end_message", true,
                 "100%"},
        ReadCase{"percent_reference", "[timer]\nsound = 2\nend_message = s%(SOUND)s!\n", "timer",
                 "end_message", true, "s2!"},
        ReadCase{"percent_lone", "[timer]\nend_message = 50% off\n", "timer", "end_message", true,
                 "50% off"},
        ReadCase{"percent_reference_read_as_written_back",
                 "[timer]\nk = #c\nempty =\nend_message = a %(empty)s\n  %(k)s\n", "timer",
                 "end_message", true, "a"},
        ReadCase{"percent_unknown_reference", "[timer]\nend_message = %(nope)s\n", "timer",
                 "end_message", true, "%(nope)s"}),
    [](const auto& info) { return info.param.name; });

// The second [b] adds to the first instead of opening a third section, so m comes after z and a,
// and [b] keeps its place before [a].
TEST(IniFile, KeepsOrderOfSectionsAndKeys) {
    const IniFile ini = parsed("[b]\nz = 1\na = 2\n[a]\nk = 3\n[b]\nm = 4\n");
    ASSERT_EQ(ini.sections().size(), 2u);
    EXPECT_EQ(ini.sections()[0].name, "b");
    EXPECT_EQ(ini.sections()[1].name, "a");
    const auto& keys = ini.sections()[0].entries;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].first, "z");
    EXPECT_EQ(keys[1].first, "a");
    EXPECT_EQ(keys[2].first, "m");
}

// "A" finds the existing key a, whose line keeps its position and its lower-case name. A key not
// yet there goes to the end of its section, but a missing section makes set return false.
TEST(IniFile, SetReplacesInPlaceAppendsNewKeysAndNeverCreatesSections) {
    IniFile ini = parsed("[s]\na = 1\nb = 2\n");
    EXPECT_TRUE(ini.set("s", "A", "x"));
    EXPECT_TRUE(ini.set("s", "c", "3"));
    EXPECT_FALSE(ini.set("t", "a", "1"));
    EXPECT_FALSE(ini.has_section("t"));
    EXPECT_EQ(ini.serialize(), "[s]\na = x\nb = 2\nc = 3\n\n");
}

// Writing does not preserve the layout it read: comments go, keys become lower case, every
// delimiter becomes " = ", further lines are indented by a tab, and a blank line ends each
// section. Values stay text, so 05 keeps its zero, and the percent sign of the end message is
// doubled on the way out.
TEST(IniFile, WritesTheFixedFormat) {
    IniFile ini = parsed(
        "; comment\n[button]\nbtn1_time=05\n[timer]\nend_message:\n"
        "multi = one\n   two\n[other]\nUnknown : kept\n");
    ini.set("timer", "end_message", "50%");
    EXPECT_EQ(ini.serialize(),
              "[button]\nbtn1_time = 05\n\n"
              "[timer]\nend_message = 50%%\nmulti = one\n\ttwo\n\n"
              "[other]\nunknown = kept\n\n");
}

// The space after the equals sign stays even with nothing behind it, so an emptied value has the
// same line form as any other.
TEST(IniFile, EmptyValueLineEndsInTheSpace) {
    IniFile ini = parsed("[timer]\nend_message = x\n");
    ini.set("timer", "end_message", "");
    EXPECT_EQ(ini.serialize(), "[timer]\nend_message = \n\n");
}

TEST(IniFile, LoadOfMissingFileIsEmptyAndFalse) {
    TestDir dir;
    // Starts with contents on purpose: a failed load must clear them, not leave the old settings
    // looking like those of the missing file.
    IniFile ini = parsed("[s]\nk = v\n");
    EXPECT_FALSE(ini.load("nothing-here.ini"));
    EXPECT_TRUE(ini.sections().empty());
    EXPECT_EQ(ini.load_status(), LoadStatus::Missing);
}

TEST(IniFile, InvalidUtf8IsReportedAndReplaced) {
    const IniFile ini = parsed("[s]\nk = a\xFF\xFE b\n");
    EXPECT_EQ(ini.load_status(), LoadStatus::NotUtf8);
    // Each bad byte becomes one replacement character, so FF FE gives two, and the text around
    // them is kept. The status is how a caller learns that the contents differ from the file.
    EXPECT_EQ(ini.get("s", "k"), "a\uFFFD\uFFFD b");
}

TEST(IniFile, WriteIntoReadOnlyDirectoryFailsAndLeavesTheOldFile) {
    TestDir dir;
    write_file("config.ini", "[s]\nk = old\n");
    ::chmod("config.ini", 0644);
    ::chmod(dir.path().c_str(), 0555);
    const IniFile ini = parsed("[s]\nk = new\n");
    // The write runs in a child without privileges, because root may create files in a directory
    // whatever its mode says and the write would then succeed.
    EXPECT_TRUE(passes_in_child([&] { EXPECT_FALSE(ini.write("config.ini")); }, Privileges::Drop));
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(read_file("config.ini"), "[s]\nk = old\n");
}

TEST(IniFile, WriteOnAFullDiskFailsAndLeavesTheOldFile) {
    TestDir dir;
    const std::string old = "[s]\nk = old\n";
    write_file("config.ini", old);
    ::chmod(dir.path().c_str(), 0777);  // only the size limit may stop the write
    // The value is long so that the write runs into the size limit partway, after some bytes may
    // already have been written.
    const IniFile ini = parsed("[s]\nk = " + std::string(100000, 'x') + "\n");
    EXPECT_TRUE(passes_on_a_full_disk([&] { EXPECT_FALSE(ini.write("config.ini")); }));
    EXPECT_EQ(read_file("config.ini"), old);
    // One file means that the unfinished copy was removed as well, not only that the old file
    // survived.
    EXPECT_EQ(files_in(dir.path()), 1);
}

TEST(IniFile, WriteIntoAMissingDirectoryFails) {
    TestDir dir;
    const IniFile ini = parsed("[s]\nk = v\n");
    // A write does not create the directories on its path; it reports failure.
    EXPECT_FALSE(ini.write("no/such/dir/config.ini"));
}

TEST(IniFile, WriteKeepsFilePermissionsAndLeavesNoTemporaryFile) {
    TestDir dir;
    write_file("config.ini", "[s]\n");
    ::chmod("config.ini", 0640);
    // The new contents must take over the mode of the file they replace. 0640 is used because it
    // differs from the usual 0644 of a new file, so a mode that was not carried over would show.
    ASSERT_TRUE(parsed("[s]\nk = v\n").write("config.ini"));
    struct stat st {};
    ASSERT_EQ(::stat("config.ini", &st), 0);
    // The mask leaves out the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(files_in(dir.path()), 1);
}

// --- values that must survive the file ---

struct AwkwardValue {
    const char* name;
    // A std::string, so that the case with a NUL inside keeps its full length.
    std::string value;
    bool plain_kept;    // under an ordinary key
    bool message_kept;  // as the end message, which goes through the percent codec
};

void PrintTo(const AwkwardValue& c, std::ostream* os) { *os << c.name; }

class AwkwardValues : public ::testing::TestWithParam<AwkwardValue> {};

// Either the value reads back exactly after a write and a load, or set refuses it and nothing
// changes; never a value that comes back different.
TEST_P(AwkwardValues, ReadBackAsSetOrAreRefused) {
    const AwkwardValue& c = GetParam();
    TestDir dir;
    // Every value is tried in two places, since the end message is escaped when stored and an
    // ordinary key is not.
    for (const auto& [section, key, kept] :
         {std::tuple{"s", "k", c.plain_kept}, std::tuple{"timer", "end_message", c.message_kept}}) {
        // The sound key is there for the value "%(sound)s": if set did not escape the percent
        // sign, it would come back as "2".
        IniFile ini = parsed("[timer]\nsound = 2\nend_message = before\n[s]\nk = before\n");
        const std::string unchanged = ini.serialize();
        // storable must give the same answer as set without changing anything, so that a value can
        // be checked before it is stored.
        EXPECT_EQ(ini.storable(section, key, c.value), kept) << key;
        const bool stored = ini.set(section, key, c.value);
        EXPECT_EQ(stored, kept) << key;
        if (!stored) {
            EXPECT_EQ(ini.serialize(), unchanged) << key;
            continue;
        }
        ASSERT_TRUE(ini.write("config.ini"));
        IniFile back;
        ASSERT_TRUE(back.load("config.ini"));
        EXPECT_EQ(back.get(section, key), c.value) << key;
        // Comparing the whole text also catches a value that spills over into its neighbours, for
        // instance by opening a section or a key of its own.
        EXPECT_EQ(back.serialize(), ini.serialize()) << key;
    }
}

// What decides is how the written line would be read. White space at either end of a line is
// trimmed, a carriage return ends a line, blank lines at the end are dropped and bad UTF-8 is
// replaced, so such values are refused. A second line starting with # or ; would vanish as a
// comment. "a\n[b]" and "a\nk = v" are kept, because the tab written before a second line makes it
// a continuation, and "#a" is kept because it follows "k = " on the same line.
INSTANTIATE_TEST_SUITE_P(
    Cases, AwkwardValues,
    ::testing::Values(AwkwardValue{"plain", "abc", true, true},
                      AwkwardValue{"empty", "", true, true}, AwkwardValue{"lf", "a\nb", true, true},
                      AwkwardValue{"blank_line_inside", "a\n\nb", true, true},
                      AwkwardValue{"leading_lf", "\na", true, true},
                      AwkwardValue{"trailing_lf", "a\n", false, false},
                      AwkwardValue{"cr", "a\rb", false, false},
                      AwkwardValue{"crlf", "a\r\nb", false, false},
                      AwkwardValue{"tab_inside", "a\tb", true, true},
                      AwkwardValue{"leading_tab", "\ta", false, false},
                      AwkwardValue{"trailing_vertical_tab", "a\v", false, false},
                      AwkwardValue{"other_control_characters", "a\x01\x1b\x1f\x7f b", true, true},
                      AwkwardValue{"nul_inside", std::string("a\0b", 3), true, true},
                      AwkwardValue{"leading_space", " a", false, false},
                      AwkwardValue{"trailing_space", "a ", false, false},
                      AwkwardValue{"only_spaces", "  ", false, false},
                      AwkwardValue{"ideographic_space_leading", "\u3000a", false, false},
                      AwkwardValue{"ideographic_space_trailing", "a\u3000", false, false},
                      AwkwardValue{"ideographic_space_inside", "a\u3000b", true, true},
                      AwkwardValue{"no_break_space_trailing", "a\u00a0", false, false},
                      AwkwardValue{"indented_second_line", "a\n  b", false, false},
                      AwkwardValue{"white_space_line_inside", "a\n \nb", false, false},
                      AwkwardValue{"line_separator_inside", "a\u2028b", true, true},
                      AwkwardValue{"next_line_inside", "a\u0085b", true, true},
                      AwkwardValue{"starts_with_hash", "#a", true, true},
                      AwkwardValue{"starts_with_semicolon", ";a", true, true},
                      AwkwardValue{"starts_with_bracket", "[timer]", true, true},
                      AwkwardValue{"second_line_hash", "a\n#b", false, false},
                      AwkwardValue{"second_line_semicolon", "a\n;b", false, false},
                      AwkwardValue{"second_line_section", "a\n[b]", true, true},
                      AwkwardValue{"second_line_key", "a\nk = v", true, true},
                      AwkwardValue{"equals", "a=b", true, true},
                      AwkwardValue{"starts_with_equals", "=a", true, true},
                      AwkwardValue{"colon", "a:b", true, true},
                      AwkwardValue{"starts_with_colon", ":a", true, true},
                      AwkwardValue{"percent", "100%", true, true},
                      AwkwardValue{"double_percent", "%%", true, true},
                      AwkwardValue{"percent_reference", "%(sound)s", true, true},
                      AwkwardValue{"percent_unknown_reference", "%(x)s", true, true},
                      AwkwardValue{"byte_order_mark_first", "\uFEFFa", true, true},
                      AwkwardValue{"not_utf8",
                                   "a\xFF"
                                   "b",
                                   false, false}),
    [](const auto& info) { return info.param.name; });

// Each of these would be read back as something else: "a=b = v" is key a with the value "b = v",
// "#a" is a comment, "[a]" opens a section, and outer spaces are trimmed off.
TEST(IniFile, SetRefusesKeysTheFileCannotHold) {
    IniFile ini = parsed("[s]\n");
    const std::string unchanged = ini.serialize();
    for (const char* key : {"a=b", "a:b", " a", "a ", "#a", "[a]", "a\nb", ""}) {
        EXPECT_FALSE(ini.set("s", key, "v")) << key;
        EXPECT_EQ(ini.serialize(), unchanged) << key;
    }
    EXPECT_TRUE(ini.set("s", "Key_1", "v"));
}

// --- the log ring ---

std::string ring_file(const std::string& max, const std::string& current,
                      const std::string& slots = "") {
    // max and current are texts, so that a test can pass words or numbers too large to read; slots
    // holds complete lines, each with its line end.
    return "[timer_log]\nmax = " + max + "\ncurrent = " + current + "\n" + slots;
}

// With max 3, the entries e1 to e3 fill log1 to log3 and current returns to 1. e4 then replaces e1
// in log1 and current becomes 2. The listing starts at the slot before current and goes backwards
// around the ring: log1, log3, log2, which is e4, e3, e2.
TEST(LogRing, FillsWrapsAndListsNewestFirst) {
    TestDir dir;
    IniFile ini = parsed(ring_file("3", "1"));
    for (const char* entry : {"e1", "e2", "e3"}) ASSERT_TRUE(ini.append_log(entry));
    EXPECT_EQ(ini.get("timer_log", "current"), "1");
    EXPECT_EQ(ini.list_log(), "時間,開始時間,終了時間\ne3\ne2\ne1\n");
    ASSERT_TRUE(ini.append_log("e4"));
    EXPECT_EQ(ini.get("timer_log", "log1"), "e4");
    EXPECT_EQ(ini.get("timer_log", "current"), "2");
    EXPECT_EQ(ini.list_log(), "時間,開始時間,終了時間\ne4\ne3\ne2\n");
    // The append rewrote config.ini in the working directory.
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.serialize(), ini.serialize());
}

// Slots are ordinary keys: log2 exists and is replaced where it stands, log3 is new and goes to
// the end of [timer_log], not of the file. After slot 3 of 3, current wraps to 1.
TEST(LogRing, NewSlotGoesToTheEndReplacedSlotKeepsItsPlace) {
    TestDir dir;
    IniFile ini = parsed(ring_file("3", "2", "log2 = old\n") + "[after]\n");
    ASSERT_TRUE(ini.append_log("new2"));
    ASSERT_TRUE(ini.append_log("new3"));
    EXPECT_EQ(ini.serialize(),
              "[timer_log]\nmax = 3\ncurrent = 1\nlog2 = new2\nlog3 = new3\n\n[after]\n\n");
}

TEST(LogRing, LoweredMaxWithCurrentBeyondIt) {
    TestDir dir;
    std::string slots;
    for (int i = 1; i <= 10; ++i)
        slots += "log" + std::to_string(i) + " = s" + std::to_string(i) + "\n";
    IniFile ini = parsed(ring_file("10", "150", slots));
    // The entry goes to log150, where current points, and current then wraps to 1 because 150 is
    // past the max of 10. The listing stops at max, so x is not in it and s10 comes first. The
    // next entry, y, replaces s1 in log1 and heads the list.
    ASSERT_TRUE(ini.append_log("x"));
    EXPECT_EQ(ini.get("timer_log", "log150"), "x");
    EXPECT_EQ(ini.get("timer_log", "current"), "1");
    EXPECT_EQ(ini.list_log(), "時間,開始時間,終了時間\ns10\ns9\ns8\ns7\ns6\ns5\ns4\ns3\ns2\ns1\n");
    ASSERT_TRUE(ini.append_log("y"));
    EXPECT_EQ(ini.get("timer_log", "current"), "2");
    EXPECT_EQ(ini.list_log(), "時間,開始時間,終了時間\ny\ns10\ns9\ns8\ns7\ns6\ns5\ns4\ns3\ns2\n");
}

// The listing wants exact slot names within max, so log01 and, with a max of 3, log4 are left out;
// a max that is no number leaves just the heading. The huge max requires that the work follows the
// slots present: counting through every number up to it would take far too long.
TEST(LogRing, ListingCases) {
    struct Case {
        std::string file;
        std::string listing;
    } cases[] = {
        {ring_file("3", "1"), "時間,開始時間,終了時間\n"},
        {ring_file("5", "3", "log1 = a\nlog2 = b\n"), "時間,開始時間,終了時間\nb\na\n"},
        {ring_file("3", "1", "log01 = padded\nlog2 = b\n"), "時間,開始時間,終了時間\nb\n"},
        {ring_file("3", "1", "log4 = beyond\nlog3 = c\n"), "時間,開始時間,終了時間\nc\n"},
        {ring_file("x", "1", "log1 = a\n"), "時間,開始時間,終了時間\n"},
        {ring_file("1000000000000", "1", "log1 = a\nlog2 = b\n"), "時間,開始時間,終了時間\nb\na\n"},
        {"[other]\n", "時間,開始時間,終了時間\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(parsed(c.file).list_log(), c.listing) << c.file;
}

// What the history takes over: every entry the ring holds, those the listing leaves out too.
TEST(LogRing, EntriesIncludeWhatTheListingLeavesOut) {
    // The entries come in the order of the file, not of the slot numbers, and max plays no part.
    // Any decimal digits after "log" make a slot, padded or full-width ones too; "logx" and a bare
    // "log" do not.
    const IniFile ini = parsed(ring_file(
        "3", "1",
        "log4 = beyond max\nlog01 = padded\nlog2 = b\nlog\uFF15 = full-width\nlogx = not a slot\n"
        "log = none\n"));
    EXPECT_EQ(ini.log_entries(),
              (std::vector<std::string>{"beyond max", "padded", "b", "full-width"}));
    EXPECT_TRUE(parsed("[other]\nlog1 = elsewhere\n").log_entries().empty());
}

TEST(LogRing, AppendKeepsFlagWordsAsStored) {
    TestDir dir;
    // An append rewrites the whole file, so settings it has nothing to do with pass through it and
    // must keep their spelling; YES must not turn into True.
    IniFile ini = parsed("[timer]\nshort_alt = YES\nshort_ctrl = On\n" + ring_file("3", "1"));
    ASSERT_TRUE(ini.append_log("e"));
    EXPECT_NE(read_file("config.ini").find("short_alt = YES\nshort_ctrl = On\n"),
              std::string::npos);
}

// --- value rules ---

TEST(ValueRules, Numbers) {
    const std::pair<const char*, std::optional<long>> cases[] = {
        {"25", 25},
        {"05", 5},
        {"\uFF12\uFF15", 25},
        {"\uFF115", 15},
        {"\u0665", 5},
        {"200", 200},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1.5", std::nullopt},
        {"\u2160", std::nullopt},
        {"123456789012345678901234567890", std::nullopt},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(number(input), expected) << input;
}

TEST(ValueRules, Flags) {
    for (const char* word : {"y", "yes", "t", "true", "on", "1", "YES", "On", "True", "TRUE"}) {
        EXPECT_EQ(flag(word), true) << word;
    }
    for (const char* word : {"n", "no", "f", "false", "off", "0", "False", "OFF"}) {
        EXPECT_EQ(flag(word), false) << word;
    }
    // Neither true nor false: the caller can tell an unreadable word from a real "off". Spaces are
    // not trimmed here, so " true" is no flag either.
    for (const char* word : {"", "2", "maybe", "truee", " true"})
        EXPECT_EQ(flag(word), std::nullopt) << word;
}

// Reading a number does not normalise its text: the value counts as 25, yet the file keeps the
// full-width digits the user typed.
TEST(ValueRules, FullWidthPresetIsWrittenBackAsStored) {
    const IniFile ini = parsed("[button]\nbtn1_time = \uFF12\uFF15\n");
    EXPECT_EQ(number(ini.get("button", "btn1_time")), 25);
    EXPECT_EQ(ini.serialize(), "[button]\nbtn1_time = \uFF12\uFF15\n\n");
}

}  // namespace
