// config.ini kept as a symbolic link (as dotfile managers do): saving writes the file it points
// at, and the link stays a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "atomic_write.h"
#include "config_repair.h"
#include "test_dir.h"

namespace {

// Reads the text of the link itself without following it. readlink() adds no terminating zero, so
// the array starts zeroed and its last byte is held back. The fallback text equals no link text
// used here, so a link replaced by a plain file fails the comparison.
std::string link_text(const std::string& path) {
    char target[4096] = {};
    if (::readlink(path.c_str(), target, sizeof target - 1) < 0) return "(not a link)";
    return target;
}

// stat() follows links, so this is the mode of the file at the end of a chain. The mask drops the
// file type and keeps the permission bits together with setuid, setgid and sticky.
mode_t mode_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link -> its text; "@" is the test
                                                             // folder's absolute path
    const char* target;  // the file written at the end of the chain; nullptr: the write fails
    // When true, the target is made beforehand with its own mode; when false, the write has to
    // create it, or fail where target is nullptr.
    bool target_exists;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of its raw
// bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class WriteThroughLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WriteThroughLink, ReplacesTheTargetAndKeepsTheLinks) {
    const LinkCase& c = GetParam();
    TestDir dir;
    for (const char* folder : {"work", "links", "dotfiles"}) ::mkdir(folder, 0755);
    // The test folder's path is known only at run time, so "@/dotfiles/wbtimer.ini" becomes that
    // path followed by "/dotfiles/wbtimer.ini". Other texts stay relative. front() requires that
    // no link text is empty.
    const auto text_of = [&](const std::string& text) {
        return text.front() == '@' ? dir.path() + text.substr(1) : text;
    };
    // symlink() does not look at what the text names, so dangling links and loops can be made like
    // the others, before any target exists.
    for (const auto& [link, text] : c.links)
        ASSERT_EQ(::symlink(text_of(text).c_str(), link.c_str()), 0);
    // With a common umask of 022 a new file would get 0644. The 0640 set here therefore shows at
    // the end whether the old file's mode was carried over to the new one.
    if (c.target_exists) {
        write_file(c.target, "old");
        ::chmod(c.target, 0640);
    }

    const bool written = write_file_atomically("work/config.ini", "new");

    EXPECT_EQ(written, c.target != nullptr);
    // Checked after failed writes too: a loop or a missing folder must leave every link with the
    // text it was given.
    for (const auto& [link, text] : c.links) EXPECT_EQ(link_text(link), text_of(text)) << link;
    if (c.target != nullptr) {
        EXPECT_EQ(read_file(c.target), "new");
        // The umask can only be read by setting it, so it is set to 0 and put back at once. With
        // 022, a newly created target is expected to have 0666 & ~022 = 0644.
        const mode_t umask_mode = 0666 & ~[] {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return mask;
        }();
        EXPECT_EQ(mode_of(c.target), c.target_exists ? 0640u : umask_mode);
    }
    EXPECT_EQ(temporary_files(dir.path()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteThroughLink,
    ::testing::Values(
        LinkCase{"same_folder", {{"work/config.ini", "real.ini"}}, "work/real.ini", true},
        // Relative to the link's folder, not to the working directory.
        LinkCase{"other_folder",
                 {{"work/config.ini", "../dotfiles/wbtimer.ini"}},
                 "dotfiles/wbtimer.ini",
                 true},
        LinkCase{"absolute",
                 {{"work/config.ini", "@/dotfiles/wbtimer.ini"}},
                 "dotfiles/wbtimer.ini",
                 true},
        LinkCase{"chain_each_relative_to_its_own_folder",
                 {{"work/config.ini", "../links/config.ini"},
                  {"links/config.ini", "../dotfiles/real.ini"}},
                 "dotfiles/real.ini",
                 true},
        LinkCase{"dangling_into_an_existing_folder",
                 {{"work/config.ini", "../dotfiles/new.ini"}},
                 "dotfiles/new.ini",
                 false},
        LinkCase{"dangling_into_a_missing_folder",
                 {{"work/config.ini", "../no-such-folder/new.ini"}},
                 nullptr,
                 false},
        LinkCase{"loop",
                 {{"work/config.ini", "other.ini"}, {"work/other.ini", "config.ini"}},
                 nullptr,
                 false},
        LinkCase{"to_a_directory", {{"work/config.ini", "../dotfiles"}}, nullptr, false}),
    [](const auto& info) { return info.param.name; });

// The byte 0xFF occurs nowhere in valid UTF-8, which makes the file broken although its setting
// can still be read. The copy set aside must keep the bytes unchanged and lie in the target's
// folder, not in the link's.
TEST(StartThroughLink, BrokenTargetIsSetAsideBesideItAndRewritten) {
    TestDir dir;
    ::mkdir("dotfiles", 0755);
    write_file("dotfiles/wbtimer.ini", "[button]\nbtn1_time = 7\n\xFF\n");
    ::symlink("dotfiles/wbtimer.ini", "config.ini");
    const ConfigStartup s = prepare_config("config.ini", "stamp");
    EXPECT_EQ(s.set_aside_path, "dotfiles/wbtimer.ini.broken-stamp");
    EXPECT_EQ(read_file("dotfiles/wbtimer.ini.broken-stamp"), "[button]\nbtn1_time = 7\n\xFF\n");
    EXPECT_FALSE(s.write_failed);
    EXPECT_EQ(link_text("config.ini"), "dotfiles/wbtimer.ini");
    IniFile disk;
    ASSERT_TRUE(disk.load("dotfiles/wbtimer.ini"));
    // A file created from nothing holds 25 here, as the next test shows, so 7 can only have come
    // from the broken file.
    EXPECT_EQ(disk.get("button", "btn1_time"), "7");
}

// A link whose target is missing counts as a first start: the defaults are written where the link
// points.
TEST(StartThroughLink, DanglingLinkGetsItsTargetCreated) {
    TestDir dir;
    ::mkdir("dotfiles", 0755);
    ::symlink("dotfiles/wbtimer.ini", "config.ini");
    const ConfigStartup s = prepare_config("config.ini", "stamp");
    EXPECT_TRUE(s.created);
    EXPECT_FALSE(s.write_failed);
    EXPECT_EQ(link_text("config.ini"), "dotfiles/wbtimer.ini");
    IniFile disk;
    ASSERT_TRUE(disk.load("dotfiles/wbtimer.ini"));
    EXPECT_EQ(disk.get("button", "btn1_time"), "25");
}

TEST(StartThroughLink, TemporariesLeftBesideTheTargetAreRemoved) {
    TestDir dir;
    ::mkdir("dotfiles", 0755);
    // The target must exist, even if empty, so that this start differs from the one with a
    // dangling link.
    write_file("dotfiles/wbtimer.ini", "");
    ::symlink("dotfiles/wbtimer.ini", "config.ini");
    write_file("dotfiles/wbtimer.ini.tmp-a1B2c3", "killed mid-write");
    // Has the same ending as the leftover but another name in front: only temporaries named after
    // the target itself may be removed.
    write_file("dotfiles/unrelated.tmp-a1B2c3", "not ours");
    prepare_config("config.ini", "stamp");
    EXPECT_FALSE(std::filesystem::exists("dotfiles/wbtimer.ini.tmp-a1B2c3"));
    EXPECT_TRUE(std::filesystem::exists("dotfiles/unrelated.tmp-a1B2c3"));
}

}  // namespace
