#include "folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_dir.h"

namespace {

TEST(FolderLock, OneHolderAtATimeAndTheHolderIsKnown) {
    TestDir dir;
    auto first = std::make_unique<FolderLock>(dir.path());
    EXPECT_EQ(first->state(), FolderLock::State::Held);
    FolderLock second(dir.path());
    EXPECT_EQ(second.state(), FolderLock::State::HeldElsewhere);
    EXPECT_EQ(second.holder(), ::getpid());
    EXPECT_FALSE(second.try_take());

    first.reset();
    EXPECT_TRUE(second.try_take());
    EXPECT_EQ(second.state(), FolderLock::State::Held);

    // Another folder is another lock.
    TestDir other;
    EXPECT_EQ(FolderLock(other.path()).state(), FolderLock::State::Held);
}

// However the holder ends, nothing stays behind that could refuse the next start.
TEST(FolderLock, AKilledHolderReleasesTheFolder) {
    TestDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const FolderLock lock(dir.path());
        const char state = lock.state() == FolderLock::State::Held ? 'y' : 'n';
        (void)!::write(ready[1], &state, 1);
        ::pause();
        ::_exit(0);
    }
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    EXPECT_EQ(state, 'y');
    FolderLock lock(dir.path());
    EXPECT_EQ(lock.state(), FolderLock::State::HeldElsewhere);
    EXPECT_EQ(lock.holder(), child);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(lock.try_take());
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(FolderLock, AFolderThatCannotBeOpenedIsUnavailable) {
    const FolderLock lock("/nonexistent/folder");
    EXPECT_EQ(lock.state(), FolderLock::State::Unavailable);
    EXPECT_FALSE(lock.holder());
}

}  // namespace
