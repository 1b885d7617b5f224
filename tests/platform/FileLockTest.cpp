#include "platform/FileLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
        fs::remove_all("locks");
        fs::create_directory("locks");
    }
    void TearDown() override { fs::remove_all("locks"); }

    static std::string LockLine()
    {
        std::ifstream in("locks/.~lock.kid.kid#", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::string HostName()
    {
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        return host;
    }
};

TEST_F(FileLockTest, AnUnreadableLockIsHeldWhileItIsBeingMadeAndTakenOverOnceOld)
{
    for (const char* content : {"", "garbage", "someone,host,not a number,2026-12-18 12:00;\n"}) {
        SCOPED_TRACE(content);
        std::ofstream("locks/.~lock.kid.kid#") << content;
        FileLock lock;
        LockHolder holder{"was", "here", 7, "then"};
        EXPECT_EQ(lock.Take("locks/kid.kid", holder), LockResult::InUse);
        EXPECT_EQ(holder.user, "");

        fs::last_write_time("locks/.~lock.kid.kid#", fs::file_time_type::clock::now() - std::chrono::seconds(10));
        EXPECT_EQ(lock.Take("locks/kid.kid", holder), LockResult::Taken);
        EXPECT_NE(LockLine().find("," + std::to_string(::getpid()) + ","), std::string::npos);
        lock.Release();
        EXPECT_FALSE(fs::exists("locks/.~lock.kid.kid#"));
    }
}

TEST_F(FileLockTest, OpeningAnywayPutsThisProcessInTheLock)
{
    // Process 1 always runs: the lock of a Nurvel that is still open.
    std::ofstream("locks/.~lock.kid.kid#") << "someone," << HostName() << ",1,2026-12-18 12:00;\n";
    FileLock lock;
    LockHolder holder;
    ASSERT_EQ(lock.Take("locks/kid.kid", holder), LockResult::InUse);
    EXPECT_EQ(holder.user, "someone");

    lock.TakeOver("locks/kid.kid");
    EXPECT_NE(LockLine().find("," + std::to_string(::getpid()) + ","), std::string::npos);
    lock.Release();
    EXPECT_FALSE(fs::exists("locks/.~lock.kid.kid#"));
}

TEST_F(FileLockTest, AWriteTurnHoldsTheFolderUntilItEnds)
{
    const int folder = ::open("locks", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    {
        const WriteTurn turn("locks/kid.kid");
        EXPECT_NE(::flock(folder, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(errno, EWOULDBLOCK);
    }
    EXPECT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
    ::close(folder);
}

}  // namespace
