// A FIFO, a folder, a device or a huge file in the place of a picture or a sound: an empty
// picture or an unplayable sound at once, never a wait and never an error box.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "file_reader.h"
#include "gui_test_support.h"
#include "images.h"
#include "sound_player.h"

namespace {

using namespace std::chrono_literals;

// Should a loader block opening the FIFO, this opens its other end after a generous wait, so
// that the loader returns and the test can fail instead of hanging.
class FifoUnblocker {
public:
    explicit FifoUnblocker(std::string path) : path_(std::move(path)), thread_([this] { run(); }) {}
    ~FifoUnblocker() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;
    bool had_to_unblock() const { return unblocked_; }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, 20s, [this] { return stop_; })) return;
        while (!stop_) {
            // Succeeds only while a reader waits at the other end.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                unblocked_ = true;
                return;
            }
            wake_.wait_for(lock, 100ms, [this] { return stop_; });
        }
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> unblocked_{false};
    std::thread thread_;
};

struct InThePlace {
    const char* name;
    void (*make)(const std::string& path);
};

void PrintTo(const InThePlace& c, std::ostream* os) { *os << c.name; }

class MediaFiles : public ::testing::TestWithParam<InThePlace> {
protected:
    void TearDown() override { close_all_windows(); }
};

TEST_P(MediaFiles, GiveNothingAtOnceAndSayNothing) {
    const InThePlace& c = GetParam();
    TestDir dir;
    // A device that opens, so that only the file decides the outcome.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    DialogRecorder dialogs;
    for (const char* name : {"picture.png", "icon.ico", "sound.wav"}) {
        c.make(dir.file(name));
    }
    {
        const FifoUnblocker unblock_png(dir.file("picture.png"));
        EXPECT_FALSE(load_png(dir.file("picture.png").c_str()).IsOk());
        EXPECT_FALSE(unblock_png.had_to_unblock()) << "the picture held the window";
    }
    {
        const FifoUnblocker unblock_ico(dir.file("icon.ico"));
        EXPECT_TRUE(load_icons(dir.file("icon.ico").c_str()).IsEmpty());
        EXPECT_FALSE(unblock_ico.had_to_unblock()) << "the icon held the window";
    }
    {
        const FifoUnblocker unblock_wav(dir.file("sound.wav"));
        SoundPlayer player;
        EXPECT_EQ(player.play(dir.file("sound.wav")), PlayResult::Unplayable);
        EXPECT_FALSE(player.playing());
        EXPECT_FALSE(unblock_wav.had_to_unblock()) << "the sound held the window";
    }
    ::unsetenv("SDL_AUDIODRIVER");
    wait_for(200ms);  // a logged error would show its box on idle
    EXPECT_TRUE(dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MediaFiles,
    ::testing::Values(InThePlace{"fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
                      InThePlace{"directory",
                                 [](const std::string& p) { ::mkdir(p.c_str(), 0755); }},
                      InThePlace{"link_to_a_fifo",
                                 [](const std::string& p) {
                                     ::mkfifo((p + ".fifo").c_str(), 0644);
                                     ::symlink((p + ".fifo").c_str(), p.c_str());
                                 }},
                      InThePlace{"link_to_dev_zero",
                                 [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); }},
                      InThePlace{"beyond_the_cap",
                                 [](const std::string& p) {
                                     write_file(p, "");
                                     ::truncate(p.c_str(), static_cast<off_t>(kFileSizeCap + 1));
                                 }}),
    [](const auto& info) { return info.param.name; });

// The same loaders still read the real pictures (the real sounds: the main window's tests).
TEST(MediaFiles, RealPicturesStillLoad) {
    EXPECT_TRUE(load_png(SOURCE_DIR "/img/play.png").IsOk());
    EXPECT_EQ(load_icons(SOURCE_DIR "/img/timer.ico").GetIconCount(), 3u);
}

}  // namespace
