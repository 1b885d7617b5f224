// The user's folder ~/Nurvel that --home makes ready: made once, examples
// copied in when absent, nothing there ever replaced.
#include "app/HomeFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Runs PrepareHomeFolder and HomeOfUser against real folders on the disk. The fixture rebuilds a
// scratch tree under t before each of its tests, with a home folder and a data folder that holds
// the three examples; Prepare hands both on and keeps the messages. The tests then compare the
// returned path, the messages and the bytes found in the folder. The last test uses no tree but
// changes HOME for the whole process, so it puts the old value back at its end.
constexpr std::string_view kFiles[] = {"ex16clr.kid", "beach16.bmp", "ex256clr.kid"};

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, std::string_view content) { std::ofstream(path, std::ios::binary) << content; }

class HomeFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all("t");
        fs::create_directories(m_home);
        fs::create_directories(m_data);
        // The explicit length 4 is needed because the tail starts with a null byte and would
        // otherwise be taken as empty. A copy that stops at a null or translates line ends then
        // differs from its source.
        for (const std::string_view file : kFiles)
            Write(m_data / file, std::string("example ") + std::string(file) + std::string("\0\r\n\xff", 4));
    }

    // Clears the messages first, so after a second call m_problems holds only what that call
    // reported.
    std::optional<fs::path> Prepare()
    {
        m_problems.str({});
        return PrepareHomeFolder(m_home, m_data, kFiles, m_problems);
    }

    // Must stay above m_folder, which is built from it: members are initialized in the order they
    // are declared.
    fs::path m_home = fs::absolute("t/home");
    fs::path m_data = fs::absolute("t/data");
    fs::path m_folder = m_home / "Nurvel";
    std::ostringstream m_problems;
};

TEST_F(HomeFolderTest, FirstStartMakesThePrivateFolderWithEveryExample)
{
    ASSERT_EQ(Prepare(), m_folder);
    EXPECT_EQ(m_problems.str(), "");
    struct stat status {};
    ASSERT_EQ(::stat(m_folder.c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    for (const std::string_view file : kFiles)
        EXPECT_EQ(Contents(m_folder / file), Contents(m_data / file)) << file;
    // Three entries mean the examples and nothing else, such as a leftover temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 3);
}

TEST_F(HomeFolderTest, LaterStartsLeaveWhatIsThereAndBringBackWhatIsMissing)
{
    ASSERT_EQ(Prepare(), m_folder);
    Write(m_folder / "ex16clr.kid", "changed by the family");
    fs::remove(m_folder / "beach16.bmp");
    // The copied example still holds the final name, so the link is made under another one. Once
    // the example is removed, rename moves the link itself and does not follow it to its absent
    // target.
    fs::create_symlink(m_home / "nowhere", m_folder / "ex256clr.kid.tmp");
    fs::remove(m_folder / "ex256clr.kid");
    fs::rename(m_folder / "ex256clr.kid.tmp", m_folder / "ex256clr.kid");

    ASSERT_EQ(Prepare(), m_folder);
    EXPECT_EQ(m_problems.str(), "");
    EXPECT_EQ(Contents(m_folder / "ex16clr.kid"), "changed by the family");
    EXPECT_EQ(Contents(m_folder / "beach16.bmp"), Contents(m_data / "beach16.bmp"));
    // A dangling link counts as a file there: not replaced, not written through.
    EXPECT_TRUE(fs::is_symlink(m_folder / "ex256clr.kid"));
    EXPECT_FALSE(fs::exists(m_home / "nowhere"));
}

TEST_F(HomeFolderTest, ExistingFolderIsUsedAsItIs)
{
    fs::create_directory(m_folder);
    // Mode 0750 differs from the 0700 of a newly made folder, so a reset of the permissions would
    // show.
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ASSERT_EQ(Prepare(), m_folder);
    EXPECT_EQ(fs::status(m_folder).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(Contents(m_folder / "ex256clr.kid"), Contents(m_data / "ex256clr.kid"));
}

TEST_F(HomeFolderTest, AMissingExampleIsReportedAndTheRestCopied)
{
    fs::remove(m_data / "beach16.bmp");
    ASSERT_EQ(Prepare(), m_folder);
    EXPECT_EQ(m_problems.str(), (m_data / "beach16.bmp").string() + ": cannot be read: No such file or directory\n");
    EXPECT_FALSE(fs::exists(m_folder / "beach16.bmp"));
    EXPECT_EQ(Contents(m_folder / "ex16clr.kid"), Contents(m_data / "ex16clr.kid"));
}

TEST_F(HomeFolderTest, NoFolderToWorkInIsAProblem)
{
    struct Case {
        const char* name;
        fs::path home;
        bool nurvelIsAFile;
        std::string problem;
    };
    const Case cases[] = {
        {"no home", {}, false, "nurvel: no home folder is known for this user\n"},
        {"home absent", fs::absolute("t/gone"), false,
         fs::absolute("t/gone/Nurvel").string() + ": cannot be made: No such file or directory\n"},
        {"Nurvel is a file", m_home, true, m_folder.string() + ": is not a folder\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.nurvelIsAFile)
            Write(m_folder, "a file");
        std::ostringstream problems;
        EXPECT_EQ(PrepareHomeFolder(c.home, m_data, kFiles, problems), std::nullopt);
        EXPECT_EQ(problems.str(), c.problem);
    }
    EXPECT_EQ(Contents(m_folder), "a file");
}

TEST(HomeOfUserTest, AbsoluteHomeVariableElseThePasswordEntry)
{
    const char* saved = std::getenv("HOME");
    // Copied because the pointer from getenv may no longer be valid once the environment changes.
    const std::string before = saved ? saved : "";
    ::unsetenv("HOME");
    // With HOME unset this is the fallback, and it becomes the expected answer for the relative
    // and the empty value below.
    const fs::path fromPasswords = HomeOfUser();
    ASSERT_FALSE(fromPasswords.empty());
    EXPECT_TRUE(fromPasswords.is_absolute());

    const std::pair<const char*, fs::path> cases[] = {
        {"/somewhere/else", "/somewhere/else"},
        {"relative/home", fromPasswords},
        {"", fromPasswords},
    };
    for (const auto& [variable, expected] : cases) {
        SCOPED_TRACE(variable);
        ::setenv("HOME", variable, 1);
        EXPECT_EQ(HomeOfUser(), expected);
    }
    // Only the null test of saved matters here: a variable that was unset becomes unset again, not
    // empty.
    if (saved)
        ::setenv("HOME", before.c_str(), 1);
    else
        ::unsetenv("HOME");
}

}  // namespace
