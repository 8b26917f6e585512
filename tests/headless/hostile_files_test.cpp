// Broken and hostile config.ini files: each loads, is repaired into usable settings, and is never
// lost; the original of a file that is not text is kept aside.
#include <gtest/gtest.h>

#include <filesystem>

#include "config_repair.h"
#include "test_dir.h"

namespace {

// Each section gets a name of its own, so none of them merge and the file really has that many: a
// count of 2 gives [s0] and [s1], each with one key.
std::string many_sections(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "[s" + std::to_string(i) + "]\nk = v\n";
    return text;
}

// Bytes from a linear congruential generator with a fixed seed: they look random but are the same
// on every run, so a failure can be repeated. The state is unsigned because its multiplication is
// meant to wrap.
std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, so the byte is taken from
        // bits 16 to 23.
        b = static_cast<char>(state >> 16);
    }
    return bytes;
}

// The contents are a std::string, not a C string, because some cases hold NUL bytes.
struct Hostile {
    const char* name;
    std::string contents;
};

std::vector<Hostile> hostile_files() {
    return {
        {"binary_garbage", garbage(64 * 1024)},
        {"invalid_utf8", "[button]\nbtn1_time = 1\xC3\x28\n[timer]\nend_message = \xFF\n"},
        {"byte_order_mark", "\xEF\xBB\xBF[button]\nbtn1_time = 10\n"},
        {"line_of_10_mb", "[timer]\nend_message = " + std::string(10 * 1024 * 1024, 'x') + "\n"},
        {"100000_sections", many_sections(100000)},
        {"keys_before_first_section", "btn1_time = 5\nmax = 3\n[button]\n"},
        {"default_section", "[DEFAULT]\nbtn1_time = 9\n[button]\nbtn1_time = 7\n"},
        {"duplicates", "[button]\nbtn1_time = 1\n[button]\nbtn1_time = 2\nBTN1_TIME = 3\n"},
        {"30_digit_numbers",
         "[timer_log]\nmax = 123456789012345678901234567890\n"
         "current = 999999999999999999999999999999\n"},
        {"signed_numbers", "[button]\nbtn1_time = -5\nbtn2_time = +5\n[timer_log]\nmax = -1\n"},
        {"current_zero", "[timer_log]\nmax = 3\ncurrent = 0\n"},
        {"current_above_max", "[timer_log]\nmax = 3\ncurrent = 7\nlog1 = a\n"},
        {"only_comments", "# nothing\n; here\n"},
        {"empty", ""},
        {"nul_bytes", std::string("[button]\nbtn1_time = 1\0\0\n", 26)},
        {"lone_carriage_returns", std::string(100000, '\r')},
    };
}

TEST(HostileFiles, EachLoadsAndIsRepairedWithoutLoss) {
    for (const Hostile& h : hostile_files()) {
        // A new directory for each case, so that neither the config.ini nor a kept original of the
        // case before can be found by this one.
        TestDir dir;
        write_file("config.ini", h.contents);
        const ConfigStartup s = prepare_config("config.ini", "stamp");
        const IniFile& ini = s.ini;
        for (const char* key : {"btn1_time", "btn2_time", "btn3_time"}) {
            EXPECT_TRUE(number(ini.get("button", key))) << h.name << " " << key;
        }
        EXPECT_TRUE(flag(ini.get("timer", "short_alt"))) << h.name;
        // A value that is no number falls back to 0 and so fails just as a zero does: the ring
        // needs both a size and a next slot of at least 1.
        EXPECT_GT(number(ini.get("timer_log", "max")).value_or(0), 0) << h.name;
        EXPECT_GT(number(ini.get("timer_log", "current")).value_or(0), 0) << h.name;
        EXPECT_FALSE(s.write_failed) << h.name;
        // The repaired file reads back as it was written.
        IniFile disk;
        ASSERT_TRUE(disk.load("config.ini")) << h.name;
        EXPECT_EQ(disk.serialize(), ini.serialize()) << h.name;
        // A file that was not text is kept aside, byte for byte.
        if (!s.set_aside_path.empty()) {
            // This compares with the contents in memory, since config.ini itself has been
            // rewritten by now.
            EXPECT_EQ(read_file(s.set_aside_path), h.contents) << h.name;
        }
    }
}

TEST(HostileFiles, SpecificRepairs) {
    TestDir dir;
    // Every call overwrites the same config.ini, so each expectation starts from its own contents
    // and not from the repair before it.
    const auto repaired = [](const std::string& contents) {
        write_file("config.ini", contents);
        return prepare_config("config.ini", "stamp").ini;
    };
    EXPECT_EQ(
        repaired("[DEFAULT]\nbtn1_time = 9\n[button]\nbtn1_time = 7\n").get("button", "btn1_time"),
        "7");
    // The two sections merge and key case is ignored, so both lines set the same key and the later
    // one wins.
    EXPECT_EQ(
        repaired("[button]\nbtn1_time = 1\n[button]\nBTN1_TIME = 3\n").get("button", "btn1_time"),
        "3");
    EXPECT_EQ(repaired("[timer_log]\nmax = 3\ncurrent = 0\n").get("timer_log", "current"), "1");
    // Unlike 0, which becomes 1, a current above max stays: the next append still uses that slot
    // and then wraps to 1.
    EXPECT_EQ(repaired("[timer_log]\nmax = 3\ncurrent = 7\n").get("timer_log", "current"), "7");
    EXPECT_EQ(repaired("[button]\nbtn1_time = -5\n").get("button", "btn1_time"), "25");
    // Thirty digits do not fit the number type, so the value counts as unreadable and the default
    // replaces it; it is not cut down to some largest value.
    EXPECT_EQ(
        repaired("[timer_log]\nmax = 123456789012345678901234567890\n").get("timer_log", "max"),
        "200");
}

}  // namespace
