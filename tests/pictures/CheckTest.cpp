// The command line's check of the pictures a record file names.
#include "pictures/Check.h"

#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"
#include "tests/pictures/BmpBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// Runs CheckRecordFile on a record file the test has written itself, then compares the return
// value and the text on both streams. SetUp lays out kids/ with bitmaps that load and one cut off
// after four bytes. A test adds cards to the store, WriteKidFile saves them and empties the store,
// and Check then has just the file to go by. Pictures are named relative to the record file's
// folder or by an absolute path.
class CheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Deletes whatever the working directory holds, so these tests must run in a scratch
        // directory.
        for (const auto& entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(entry.path());
        std::filesystem::create_directory("kids");
        BmpLayout photo;
        photo.width = 3;
        photo.height = 2;
        photo.bits = PackBits(3, 2, 24, {1, 2, 3, 4, 5, 6});
        ASSERT_TRUE(WriteFileBytes("kids/good.bmp", BuildBmp(photo)));
        ASSERT_TRUE(WriteFileBytes("kids/CARD.BMP", BuildBmp(photo)));
        ASSERT_TRUE(WriteFileBytes("kids/broken.bmp", {'B', 'M', 1, 2}));
        EmptyStore();
        ASSERT_TRUE(MakeEmptyKidInfo());
    }
    void TearDown() override { EmptyStore(); }

    static void AddPortrait(const std::string& file)
    {
        // Relies on MakeEmptyPortrait leaving the new portrait selected. A failed ASSERT leaves
        // this helper, not the calling test.
        ASSERT_TRUE(MakeEmptyPortrait());
        SetField(Portraits[SelPortrait]->File, file);
    }

    // Writes the store to kids/anna.kid and empties it.
    static void WriteKidFile()
    {
        SetField(FileName, "kids/anna.kid");
        ASSERT_TRUE(WriteNurvel());
        EmptyStore();
    }

    int Check(const std::string& path)
    {
        out.str("");
        err.str("");
        return CheckRecordFile(path, out, err);
    }

    std::ostringstream out;
    std::ostringstream err;
};

// Three portraits, one print and the second contact make 5 pictures; the contact with "NONE" is
// not counted. One failure is enough for the return value 1.
TEST_F(CheckTest, ReportsEachPictureThatDoesNotLoad)
{
    AddPortrait("good.bmp");
    AddPortrait("missing.bmp");
    AddPortrait("anna pictures/IMG_20240712_153012.jpg");
    ASSERT_TRUE(MakeEmptyPrint());
    SetField(Prints[0]->File, "C:\\KIDS\\CARD.BMP");  // found by its name beside the record file
    ASSERT_TRUE(MakeEmptyContact());                  // "NONE": no photo to check
    ASSERT_TRUE(MakeEmptyContact());
    SetField(Contacts[1]->File, "broken.bmp");
    WriteKidFile();

    EXPECT_EQ(Check("kids/anna.kid"), 1);
    EXPECT_EQ(err.str(), "missing.bmp: Picture file is missing\n"
                         "anna pictures/IMG_20240712_153012.jpg: Picture file is missing\n"
                         "broken.bmp: Not a Windows 3.x bitmap file\n");
    EXPECT_EQ(out.str(), "5 pictures checked, 3 failed\n");
}

TEST_F(CheckTest, AllPicturesLoadingIsSuccess)
{
    AddPortrait("good.bmp");
    AddPortrait((std::filesystem::current_path() / "kids/good.bmp").string());
    WriteKidFile();
    EXPECT_EQ(Check("kids/anna.kid"), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), "2 pictures checked, 0 failed\n");
}

// An unreadable record file returns 1 although the summary counts no failed picture.
TEST_F(CheckTest, RecordFileThatDoesNotLoadFails)
{
    EXPECT_EQ(Check("kids/none.kid"), 1);
    EXPECT_NE(err.str().find("kids/none.kid"), std::string::npos);
    EXPECT_EQ(out.str(), "0 pictures checked, 0 failed\n");
}

}  // namespace
