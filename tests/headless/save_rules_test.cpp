// Who may replace config.ini, and how: a file the user may not write is left alone; a writable
// file in a folder that is not is rewritten in place, since no temporary file can go beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "in_child.h"
#include "ini_file.h"
#include "parsed_ini.h"
#include "test_dir.h"

namespace {

struct stat stat_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

const std::string kOld = "[s]\nk = " + std::string(200, 'o') + "\n\n";

struct PermissionCase {
    const char* name;
    Privileges who;
    unsigned owner;
    mode_t mode;
    bool written;
};

void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.name; }

class FilePermissions : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(FilePermissions, DecideWhetherTheFileIsReplaced) {
    const PermissionCase& c = GetParam();
    if (::geteuid() != 0) GTEST_SKIP() << "setting another user as owner needs root";
    TestDir dir;
    ::chmod(dir.path().c_str(), 0777);  // the folder never stands in the way here
    write_file("config.ini", kOld);
    ASSERT_EQ(::chown("config.ini", c.owner, c.owner), 0);
    ASSERT_EQ(::chmod("config.ini", c.mode), 0);
    const struct stat before = stat_of("config.ini");
    const IniFile ini = parsed("[s]\nk = new\n");

    EXPECT_TRUE(passes_in_child([&] { EXPECT_EQ(ini.write("config.ini"), c.written); }, c.who));

    const struct stat after = stat_of("config.ini");
    EXPECT_EQ(read_file("config.ini"), c.written ? ini.serialize() : kOld);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (!c.written) {
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_EQ(files_in(dir.path()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilePermissions,
    ::testing::Values(
        // Root ignores permissions, so for root a file is read-only when no one may write it.
        PermissionCase{"root_0444", Privileges::Keep, 0, 0444, false},
        PermissionCase{"root_0400", Privileges::Keep, 0, 0400, false},
        PermissionCase{"root_0644", Privileges::Keep, 0, 0644, true},
        PermissionCase{"root_other_users_0600", Privileges::Keep, kUnprivilegedUid, 0600, true},
        PermissionCase{"user_own_0444", Privileges::Drop, kUnprivilegedUid, 0444, false},
        PermissionCase{"user_own_0644", Privileges::Drop, kUnprivilegedUid, 0644, true},
        PermissionCase{"user_roots_0644", Privileges::Drop, 0, 0644, false},
        PermissionCase{"user_roots_0666", Privileges::Drop, 0, 0666, true}),
    [](const auto& info) { return info.param.name; });

struct FolderCase {
    const char* name;
    mode_t folder_mode;
    std::size_t new_length;  // of the value; the old one is 200
    bool in_place;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class SaveInFolder : public ::testing::TestWithParam<FolderCase> {};

// The unprivileged user owns config.ini; the folder is root's, writable for all or for no one.
TEST_P(SaveInFolder, ReplacesBesideOrRewritesInPlace) {
    const FolderCase& c = GetParam();
    TestDir dir;
    write_file("config.ini", kOld);
    ::chown("config.ini", kUnprivilegedUid, kUnprivilegedUid);
    ::chmod("config.ini", 0640);
    ::chmod(dir.path().c_str(), c.folder_mode);
    const struct stat before = stat_of("config.ini");
    const IniFile ini = parsed("[s]\nk = " + std::string(c.new_length, 'n') + "\n");

    EXPECT_TRUE(passes_in_child([&] { EXPECT_TRUE(ini.write("config.ini")); }, Privileges::Drop));

    const struct stat after = stat_of("config.ini");
    EXPECT_EQ(read_file("config.ini"), ini.serialize());
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino == before.st_ino, c.in_place);
    EXPECT_EQ(files_in(dir.path()), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveInFolder,
                         ::testing::Values(FolderCase{"writable_folder_shorter", 0777, 10, false},
                                           FolderCase{"writable_folder_longer", 0777, 5000, false},
                                           FolderCase{"read_only_folder_shorter", 0555, 10, true},
                                           FolderCase{"read_only_folder_longer", 0555, 5000, true}),
                         [](const auto& info) { return info.param.name; });

TEST(SaveInFolder, InPlaceOnAFullDiskLeavesTheOldFile) {
    TestDir dir;
    write_file("config.ini", kOld);
    ::chown("config.ini", kUnprivilegedUid, kUnprivilegedUid);
    ::chmod(dir.path().c_str(), 0555);
    const IniFile ini = parsed("[s]\nk = " + std::string(100000, 'x') + "\n");
    EXPECT_TRUE(passes_on_a_full_disk([&] { EXPECT_FALSE(ini.write("config.ini")); }));
    EXPECT_EQ(read_file("config.ini"), kOld);
    EXPECT_EQ(files_in(dir.path()), 1);
}

}  // namespace
