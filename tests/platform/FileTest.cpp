/*
 * Tests the platform's file layer on real files: the handle calls that open, read, write and seek,
 * and SaveFile, whose content reaches its target at Commit. The fixture empties the folder "files"
 * under the working directory before each test, so counts and listings of it are exact; two runs
 * sharing a working directory would disturb each other. Contents, Entries and Names inspect the
 * result through the standard library, independently of the calls under test.
 */
#include "platform/File.h"

#include <gtest/gtest.h>

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Binary mode hands the bytes over unchanged. A file that cannot be opened gives an empty string,
// the same as an empty file.
std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts hidden files too, which is how the temporary file of a save shows up. A subfolder counts
// as one entry.
std::size_t Entries(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing happens at the start, so leftovers of an aborted run do no harm; a missing
        // folder is no error to remove_all.
        fs::remove_all("files");
        fs::create_directory("files");
    }
};

TEST_F(FileTest, ReadOnlyFileOpensOnlyForReading)
{
    std::ofstream("files/ro") << "data";
    // The kernel lets root write in spite of these bits, so under root the refusals below depend
    // on the calls looking at the mode themselves.
    fs::permissions("files/ro", fs::perms::owner_read | fs::perms::group_read);

    EXPECT_EQ(lopen("files/ro", OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(lopen("files/ro", OF_READWRITE | OF_SHARE_DENY_WRITE), HFILE_ERROR);
    // Creating would normally empty an existing file; the content check that follows shows the
    // refusal came before any truncation.
    EXPECT_EQ(lcreat("files/ro", 0), HFILE_ERROR);
    EXPECT_EQ(Contents("files/ro"), "data");
    const HFILE file = lopen("files/ro", OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(lclose(file), 0);
}

TEST_F(FileTest, OnlyPlainFilesOpen)
{
    EXPECT_EQ(lopen("files", OF_READ), HFILE_ERROR);
    EXPECT_EQ(lopen("files/missing", OF_READWRITE), HFILE_ERROR);
    EXPECT_EQ(lopen("", OF_READ), HFILE_ERROR);
    // The explicit length 7 keeps the NUL and the x behind it in the path; without it the string
    // would end at "files".
    EXPECT_EQ(lopen(std::string("files\0x", 7), OF_READ), HFILE_ERROR);
}

TEST_F(FileTest, ReadsComeShortOnlyAtTheEnd)
{
    const HFILE file = lcreat("files/\xC3\xA9t\xC3\xA9", 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(lwrite(file, "abcdef", 6), 6);
    EXPECT_EQ(llseek(file, 2, FILE_BEGIN), 2);
    char buffer[8] = {};
    // Six bytes less the two skipped leave four, so a request for 8 returns 4. The next read
    // returns 0, which means the end and not an error.
    EXPECT_EQ(lread(file, buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "cdef");
    EXPECT_EQ(lread(file, buffer, 8), 0);
    EXPECT_EQ(llseek(file, -1, FILE_END), 5);
    EXPECT_EQ(lclose(file), 0);
    EXPECT_EQ(Contents("files/\xC3\xA9t\xC3\xA9"), "abcdef");
}

// Paths are the file system's own UTF-8 names, in any script.
TEST_F(FileTest, NamesInAnyScriptAreTheFileSystemsNames)
{
    for (const char* name : {"\xC5\x81ucja.kid", "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E.kid",
                             "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF.kid", "\xF0\x9F\x98\x80.kid"}) {
        const std::string path = std::string("files/") + name;
        {
            SaveFile save(path);
            ASSERT_TRUE(save.Open()) << name;
            ASSERT_TRUE(save.Write("kid", 3)) << name;
            ASSERT_TRUE(save.Commit()) << name;
        }
        EXPECT_TRUE(fs::exists(fs::u8path(path))) << name;
        EXPECT_TRUE(FileExists(path)) << name;
        const HFILE file = lopen(path, OF_READWRITE);
        ASSERT_NE(file, HFILE_ERROR) << name;
        char buffer[4] = {};
        EXPECT_EQ(lread(file, buffer, 4), 3);
        EXPECT_EQ(std::string(buffer, 3), "kid");
        EXPECT_EQ(lclose(file), 0);
    }
    // One entry for each name: no save left its temporary file behind, and no two names fell
    // together.
    EXPECT_EQ(Entries("files"), 4u);
}

TEST_F(FileTest, SaveFileReplacesTheWholeFileOnCommit)
{
    // The old content is longer than the new, so writing over it in place would leave 97 of its
    // bytes behind "new".
    std::ofstream("files/kid") << std::string(100, 'o');
    // Mode 0604 differs from what a new file usually gets, so finding it after the commit shows
    // that it was carried over.
    fs::permissions("files/kid", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    {
        SaveFile save("files/kid");
        ASSERT_TRUE(save.Open());
        ASSERT_TRUE(save.Write("new", 3));
        // Until Commit a reader still finds the complete old content.
        EXPECT_EQ(Contents("files/kid"), std::string(100, 'o'));
        ASSERT_TRUE(save.Commit());
        EXPECT_FALSE(save.Write("more", 4));
    }
    EXPECT_EQ(Contents("files/kid"), "new");
    EXPECT_EQ(fs::status("files/kid").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_EQ(Entries("files"), 1u);
}

TEST_F(FileTest, ReplacedFileKeepsItsOwner)
{
    std::ofstream("files/kid") << "old";
    // The numeric ids need no account behind them, but changing the owner takes privilege, so an
    // ordinary user's run skips the rest.
    if (::chown("files/kid", 4321, 4321) != 0)
        GTEST_SKIP() << "only an administrator can give a file away";
    SaveFile save("files/kid");
    ASSERT_TRUE(save.Open());
    ASSERT_TRUE(save.Commit());
    struct stat status {};
    ASSERT_EQ(::stat("files/kid", &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4321u);
}

TEST_F(FileTest, UncommittedSaveFileLeavesNoTrace)
{
    std::ofstream("files/kid") << "old";
    {
        SaveFile save("files/kid");
        ASSERT_TRUE(save.Open());
        ASSERT_TRUE(save.Write("new", 3));
        // The old file and the temporary one beside it. Leaving the block without Commit has to
        // remove the latter.
        EXPECT_EQ(Entries("files"), 2u);
    }
    EXPECT_EQ(Contents("files/kid"), "old");
    EXPECT_EQ(Entries("files"), 1u);
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes lists comparable and puts names with a leading
    // dot before those starting with a letter.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FileTest, SaveInProgressIsNoRecordFile)
{
    std::ofstream("files/ann.kid") << "old";
    SaveFile save("files/ann.kid");
    ASSERT_TRUE(save.Open());
    ASSERT_TRUE(save.Write("new", 3));

    const auto names = Names("files");
    ASSERT_EQ(names.size(), 2u);
    const std::string& temporary = names[0];
    EXPECT_TRUE(temporary.starts_with(".ann.kid.nurvel-save-")) << temporary;
    // The six extra characters are the ones mkostemp fills in.
    EXPECT_EQ(temporary.size(), std::string(".ann.kid.nurvel-save-").size() + 6) << temporary;
    // Without FNM_PERIOD the star also matches a leading dot, so it is the ending, not being
    // hidden, that keeps this name out of "*.kid".
    EXPECT_NE(::fnmatch("*.kid", temporary.c_str(), 0), 0) << temporary;
    EXPECT_EQ(names[1], "ann.kid");
}

// What a killed save left beside its file goes with the next save of that
// file; everything else stays.
TEST_F(FileTest, SaveRemovesWhatKilledSavesOfItsFileLeft)
{
    std::ofstream("files/kid") << "old";
    for (const char* name : {".kid.nurvel-save-Ab12Cd", ".kid.nurvel-save-zzzzzz"})
        std::ofstream(fs::path("files") / name) << "left by a kill";
    const std::vector<std::string> kept = {
        ".kid.nurvel-save-Ab12C",    // not a name mkostemp makes
        ".kid.nurvel-save-Ab12Cde",  // nor this
        ".kid.x.nurvel-save-Ab12Cd", // the file "kid.x"
        ".kid2.nurvel-save-Ab12Cd",  // the file "kid2"
        "kid.nurvel-save-Ab12Cd",    // not hidden
    };
    for (const std::string& name : kept)
        std::ofstream(fs::path("files") / name) << "someone else's";
    // "folder" has six letters, so this name fits the leftover pattern exactly; being a directory
    // is what spares it.
    fs::create_directory("files/.kid.nurvel-save-folder");

    SaveFile save("files/kid");
    ASSERT_TRUE(save.Open());
    ASSERT_TRUE(save.Write("new", 3));
    ASSERT_TRUE(save.Commit());

    std::vector<std::string> expected = kept;
    expected.push_back(".kid.nurvel-save-folder");
    expected.push_back("kid");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names("files"), expected);
    EXPECT_EQ(Contents("files/kid"), "new");
}

TEST_F(FileTest, SaveOfTheSameFileRunningAtTheSameTimeIsNoLeftover)
{
    std::ofstream("files/kid") << "old";
    SaveFile first("files/kid");
    ASSERT_TRUE(first.Open());
    // From here the first save's temporary file bears a leftover's name while still in use, and
    // the second save must leave it alone.
    ASSERT_TRUE(first.Write("first", 5));
    {
        SaveFile second("files/kid");
        ASSERT_TRUE(second.Open());
        ASSERT_TRUE(second.Write("second", 6));
        ASSERT_TRUE(second.Commit());
    }
    EXPECT_EQ(Contents("files/kid"), "second");

    // The last commit wins, whichever save was opened first.
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(Contents("files/kid"), "first");
    EXPECT_EQ(Entries("files"), 1u);
}

TEST_F(FileTest, NewFileGetsTheUsualPermissions)
{
    // The mask belongs to the whole process, hence the restore below. With 022, the usual 0666
    // becomes 0644.
    const mode_t mask = umask(022);
    {
        SaveFile save("files/fresh");
        ASSERT_TRUE(save.Open());
        ASSERT_TRUE(save.Write("x", 1));
        ASSERT_TRUE(save.Commit());
    }
    umask(mask);
    EXPECT_EQ(fs::status("files/fresh").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
