// Which path a chosen photo is stored as, and which file a stored path opens.
#include "pictures/PhotoPath.h"

#include "store/Unicode.h"
#include "tests/pictures/BmpBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Repeated(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// One row of the suite below. An empty `stored` means the path must be refused, which is not the
// same as an empty string.
struct StoreCase {
    const char* name;
    std::string chosen;
    std::string recordFile;
    std::optional<std::string> stored;
};

// Paths under a root that does not exist: no file needs to be there.
const std::string kRoot = "/nurvel-photo-test";
// With ".bmp" this makes 44 characters, so five more give 49, the longest path that fits, and six
// give 50.
const std::string k40 = std::string(40, 'x');

// Deletes everything in the current working directory, so these tests must run in a scratch folder
// of their own.
void EmptyScratchFolder()
{
    for (const auto& entry : fs::directory_iterator("."))
        fs::remove_all(entry.path());
}

class StoredPhotoPathTest : public ::testing::TestWithParam<StoreCase> {};

// Compares optionals, so a refusal expected by a row is checked just as strictly as a stored path.
TEST_P(StoredPhotoPathTest, StoresWhatFits)
{
    const StoreCase& c = GetParam();
    EXPECT_EQ(StoredPhotoPath(c.chosen, c.recordFile), c.stored);
}

// "kidsold" begins with the letters of "kids", so comparing the paths as plain text would wrongly
// place it below the record file's folder. The lambda turns `name` into the test's name, which is
// why the names hold letters only and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredPhotoPathTest,
    ::testing::Values(
        StoreCase{"BesideTheRecordFile", kRoot + "/kids/anna.bmp", kRoot + "/kids/anna.kid", "anna.bmp"},
        StoreCase{"InAFolderBelow", kRoot + "/kids/photos/1990/anna.bmp", kRoot + "/kids/anna.kid",
                  "photos/1990/anna.bmp"},
        StoreCase{"DotsAreResolvedFirst", kRoot + "/kids/../kids/./anna.bmp", kRoot + "/kids/anna.kid",
                  "anna.bmp"},
        StoreCase{"ElsewhereIsNotStored", kRoot + "/other/a.bmp", kRoot + "/kids/anna.kid", std::nullopt},
        StoreCase{"AFolderNamedAlikeIsNotBelow", kRoot + "/kidsold/a.bmp", kRoot + "/kids/anna.kid",
                  std::nullopt},
        StoreCase{"AboveTheRecordFileIsNotStored", kRoot + "/a.bmp", kRoot + "/kids/anna.kid", std::nullopt},
        StoreCase{"FortyNineCharactersFit", kRoot + "/kids/" + k40 + ".bmp" + std::string(5, 'p'),
                  kRoot + "/kids/anna.kid", k40 + ".bmp" + std::string(5, 'p')},
        StoreCase{"FiftyCharactersBesideDoNotFit", kRoot + "/kids/" + k40 + ".bmp" + std::string(6, 'p'),
                  kRoot + "/kids/anna.kid", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A record file name without a folder part gives nothing to compare against, so the current folder
// stands in, for an absolute chosen path as well as a relative one.
TEST(StoredPhotoPath, BareRecordFileNameMeansTheCurrentFolder)
{
    EXPECT_EQ(StoredPhotoPath((fs::current_path() / "sub" / "a.bmp").string(), "ex16clr.kid"), "sub/a.bmp");
    EXPECT_EQ(StoredPhotoPath("a.bmp", "ex16clr.kid"), "a.bmp");
}

// As text, link/kids and real/kids have nothing in common; the result is right only if links are
// followed before the folders are compared.
TEST(StoredPhotoPath, LinkedFolderCountsAsTheFolderItLeadsTo)
{
    // Leftovers of an earlier run would make creating the link fail. fs::remove takes away the
    // link itself and leaves its target alone.
    fs::remove_all("real");
    fs::remove("link");
    fs::create_directories("real/kids");
    fs::create_directory_symlink(fs::absolute("real"), "link");
    EXPECT_EQ(StoredPhotoPath((fs::current_path() / "link/kids/a.bmp").string(), "real/kids/anna.kid"), "a.bmp");
}

// Photos from elsewhere taken into "anna pictures" beside kids/anna.kid.
class TakePhotoTest : public ::testing::Test {
protected:
    // Also called directly by the table test below, so it has to work on a folder that is already
    // in use.
    void SetUp() override
    {
        EmptyScratchFolder();
        fs::create_directories("kids/anna pictures");
        fs::create_directory("elsewhere");
    }
};

// "anna pictures/" takes 14 of the 49 characters and leaves 35 for the name. The extension and the
// number are kept whole and the stem is cut: 30 + ".jpeg", 31 + ".jpg", or 27 + " (2)" + ".jpg"
// are each 35.
TEST_F(TakePhotoTest, CopiesUnderANameThatIsFreeAndFits)
{
    struct Case {
        std::string name;                // the photo's name, Windows-1252
        std::vector<std::string> taken;  // already in the pictures folder
        std::string stored;
    };
    const std::string long60 = std::string(60, 'n');
    const Case cases[] = {
        {"IMG_20240712_153012.jpg", {}, "anna pictures/IMG_20240712_153012.jpg"},
        {"IMG.jpg", {"IMG.jpg"}, "anna pictures/IMG (2).jpg"},
        {"IMG.jpg", {"IMG.jpg", "IMG (2).jpg"}, "anna pictures/IMG (3).jpg"},
        {"noextension", {}, "anna pictures/noextension"},
        {long60 + ".jpeg", {}, "anna pictures/" + std::string(30, 'n') + ".jpeg"},
        {long60 + ".jpg", {std::string(31, 'n') + ".jpg"}, "anna pictures/" + std::string(27, 'n') + " (2).jpg"},
        {"caf\u00e9 au lait.png", {"caf\u00e9 au lait.png"}, "anna pictures/caf\u00e9 au lait (2).png"},
        {"\u738b\u5c0f\u660e.png", {}, "anna pictures/\u738b\u5c0f\u660e.png"},
        {Repeated("\u738b", 40) + ".png", {}, "anna pictures/" + Repeated("\u738b", 31) + ".png"},
    };
    for (const Case& c : cases) {
        // Each row starts from empty folders; otherwise the copy made by one row would occupy a
        // name the next row expects to be free.
        SetUp();
        // These files hold other bytes than the photo, so the read-back below shows that the
        // stored path leads to the new copy.
        for (const std::string& taken : c.taken)
            ASSERT_TRUE(WriteFileBytes("kids/anna pictures/" + taken, {'o', 'l', 'd'}));
        ASSERT_TRUE(WriteFileBytes("elsewhere/" + std::string(c.name), {'B', 'M', 7}));
        const TakenPhoto taken = TakePhoto("elsewhere/" + c.name, "kids/anna.kid");
        // Must stop the test on a mismatch, because the next lines dereference the optional.
        ASSERT_EQ(taken.stored, c.stored) << c.name << ": " << taken.text;
        // The limit counts characters, not bytes: the last row's path is 49 characters but 111
        // bytes long.
        EXPECT_LE(CountChars(*taken.stored), MaxPhotoPath);
        EXPECT_EQ(ReadFileBytes("kids/" + *taken.stored),
                  (std::vector<std::uint8_t>{'B', 'M', 7}))
            << c.name;
    }
}

// Forty letters and " pictures" make 49 characters, and the slash is the fiftieth, so no photo
// name could fit. The refusal must come before the folder is made.
TEST_F(TakePhotoTest, ARecordFileNameTooLongForItsPicturesFolderIsRefused)
{
    ASSERT_TRUE(WriteFileBytes("elsewhere/a.bmp", {'B', 'M'}));
    const std::string record = "kids/" + std::string(40, 'r') + ".kid";
    const TakenPhoto taken = TakePhoto("elsewhere/a.bmp", record);
    EXPECT_EQ(taken.stored, std::nullopt);
    EXPECT_STREQ(taken.caption, PhotoPathTooLongCaption);
    EXPECT_FALSE(fs::exists("kids/" + std::string(40, 'r') + " pictures"));
}

class ResolvePhotoPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // twice.bmp lies in both folders and here.bmp only in the current one, which shows the
        // search order. Case.bmp and case.bmp need a file system that tells upper from lower case.
        EmptyScratchFolder();
        fs::create_directories("kids/photos");
        for (const char* file : {"kids/anna.bmp", "kids/photos/ball.bmp", "kids/BEACH.BMP", "kids/twice.bmp",
                                 "twice.bmp", "here.bmp", "kids/Case.bmp", "kids/case.bmp"})
            ASSERT_TRUE(WriteFileBytes(file, {'B', 'M'}));
    }
};

