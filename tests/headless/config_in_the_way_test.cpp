// Something other than a readable settings file at config.ini: a folder, a FIFO, a device, a
// socket, a link loop, a huge file. The program starts on the defaults, tells why, and never
// moves, replaces or writes into what is in the way.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <tuple>

#include "config_repair.h"
#include "file_reader.h"
#include "in_child.h"
#include "test_dir.h"

namespace {

// What a test folder holds, enough to notice anything created, removed, replaced or changed.
struct Entry {
    mode_t mode;
    ino_t inode;
    off_t size;
    long mtime_ns;
    std::string link;
    bool operator==(const Entry& o) const {
        return std::tie(mode, inode, size, mtime_ns, link) ==
               std::tie(o.mode, o.inode, o.size, o.mtime_ns, o.link);
    }
};

std::map<std::string, Entry> snapshot(const std::string& folder) {
    std::map<std::string, Entry> entries;
    DIR* dir = ::opendir(folder.c_str());
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        ::lstat(path.c_str(), &st);
        char target[4096] = {};
        if (S_ISLNK(st.st_mode)) ::readlink(path.c_str(), target, sizeof target - 1);
        entries[name] = Entry{st.st_mode, st.st_ino, st.st_size,
                              st.st_mtim.tv_sec * 1000000000L + st.st_mtim.tv_nsec, target};
    }
    ::closedir(dir);
    return entries;
}

void PrintTo(const std::map<std::string, Entry>& entries, std::ostream* os) {
    for (const auto& [name, e] : entries) *os << name << " mode " << std::oct << e.mode << "; ";
}

struct InTheWay {
    const char* name;
    void (*make)();
    LoadStatus status;
};

void PrintTo(const InTheWay& c, std::ostream* os) { *os << c.name; }

class ConfigInTheWay : public ::testing::TestWithParam<InTheWay> {};

TEST_P(ConfigInTheWay, RunsOnDefaultsAndLeavesItAlone) {
    const InTheWay& c = GetParam();
    TestDir dir;
    c.make();
    const auto before = snapshot(dir.path());
    // In a child: a reader that blocks on the FIFO or reads /dev/zero forever ends there.
    const auto start_and_save = [&] {
        ConfigStartup s = prepare_config("config.ini", "stamp");
        EXPECT_EQ(s.status, c.status);
        EXPECT_TRUE(s.left_alone());
        EXPECT_EQ(s.path, "config.ini");
        EXPECT_FALSE(s.created);
        EXPECT_EQ(s.set_aside_path, "");
        EXPECT_FALSE(s.set_aside_failed);
        EXPECT_FALSE(s.write_failed);
        EXPECT_EQ(s.ini.get("button", "btn1_time"), "25");
        EXPECT_EQ(s.ini.get("timer_log", "max"), "200");
        // The completion's log append and a settings save fail like any failed write.
        EXPECT_FALSE(s.ini.append_log("25分,2026/12/15 09:00:00,2026/12/15 09:25:00"));
        EXPECT_FALSE(s.ini.write("config.ini"));
        EXPECT_EQ(snapshot(dir.path()), before);
    };
    EXPECT_TRUE(passes_in_child(start_and_save));
    EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigInTheWay,
    ::testing::Values(
        InTheWay{"directory", [] { ::mkdir("config.ini", 0755); }, LoadStatus::NotRegular},
        InTheWay{"fifo", [] { ::mkfifo("config.ini", 0644); }, LoadStatus::NotRegular},
        InTheWay{"link_to_dev_zero", [] { ::symlink("/dev/zero", "config.ini"); },
                 LoadStatus::NotRegular},
        InTheWay{"link_to_a_directory",
                 [] {
                     ::mkdir("settings", 0755);
                     ::symlink("settings", "config.ini");
                 },
                 LoadStatus::NotRegular},
        InTheWay{"link_loop",
                 [] {
                     ::symlink("other.ini", "config.ini");
                     ::symlink("config.ini", "other.ini");
                 },
                 LoadStatus::NotRegular},
        InTheWay{"socket",
                 [] {
                     const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                     sockaddr_un address{};
                     address.sun_family = AF_UNIX;
                     std::strcpy(address.sun_path, "config.ini");
                     ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
                     ::close(fd);
                 },
                 LoadStatus::NotRegular},
        InTheWay{"file_beyond_the_cap",
                 [] {
                     write_file("config.ini", "[button]\nbtn1_time = 7\n");
                     ::truncate("config.ini", static_cast<off_t>(kFileSizeCap + 1));
                 },
                 LoadStatus::TooLarge}),
    [](const auto& info) { return info.param.name; });

// Once the thing in the way is gone, saving works again: the refusal is not remembered.
TEST(ConfigInTheWay, SavingWorksOnceItIsGone) {
    TestDir dir;
    ::mkdir("config.ini", 0755);
    ConfigStartup s = prepare_config("config.ini", "stamp");
    ASSERT_FALSE(s.ini.write("config.ini"));
    ::rmdir("config.ini");
    ASSERT_TRUE(s.ini.append_log("e1"));
    IniFile disk;
    ASSERT_TRUE(disk.load("config.ini"));
    EXPECT_EQ(disk.get("timer_log", "log1"), "e1");
}

}  // namespace
