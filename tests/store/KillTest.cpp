// Saves killed at random moments: the record file is always the old or the
// new content byte for byte, the system file is whole, and what a killed
// save leaves behind is never taken for a record file and goes with the
// next save of its file.
#include "SaveStores.h"
#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

extern char** environ;

using namespace save_test;
namespace fs = std::filesystem;

namespace {

constexpr int kKills = 1000;

// The writer process of SaveLoop.cpp, on two pipes.
class SaveLoop {
public:
    SaveLoop(const fs::path& folder, StoreSize size)
    {
        int toLoop[2];
        int fromLoop[2];
        if (::pipe2(toLoop, O_CLOEXEC) != 0 || ::pipe2(fromLoop, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toLoop[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromLoop[1], STDOUT_FILENO);
        const std::string folderArg = folder.string();
        const char* sizeArg = size == StoreSize::Full ? "full" : "small";
        char* const args[] = {const_cast<char*>(NURVEL_SAVE_LOOP), const_cast<char*>(folderArg.c_str()),
                              const_cast<char*>(sizeArg), nullptr};
        if (::posix_spawn(&m_pid, NURVEL_SAVE_LOOP, &actions, nullptr, args, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(toLoop[0]);
        ::close(fromLoop[1]);
        m_to = toLoop[1];
        m_from = fromLoop[0];
    }

    ~SaveLoop()
    {
        ::close(m_to);
        ::close(m_from);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }

    bool Running() const { return m_pid > 0; }

    void Send(char command) { EXPECT_EQ(::write(m_to, &command, 1), 1); }

    // The next byte, or '\0' when the loop ended.
    char Receive()
    {
        char byte = '\0';
        return Read(&byte, 1) ? byte : '\0';
    }

    pid_t ReceivePid()
    {
        pid_t pid = -1;
        return Read(&pid, sizeof pid) ? pid : -1;
    }

private:
    bool Read(void* buffer, std::size_t count)
    {
        auto* bytes = static_cast<char*>(buffer);
        while (count > 0) {
            const ssize_t got = ::read(m_from, bytes, count);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            bytes += got;
            count -= static_cast<std::size_t>(got);
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_to = -1;
    int m_from = -1;
};

// What a killed writer had finished: saves of the record file and of the
// system file.
struct Finished {
    int records = 0;
    int systems = 0;
};

// The content of the file after `saves` finished saves of a writer that
// began with content `first` over a file that held `before`.
int ContentAfter(int saves, int first, int before)
{
    return saves == 0 ? before : first ^ ((saves - 1) & 1);
}

// Checks a file after a kill against the content of its last finished
// save (old) and of the save that was going on (new), and counts which it
// is. The content the file holds, -1 for neither.
int OldOrNew(const std::string& file, const std::array<std::string, 2>& contents, int saves, int first,
             int before, int& olds, int& news)
{
    const int old = ContentAfter(saves, first, before);
    const int now = ContentAfter(saves + 1, first, before);
    if (file == contents[old]) {
        ++olds;
        return old;
    }
    if (file == contents[now]) {
        ++news;
        return now;
    }
    return -1;
}

// A file left by a killed save: hidden, named after the file it was
// saving, and no record file by name or pattern.
bool IsLeftoverOf(const std::string& entry, const std::string& name)
{
    const std::string prefix = "." + name + ".nurvel-save-";
    return entry.starts_with(prefix) && entry.size() == prefix.size() + 6
           && ::fnmatch("*.kid", entry.c_str(), 0) != 0;
}

struct Tally {
    int oldRecord = 0;
    int newRecord = 0;
    int oldSystem = 0;
    int newSystem = 0;
    int leftovers = 0;
};

struct KillCase {
    const char* name;
    StoreSize size;
    std::size_t length;  // of content 0
};

const KillCase kKillCases[] = {
    {"Small", StoreSize::Small, kSmallLength},
    {"Full", StoreSize::Full, kFullLength},
};

void PrintTo(const KillCase& c, std::ostream* out)
{
    *out << c.name;
}

class KillTest : public ::testing::TestWithParam<KillCase> {
protected:
    void SetUp() override
    {
        m_folder = fs::absolute(std::string("killed-") + GetParam().name);
        fs::remove_all(m_folder);
        fs::create_directory(m_folder);
    }

    std::string Record() const { return store_test::ReadBytes(m_folder / "kid.kid"); }
    std::string System() const { return store_test::ReadBytes(m_folder / "nurvel.sys"); }

    // Checks the folder after a kill: the two files, and at most one
    // leftover of each, as every save removes the earlier ones first.
    void ExpectOnlyTheFilesAndLeftovers(Tally& tally)
    {
        int leftovers[2] = {0, 0};
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            const std::string name = entry.path().filename().string();
            if (name == "kid.kid" || name == "nurvel.sys")
                continue;
            if (IsLeftoverOf(name, "kid.kid"))
                ++leftovers[0];
            else if (IsLeftoverOf(name, "nurvel.sys"))
                ++leftovers[1];
            else
                ADD_FAILURE() << "unexpected file " << name;
        }
        EXPECT_LE(leftovers[0], 1);
        EXPECT_LE(leftovers[1], 1);
        tally.leftovers += leftovers[0] + leftovers[1];
    }

    fs::path m_folder;
};

TEST_P(KillTest, RecordFileIsOldOrNewAfterEveryKill)
{
    SaveLoop loop(m_folder, GetParam().size);
    ASSERT_TRUE(loop.Running());
    std::array<std::string, 2> records;
    std::array<std::string, 2> systems;
    for (int content : {1, 0}) {
        loop.Send(static_cast<char>('A' + content));
        ASSERT_EQ(loop.Receive(), 'd');
        records[content] = Record();
        systems[content] = System();
    }
    ASSERT_EQ(records[0].size(), GetParam().length);
    ASSERT_EQ(records[1].size(), GetParam().length - sizeof(layout::GrowthRecord));
    ASSERT_EQ(systems[0], std::string("\x07\x00", 2) + "kid.kid");
    ASSERT_EQ(systems[1], std::string("\x09\x00", 2) + "./kid.kid");

    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Kills fall in the writer's first save of the record file and somewhat
    // beyond its end. That end is first measured on a writer left to save a
    // few times, then followed kill by kill, as the machine's load moves it:
    // the window grows after a kill that came before the end and shrinks
    // after one that came after it, until three kills in four come before.
    constexpr double kBeforeShare = 0.75;
    constexpr double kStep = 0.04;
    constexpr double kShortest = 10;  // microseconds, so that the window can grow again
    double window = 0;
    int currentRecord = 0;
    int currentSystem = 0;
    Tally tally;
    for (int kill = 0; kill < kKills; ++kill) {
        const int first = currentRecord ^ 1;
        loop.Send(static_cast<char>('a' + first));
        const pid_t writer = loop.ReceivePid();
        ASSERT_GT(writer, 0);
        Finished finished;
        if (kill == 0) {
            const auto start = std::chrono::steady_clock::now();
            while (finished.systems < 8) {
                const char progress = loop.Receive();
                ASSERT_TRUE(progress == 'r' || progress == 's') << progress;
                if (progress == 'r' && finished.records == 0)
                    window = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                                 .count()
                             / kBeforeShare;
                ++(progress == 'r' ? finished.records : finished.systems);
            }
        } else {
            std::uniform_real_distribution<double> delay(0, window);
            std::this_thread::sleep_for(std::chrono::duration<double, std::micro>(delay(random)));
        }
        ASSERT_EQ(::kill(writer, SIGKILL), 0);
        loop.Send('w');
        for (char progress; (progress = loop.Receive()) != 'k';) {
            ASSERT_TRUE(progress == 'r' || progress == 's') << "kill " << kill << ": " << progress;
            ++(progress == 'r' ? finished.records : finished.systems);
        }

        currentRecord = OldOrNew(Record(), records, finished.records, first, currentRecord, tally.oldRecord,
                                 tally.newRecord);
        ASSERT_GE(currentRecord, 0) << "kill " << kill << " after " << finished.records
                                    << " saves left a record file neither old nor new";
        currentSystem = OldOrNew(System(), systems, finished.systems, first, currentSystem, tally.oldSystem,
                                 tally.newSystem);
        ASSERT_GE(currentSystem, 0) << "kill " << kill << " after " << finished.systems
                                    << " saves left a system file neither old nor new";
        ExpectOnlyTheFilesAndLeftovers(tally);
        if (kill > 0) {
            const bool before = finished.records == 0;
            window = std::max(window * std::exp(kStep * (before ? 1 - kBeforeShare : -kBeforeShare)), kShortest);
        }
    }

    // A save that runs to its end takes every leftover of its file with it.
    const int last = currentRecord ^ 1;
    loop.Send(static_cast<char>('A' + last));
    ASSERT_EQ(loop.Receive(), 'd');
    EXPECT_EQ(Record(), records[last]);
    EXPECT_EQ(System(), systems[last]);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 2);

    // Kills that all fell before the first save ended, or all after it,
    // would not have tested the moment that counts.
    EXPECT_GT(tally.oldRecord, 0);
    EXPECT_GT(tally.newRecord, 0);
    std::cout << GetParam().name << ": " << kKills << " kills, last window " << static_cast<long>(window)
              << " us; record file old " << tally.oldRecord << ", new " << tally.newRecord
              << "; system file old " << tally.oldSystem << ", new " << tally.newSystem << "; leftovers "
              << tally.leftovers << "\n";
}

INSTANTIATE_TEST_SUITE_P(Sizes, KillTest, ::testing::ValuesIn(kKillCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
