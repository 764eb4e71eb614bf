/*
 * Checks that a profile directory has one lock holder at a time, within a process and between
 * processes, and that a refusal says who holds it. The lock file carries the holder's process id
 * for that message, but the lock itself does not depend on the file's text or even on its
 * presence. A forked child plays the other copy of the game, and a pipe tells the parent when the
 * child has tried to take the lock.
 */
#include "engine/platform/ProfileLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Testing::ReadBytes;
using Testing::TempDirectory;
using Testing::WriteBytes;

fs::path LockFile(const TempDirectory& directory) { return directory.Path() / ProfileLock::LOCK_FILE_NAME; }

// Kills the child when the test leaves, however it leaves.
struct Child {
    pid_t pid = -1;
    ~Child() {
        // The guard matters beyond the unset -1: in the forked child pid is 0, and kill() with 0
        // signals the whole process group, with -1 every process it may reach.
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

TEST(ProfileLockTest, OneHolderAtATimeWithinAProcessToo) {
    TempDirectory directory;
    {
        Result<ProfileLock> first = ProfileLock::Acquire(directory.Path());
        ASSERT_TRUE(first.IsOk()) << first.Error();
        const std::string pid = std::to_string(::getpid());
        EXPECT_EQ(ReadBytes(LockFile(directory)), pid + "\n");

        Result<ProfileLock> second = ProfileLock::Acquire(directory.Path());
        ASSERT_FALSE(second.IsOk());
        EXPECT_NE(second.Error().find("process " + pid), std::string::npos) << second.Error();
        EXPECT_NE(second.Error().find(directory.Path().string()), std::string::npos) << second.Error();

        // From here the lock belongs to `moved`, which is destroyed at the end of this block; the
        // checks after the block rely on that release.
        ProfileLock moved = std::move(first).Value();
        EXPECT_FALSE(ProfileLock::Acquire(directory.Path()).IsOk()) << "a moved lock is still held";
        // Spoils the id while the lock is held: the next Acquire is still refused, but its message
        // can no longer name a process.
        WriteBytes(LockFile(directory), "not a number");
        Result<ProfileLock> unnamed = ProfileLock::Acquire(directory.Path());
        ASSERT_FALSE(unnamed.IsOk());
        EXPECT_NE(unnamed.Error().find("could not be read"), std::string::npos) << unnamed.Error();
    }
    EXPECT_EQ(ReadBytes(LockFile(directory)), "") << "the id goes with the lock";
    EXPECT_TRUE(ProfileLock::Acquire(directory.Path()).IsOk());
}

TEST(ProfileLockTest, AnotherProcessIsNamedAndItsDeathFreesTheLock) {
    TempDirectory directory;
    // Carries one byte from child to parent, so the parent does not try the lock before the child
    // has had its turn.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    Child child;
    child.pid = ::fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        Result<ProfileLock> lock = ProfileLock::Acquire(directory.Path());
        // The child reports its result as a byte and leaves the assertion to the parent, whose
        // test result is the one that counts.
        const char held = lock.IsOk() ? 1 : 0;
        // _exit skips the destructors and exit handlers that the child inherited from the parent.
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        // Holds the lock until killed, as a game that crashes with it.
        for (;;) ::pause();
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(held, 1);

    Result<ProfileLock> refused = ProfileLock::Acquire(directory.Path());
    ASSERT_FALSE(refused.IsOk());
    EXPECT_NE(refused.Error().find("process " + std::to_string(child.pid)), std::string::npos) << refused.Error();

    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    // The child is already reaped and the system may give its id to another process, so the
    // destructor must not signal it again.
    child.pid = -1;
    EXPECT_TRUE(ProfileLock::Acquire(directory.Path()).IsOk()) << "a killed holder leaves no lock behind";
}

TEST(ProfileLockTest, HoldsWhenItsFileIsDeletedAndTellsWhenItsDirectoryIsReplaced) {
    TempDirectory parent;
    const fs::path directory = parent.Path() / "profile";
    fs::create_directory(directory);
    Result<ProfileLock> held = ProfileLock::Acquire(directory);
    ASSERT_TRUE(held.IsOk()) << held.Error();
    EXPECT_TRUE(held.Value().StillHeld().IsOk());

    fs::remove(directory / ProfileLock::LOCK_FILE_NAME);
    Result<ProfileLock> second = ProfileLock::Acquire(directory);
    ASSERT_FALSE(second.IsOk()) << "a deleted lock file lets no second copy in";
    // No process id is looked for, since the file that held it has just been removed.
    EXPECT_NE(second.Error().find("in use by another copy of the game"), std::string::npos) << second.Error();
    EXPECT_TRUE(held.Value().StillHeld().IsOk()) << "the directory is still the one locked";

    // After these two steps the same path leads to a different directory, while `held` still has
    // its lock on the renamed one.
    fs::rename(directory, parent.Path() / "moved");
    fs::create_directory(directory);
    const Status moved = held.Value().StillHeld();
    ASSERT_FALSE(moved.IsOk()) << "a new directory in its place is not the one locked";
    EXPECT_NE(moved.Error().find(directory.string()), std::string::npos) << moved.Error();
    EXPECT_TRUE(ProfileLock::Acquire(directory).IsOk()) << "and another copy may lock the new one";
}

TEST(ProfileLockTest, MissingDirectoryIsAClearFailure) {
    TempDirectory directory;
    const fs::path missing = directory.Path() / "absent";
    Result<ProfileLock> lock = ProfileLock::Acquire(missing);
    ASSERT_FALSE(lock.IsOk());
    EXPECT_NE(lock.Error().find(missing.string()), std::string::npos) << lock.Error();
    // Acquire must not create the directory as a side effect of failing.
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace Engine