// A path that leads nowhere as written is searched for by its last part in the record file's
// folder, an exact name before one differing in case. CASE.BMP matches two files only loosely and
// is expected to give Case.bmp. When nothing is found, the stored text comes back unchanged.
TEST_F(ResolvePhotoPathTest, FindsStoredPathsFromTheRecordFileFolderFirst)
{
    struct Case {
        std::string stored;
        std::string opened;
    };
    const std::string absolute = (fs::current_path() / "kids/anna.bmp").string();
    const Case cases[] = {
        {"anna.bmp", "kids/anna.bmp"},
        {"photos/ball.bmp", "kids/photos/ball.bmp"},
        {"twice.bmp", "kids/twice.bmp"},
        {"here.bmp", "here.bmp"},
        {absolute, absolute},
        {"C:\\KIDS\\BEACH.BMP", "kids/BEACH.BMP"},
        {"C:\\KIDS\\beach.bmp", "kids/BEACH.BMP"},
        {"/old/place/Anna.Bmp", "kids/anna.bmp"},
        {"C:\\KIDS\\CASE.BMP", "kids/Case.bmp"},
        {"C:\\KIDS\\case.bmp", "kids/case.bmp"},
        {"C:\\KIDS\\GONE.BMP", "C:\\KIDS\\GONE.BMP"},
        {"gone.bmp", "gone.bmp"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePhotoPath(c.stored, "kids/anna.kid"), c.opened) << c.stored;
}

// The result carries no "./" in front, whether the name was found directly or by ignoring case.
TEST_F(ResolvePhotoPathTest, BareRecordFileNameLooksInTheCurrentFolder)
{
    EXPECT_EQ(ResolvePhotoPath("here.bmp", "ex16clr.kid"), "here.bmp");
    EXPECT_EQ(ResolvePhotoPath("C:\\KIDS\\HERE.BMP", "ex16clr.kid"), "here.bmp");
}

// kids/photos exists and matches when case is ignored, so only the check for a regular file keeps
// it from being returned.
TEST_F(ResolvePhotoPathTest, FoldersAreNotPhotos)
{
    EXPECT_EQ(ResolvePhotoPath("C:\\KIDS\\PHOTOS", "kids/anna.kid"), "C:\\KIDS\\PHOTOS");
}

}  // namespace
