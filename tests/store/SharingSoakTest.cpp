// Two writer processes through a few hundred random adds, changes and
// deletes on one record file, with sync-style replaces between: nothing is
// lost (see ShareSoak.cpp).
#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

TEST(SharingSoakTest, TwoWritersLoseNothing)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "soak";
    for (const char* seed : {"1", "2"}) {
        SCOPED_TRACE(seed);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        const std::string command = std::string(NURVEL_SHARE_SOAK) + " '" + folder.string() + "' 150 " + seed;
        std::FILE* run = ::popen(command.c_str(), "r");
        ASSERT_NE(run, nullptr);
        char line[512] = {};
        const bool said = std::fgets(line, sizeof line, run) != nullptr;
        const int status = ::pclose(run);
        ASSERT_TRUE(said);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line;
        EXPECT_NE(std::string(line).find("lost 0, extra 0"), std::string::npos) << line;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
