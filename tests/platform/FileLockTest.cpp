/*
 * Checks the lock file that marks a record file as in use, and the folder lock held during a
 * write. Take either gets the lock or answers InUse and names a holder, TakeOver puts this process
 * in front of the holders still there, and Release removes its line, and the file with the last
 * one. The tests write and read the lock text directly, one line per holder: user, host, process
 * id and time. They share the folder "locks" under the current directory, so they cannot run side
 * by side there.
 */
#include "platform/FileLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using namespace platform;

namespace {

class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an aborted run may have left, since TearDown does not run after a crash.
        fs::remove_all("locks");
        fs::create_directory("locks");
    }
    void TearDown() override { fs::remove_all("locks"); }

    // Returns the whole file, every holder's line, or an empty string when there is no file.
    static std::string LockLine()
    {
        std::ifstream in("locks/.~lock.kid.kid#", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::string HostName()
    {
        // Zero-filled and filled to one byte less than its size, because gethostname need not end
        // a name it cuts short.
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        return host;
    }
};

TEST_F(FileLockTest, ARecordFileNamedInAnyScriptIsLockedBesideItsName)
{
    for (const char* name : {"\xC5\x81ucja.kid", "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E.kid"}) {
        const std::string path = std::string("locks/") + name;
        const std::string lockFile = std::string("locks/.~lock.") + name + "#";
        EXPECT_EQ(LockFileName(path), lockFile);
        FileLock lock;
        LockHolder holder;
        ASSERT_EQ(lock.Take(path, holder), LockResult::Taken) << name;
        std::ifstream in(fs::u8path(lockFile), std::ios::binary);
        const std::string line{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_NE(line.find("," + std::to_string(::getpid()) + ","), std::string::npos) << name;
        lock.Release();
        EXPECT_FALSE(fs::exists(fs::u8path(lockFile))) << name;
    }
}

TEST_F(FileLockTest, AnUnreadableLockIsHeldWhileItIsBeingMadeAndTakenOverOnceOld)
{
    for (const char* content : {"", "garbage", "someone,host,not a number,2026-12-18 12:00;\n"}) {
        SCOPED_TRACE(content);
        std::ofstream("locks/.~lock.kid.kid#") << content;
        FileLock lock;
        // Filled beforehand, so that the empty user below shows Take clearing it rather than
        // leaving it alone.
        LockHolder holder{"was", "here", 7, "then"};
        EXPECT_EQ(lock.Take("locks/kid.kid", holder), LockResult::InUse);
        EXPECT_EQ(holder.user, "");

        // Sets the file's time back ten seconds instead of waiting; the content is the same, so
        // age alone changes the answer.
        fs::last_write_time("locks/.~lock.kid.kid#", fs::file_time_type::clock::now() - std::chrono::seconds(10));
        EXPECT_EQ(lock.Take("locks/kid.kid", holder), LockResult::Taken);
        EXPECT_NE(LockLine().find("," + std::to_string(::getpid()) + ","), std::string::npos);
        lock.Release();
        EXPECT_FALSE(fs::exists("locks/.~lock.kid.kid#"));
    }
}

TEST_F(FileLockTest, OpeningAnywayPutsThisProcessFirstAndReleasingLeavesTheOthers)
{
    // Process 1 always runs: a Nurvel that still has the file. The child
    // below is gone once waited for; one of another host cannot be asked.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream buffers copied from the test process.
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    // An ended child keeps its process id until it is waited for, and would still look like a
    // running holder.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string first = "someone," + HostName() + ",1,2026-12-18 12:00;\n";
    const std::string gone = "left," + HostName() + "," + std::to_string(child) + ",2026-12-18 12:01;\n";
    const std::string away = "far,elsewhere,42,2026-12-18 12:02;\n";
    std::ofstream("locks/.~lock.kid.kid#") << first << gone << away;
    FileLock lock;
    LockHolder holder;
    ASSERT_EQ(lock.Take("locks/kid.kid", holder), LockResult::InUse);
    EXPECT_EQ(holder.user, "someone");

    lock.TakeOver("locks/kid.kid");
    const std::string lines = LockLine();
    // The time in this process's own line cannot be foretold, so the line is cut out of the file
    // and reused in the comparison.
    const std::string mine = lines.substr(0, lines.find('\n') + 1);
    EXPECT_NE(mine.find("," + HostName() + "," + std::to_string(::getpid()) + ","), std::string::npos) << mine;
    // The line of the ended child is dropped, while the one from another host stays.
    EXPECT_EQ(lines, mine + first + away);

    lock.Release();
    EXPECT_EQ(LockLine(), first + away);
    FileLock next;
    EXPECT_EQ(next.Take("locks/kid.kid", holder), LockResult::InUse);
    EXPECT_EQ(holder.user, "someone");
}

TEST_F(FileLockTest, ReleasingTheLastHolderRemovesTheLock)
{
    // Only a gone process besides this one: nothing is left to hold.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    std::ofstream("locks/.~lock.kid.kid#") << "left," << HostName() << "," << child << ",2026-12-18 12:01;\n";
    FileLock lock;
    LockHolder holder;
    ASSERT_EQ(lock.Take("locks/kid.kid", holder), LockResult::Taken);
    lock.TakeOver("locks/kid.kid");
    const std::string line = LockLine();
    // Take has already written this process's line, so TakeOver must not add a second.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    lock.Release();
    EXPECT_FALSE(fs::exists("locks/.~lock.kid.kid#"));
}

TEST_F(FileLockTest, AWriteTurnHoldsTheFolderUntilItEnds)
{
    const int folder = ::open("locks", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    {
        const WriteTurn turn("locks/kid.kid");
        // flock belongs to the open file, not the process, so this second descriptor conflicts
        // with the turn even here. LOCK_NB makes it fail at once where it would otherwise wait for
        // ever.
        EXPECT_NE(::flock(folder, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(errno, EWOULDBLOCK);
    }
    EXPECT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
    ::close(folder);
}

}  // namespace
