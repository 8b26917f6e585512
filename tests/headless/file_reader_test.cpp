// The reader every file of the program goes through: whatever stands at the path, it returns at
// once with the bytes or the reason, and never reads past the cap.
#include "file_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "in_child.h"
#include "test_dir.h"

namespace {

// Leaves a socket file at the path: bind creates it in the file system, and closing the descriptor
// does not remove it. It has the signature of ReaderCase::make, so a row names it directly.
void make_socket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte less than the array is copied, so the zero from the initialiser above still ends
    // the path. The path has to fit, or the socket would stand under a cut name.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);  // the socket file stays
}

// One thing to put at the path and what reading it must give. The maker is a plain function
// pointer, so the lambdas in the table cannot capture anything and get all they need from the
// path.
struct ReaderCase {
    const char* name;
    void (*make)(const std::string& path);
    std::size_t cap;
    ReadStatus status;
    const char* bytes;  // expected when read
    Privileges privileges = Privileges::Keep;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class Reader : public ::testing::TestWithParam<ReaderCase> {};

// Only the reading is handed to passes_in_child with the row's privileges; the file is made before
// that, with the privileges of the test itself.
TEST_P(Reader, ReturnsTheBytesOrTheReason) {
    const ReaderCase& c = GetParam();
    TestDir dir;
    ::chmod(dir.path().c_str(), 0755);  // reachable for the unprivileged case
    // The rows rely on this name: the looping link points at "f", itself, and the link to a
    // regular file points at "f-target" beside it.
    const std::string path = dir.file("f");
    c.make(path);
    const auto read_it = [&] {
        const FileBytes file = read_regular_file(path, c.cap);
        EXPECT_EQ(file.status, c.status);
        // A refused file must bring no bytes at all: six bytes against a cap of five give TooLarge
        // and an empty string, not the first five.
        EXPECT_EQ(file.bytes, c.status == ReadStatus::Read ? c.bytes : "");
    };
    EXPECT_TRUE(passes_in_child(read_it, c.privileges));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reader,
    ::testing::Values(
        ReaderCase{"regular", [](const std::string& p) { write_file(p, "abc\n"); }, 100,
                   ReadStatus::Read, "abc\n"},
        ReaderCase{"empty", [](const std::string& p) { write_file(p, ""); }, 100, ReadStatus::Read,
                   ""},
        ReaderCase{"exactly_the_cap", [](const std::string& p) { write_file(p, "12345"); }, 5,
                   ReadStatus::Read, "12345"},
        ReaderCase{"one_byte_over_the_cap", [](const std::string& p) { write_file(p, "123456"); },
                   5, ReadStatus::TooLarge, ""},
        ReaderCase{"sparse_beyond_the_real_cap",
                   [](const std::string& p) {
                       // The file has to exist first, as truncate does not create one. It then
                       // grows to one byte over the cap as a hole, without that much data being
                       // written.
                       write_file(p, "");
                       ::truncate(p.c_str(), static_cast<off_t>(kFileSizeCap + 1));
                   },
                   kFileSizeCap, ReadStatus::TooLarge, ""},
        ReaderCase{"missing", [](const std::string&) {}, 100, ReadStatus::Missing, ""},
        ReaderCase{"dangling_link",
                   [](const std::string& p) { ::symlink("no-such-file", p.c_str()); }, 100,
                   ReadStatus::Missing, ""},
        ReaderCase{"link_to_a_regular_file",
                   [](const std::string& p) {
                       write_file(p + "-target", "via link");
                       ::symlink("f-target", p.c_str());
                   },
                   100, ReadStatus::Read, "via link"},
        ReaderCase{"directory", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, 100,
                   ReadStatus::NotRegular, ""},
        ReaderCase{"fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, 100,
                   ReadStatus::NotRegular, ""},
        ReaderCase{"link_to_dev_zero",
                   [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); }, 100,
                   ReadStatus::NotRegular, ""},
        ReaderCase{"socket", make_socket, 100, ReadStatus::NotRegular, ""},
        ReaderCase{"link_loop", [](const std::string& p) { ::symlink("f", p.c_str()); }, 100,
                   ReadStatus::NotRegular, ""},
        ReaderCase{"no_read_permission",
                   [](const std::string& p) {
                       // Mode 0600 still lets the owner in, and root whatever the mode, so the row
                       // needs Privileges::Drop to be refused.
                       write_file(p, "secret");
                       ::chmod(p.c_str(), 0600);
                   },
                   100, ReadStatus::Unreadable, "", Privileges::Drop}),
    [](const auto& info) { return info.param.name; });

}  // namespace
