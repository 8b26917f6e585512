#include "folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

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

// A program the timer starts (the help page's browser) must not hold the folder after the timer
// has ended: the lock's descriptor stays out of it.
TEST(FolderLock, WhatTheHolderStartsDoesNotInheritTheLock) {
    TestDir dir;
    const FolderLock lock(dir.path());
    ASSERT_EQ(lock.state(), FolderLock::State::Held);
    // popen keeps every descriptor that is not closed on exec, as a plain fork and exec does.
    FILE* listing = ::popen("ls -l /proc/self/fd/", "r");
    ASSERT_NE(listing, nullptr);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, listing)) > 0;)
        text.append(buffer, n);
    ::pclose(listing);
    EXPECT_NE(text.find("/proc/"), std::string::npos) << text;  // it did list
    EXPECT_EQ(text.find("-> " + dir.path() + "\n"), std::string::npos) << text;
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
