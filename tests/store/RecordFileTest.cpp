/*
 * Checks that the global store is written to and read from its record file byte for byte, and what
 * happens when the file is damaged, unreadable or has no room to be saved. Most tests fill the
 * store, write it with WriteNurvel under the name in FileName, empty it, perhaps alter the bytes
 * on disk, and load again with LoadInitialData. The outcome is read from the record globals and
 * from the messages that the fixture logs. Helper classes make a save fail through file size
 * limits, small file systems or read-only folders, and undo that when they go out of scope. The
 * last tests do the same for the small system file that remembers the last file name.
 */
#include "SaveStores.h"
#include "StoreFixture.h"

#include "store/RecordFile.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace save_test;
using namespace store_test;
namespace fs = std::filesystem;

namespace {

constexpr char kSeeHelp[] = "See Help on 'Nurvel Files'";

// Offsets in the file of a store with one record of every kind.
constexpr std::size_t kPortraitCount = 295;
// Each count takes two bytes and is followed by its records, so the next offset is this one plus 2
// plus the record size: 295 + 2 + 867 for one portrait gives 1164. The texts fill the last 800
// bytes, from 3160 to 3960.
constexpr std::size_t kPrintCount = 1164;
constexpr std::size_t kContactCount = 1862;
constexpr std::size_t kImmunizationCount = 2853;
constexpr std::size_t kMedicalCount = 2977;
constexpr std::size_t kGrowthCount = 3076;
constexpr std::size_t kTexts = 3160;
constexpr std::size_t kOneOfEach = 3960;

// Every test here starts without an earlier test's record file or backups.
void RemoveKidFiles()
{
    // The prefix also matches backups such as kid.kid.bak and kid.kid.1.bak, which would otherwise
    // shift the backup name the next test expects.
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().filename().string().starts_with("kid.kid"))
            fs::remove_all(entry.path());
}

// A file cut in its first contact record, which loads only in part.
std::string CutInAContact(const std::string& whole) { return whole.substr(0, kContactCount + 500); }

// Adds the write, empty and load steps to the store fixture. FileName stays set when the store is
// emptied, so a load can follow a write without naming the file again.
class RecordFileTest : public StoreTest {
protected:
    void Use(const std::string& name) { SetField(FileName, name); }

    // The store written to name and then emptied.
    std::string WrittenAndEmptied(const std::string& name)
    {
        Use(name);
        EXPECT_TRUE(WriteNurvel());
        EmptyStore();
        return ReadBytes(name);
    }

    // kid.kid, full but cut in a contact, loaded as far as it goes; its bytes.
    std::string LoadPartlyLoadedFile()
    {
        // Old backups have to go first, because the tests that use this check which backup name is
        // taken.
        RemoveKidFiles();
        FillStore();
        const std::string cut = CutInAContact(WrittenAndEmptied("kid.kid"));
        WriteBytes("kid.kid", cut);
        Use("kid.kid");
        LoadInitialData();
        return cut;
    }

    void ExpectOneFileMessage(const std::string& caption)
    {
        const auto shown = Messages();
        // The assertion ends this helper if the number is wrong, so shown[0] is not read from an
        // empty list. The calling test continues.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, kSeeHelp);
        EXPECT_EQ(shown[0].caption, caption);
        EXPECT_EQ(shown[0].style, platform::MB_OK);
        EXPECT_EQ(shown[0].owner, FakeOwner(RecordKind::Personal));
    }
};

// A record count as the file stores it, low byte first in two bytes: 25 becomes 19 00 in
// hexadecimal and -1 becomes FF FF.
std::string Count(int value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

TEST_F(RecordFileTest, EmptyStoreWritesTheBareLayout)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    Use("empty.kid");
    ASSERT_TRUE(WriteNurvel());

    const std::string bytes = ReadBytes("empty.kid");
    // The 1107 bytes are the personal record's 295, six counts of two bytes and 800 bytes of
    // texts.
    ASSERT_EQ(bytes.size(), 1107u);
    // The first two bytes are the record's memory handle, which is written along with it and need
    // not be zero.
    EXPECT_EQ(bytes.substr(2), std::string(1105, '\0'));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RecordFileTest, StoreWithoutPersonalRecordWritesAnEmptyOne)
{
    Use("nokid.kid");
    ASSERT_TRUE(WriteNurvel());
    EXPECT_EQ(ReadBytes("nokid.kid"), std::string(1107, '\0'));
}

TEST_F(RecordFileTest, TwoPortraitsReadBackWithTheLastSelected)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    ASSERT_EQ(MakeEmptyPortrait(), 1);
    ASSERT_EQ(MakeEmptyPortrait(), 1);
    SetField(Portraits[1]->Title, "Second");
    const std::string bytes = WrittenAndEmptied("two.kid");
    // Two portraits of 867 bytes on top of the bare 1107 make 2841.
    ASSERT_EQ(bytes.size(), 2841u);
    EXPECT_EQ(bytes.substr(295, 2), Count(2));

    LoadInitialData();

    EXPECT_EQ(NumPortrait, 2);
    // Loading leaves the last record of each kind selected, so two portraits give 1 and a kind
    // without records gives -1.
    EXPECT_EQ(SelPortrait, 1);
    EXPECT_EQ(FieldText(Portraits[1]->Title), "Second");
    EXPECT_EQ(SelPrint, -1);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RecordFileTest, EveryKindAndTextSurvivesTheRoundTripByteForByte)
{
    FillStore();
    // A second growth record makes one kind differ from the rest, so mixed-up counts or selections
    // would show.
    ASSERT_EQ(MakeEmptyGrowth(), 1);
    // Bytes behind a NUL are part of the file too.
    TextField(GrowthRecords[1]->Date).ReadFixed("ab\0cd", 5);
    const auto before = Contents();
    const std::string bytes = WrittenAndEmptied("all.kid");
    ASSERT_EQ(bytes.size(), kOneOfEach + sizeof(layout::GrowthRecord));

    LoadInitialData();

    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(Counts(), (std::array<int, 6>{1, 1, 1, 1, 1, 2}));
    EXPECT_EQ(SelGrowth, 1);
    EXPECT_EQ(SelContact, 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RecordFileTest, RewriteAfterDeletingLeavesNoStaleTail)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(MakeEmptyContact(), 1);
    Use("three.kid");
    ASSERT_TRUE(WriteNurvel());
    // Each contact takes 989 bytes, so the file has to shrink from 4074 to 3085 bytes. A write
    // that left the old end in place would keep the longer size.
    ASSERT_EQ(ReadBytes("three.kid").size(), 1107u + 3 * 989);
    SelContact = 2;
    DeleteContact();

    ASSERT_TRUE(WriteNurvel());

    EXPECT_EQ(ReadBytes("three.kid").size(), 1107u + 2 * 989);
    EmptyStore();
    LoadInitialData();
    EXPECT_EQ(NumContact, 2);
}

// A write of a shared file looks again just before it replaces the file:
// another writer's change between its reading and its replacing must show,
// wherever in the file it lies.
TEST_F(RecordFileTest, AFileIsReadWholeAndComparedToItsLastByte)
{
    std::string bytes(3 * 65536 + 17, '\0');
    // The i / 251 part makes the 64 KiB pieces differ. With i * 31 alone they would all be equal,
    // since 65536 * 31 is a multiple of 256, and a piece read twice or out of order would go
    // unnoticed.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31 + i / 251);
    WriteBytes("held.kid", bytes);
    EXPECT_EQ(ReadWholeFile("held.kid"), bytes);

    std::string lastOther = bytes;
    lastOther.back() ^= 1;
    std::string pieceEdgeOther = bytes;
    pieceEdgeOther[65536] ^= 1;
    // The changes sit where reading in pieces is most likely to slip: at the last byte, at the
    // start of the second piece, and at a length one longer or one shorter than the file.
    const struct {
        const char* what;
        std::string asked;
        bool holds;
    } cases[] = {
        {"the same bytes", bytes, true},
        {"the last byte other", lastOther, false},
        {"the first byte of the second 64 KiB other", pieceEdgeOther, false},
        {"one byte more", bytes + 'x', false},
        {"one byte less", bytes.substr(0, bytes.size() - 1), false},
        {"nothing", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileHolds("held.kid", c.asked), c.holds) << c.what;
    WriteBytes("empty.kid", "");
    // An empty file holds the empty content, but a missing one does not, so a deleted file cannot
    // pass for an unchanged empty one.
    EXPECT_TRUE(FileHolds("empty.kid", ""));
    EXPECT_FALSE(FileHolds("missing.kid", ""));
    EXPECT_EQ(ReadWholeFile("missing.kid"), std::nullopt);
}

TEST_F(RecordFileTest, RecordsAreReadIntoTheEntriesJustCreated)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    ASSERT_EQ(MakeEmptyImmunize(), 1);
    SetField(Immunizations[0]->Vaccine, "From file");
    WrittenAndEmptied("one.kid");
    // The store gets a record before the read. ReadNurvel appends, so the file's record must land
    // at index 1 and leave index 0 as it is.
    ASSERT_EQ(MakeEmptyImmunize(), 1);
    SetField(Immunizations[0]->Vaccine, "Already here");
    Use("one.kid");

    ReadNurvel();

    ASSERT_EQ(NumImmunize, 2);
    EXPECT_EQ(FieldText(Immunizations[0]->Vaccine), "Already here");
    EXPECT_EQ(FieldText(Immunizations[1]->Vaccine), "From file");
}

// A cut length, the caption it must produce and how many records of each kind exist afterwards, in
// file order: portraits, prints, contacts, immunizations, medical tests, growth records.
struct Truncation {
    std::size_t length;
    const char* caption;
    std::array<int, 6> counts;
};

// An entry is created before its bytes are read, so a record that fails still counts: a cut right
// behind the print count leaves one portrait and one print. A cut at a count itself creates
// nothing of that kind.
const Truncation kTruncations[] = {
    {0, "Read Error - KidInfo", {}},
    {kPortraitCount, "Read Error - Portrait Count", {}},
    // One byte of a count is taken as the count: 1 portrait, then nothing.
    {kPortraitCount + 1, "Read Error - Portrait", {1, 0, 0, 0, 0, 0}},
    {kPortraitCount + 2, "Read Error - Portrait", {1, 0, 0, 0, 0, 0}},
    {kPrintCount, "Read Error - Print Count", {1, 0, 0, 0, 0, 0}},
    {kPrintCount + 2, "Read Error - Print", {1, 1, 0, 0, 0, 0}},
    {kContactCount, "Read Error - Contact Count", {1, 1, 0, 0, 0, 0}},
    {kContactCount + 2, "Read Error - Contact", {1, 1, 1, 0, 0, 0}},
    {kImmunizationCount, "Read Error - Immunization Count", {1, 1, 1, 0, 0, 0}},
    {kImmunizationCount + 2, "Read Error - Immunization", {1, 1, 1, 1, 0, 0}},
    {kMedicalCount, "Read Error - Test Count", {1, 1, 1, 1, 0, 0}},
    {kMedicalCount + 2, "Read Error - Test", {1, 1, 1, 1, 1, 0}},
    {kGrowthCount, "Read Error - Growth Count", {1, 1, 1, 1, 1, 0}},
    {kGrowthCount + 2, "Read Error - Growth", {1, 1, 1, 1, 1, 1}},
    // Every writer writes the texts whole: a file cut before them is damaged.
    {kTexts, "Damaged cut.kid Nurvel File", {1, 1, 1, 1, 1, 1}},
};

// googletest calls this to describe the parameter in its output; without it the struct would be
// printed as raw bytes.
void PrintTo(const Truncation& cut, std::ostream* out)
{
    *out << "file cut at " << cut.length;
}

class TruncationTest : public RecordFileTest, public ::testing::WithParamInterface<Truncation> {};

TEST_P(TruncationTest, ReadingStopsWithTheCaptionOfTheFailingStep)
{
    FillStore();
    const std::string whole = WrittenAndEmptied("whole.kid");
    // The offsets in kTruncations hold for a store with one record of each kind, so this size is
    // checked before any cut is made.
    ASSERT_EQ(whole.size(), kOneOfEach);
    WriteBytes("cut.kid", whole.substr(0, GetParam().length));
    Use("cut.kid");

    LoadInitialData();

    ExpectOneFileMessage(GetParam().caption);
    ASSERT_NE(KidInfo, nullptr);
    // Even for an empty file the personal record is created and stays empty. Every other cut lies
    // behind its 295 bytes, so the name is complete.
    EXPECT_EQ(FieldText(KidInfo->Name), GetParam().length > 0 ? "Zo\u00EB M\u0153ller" : "");
    EXPECT_EQ(Counts(), GetParam().counts);
    for (const RecordKindInfo& info : RecordKinds)
        EXPECT_EQ(*info.selection, *info.count - 1);
    EXPECT_EQ(FieldText(AllergyTxt), "");
    EXPECT_EQ(FieldText(HistTxt), "");
}

// The length becomes part of the test name, so no two cuts in the table may share one.
INSTANTIATE_TEST_SUITE_P(Steps, TruncationTest, ::testing::ValuesIn(kTruncations),
                         [](const auto& info) { return "CutAt" + std::to_string(info.param.length); });

TEST_F(RecordFileTest, RecordThatFailsToReadKeepsItsInitialValues)
{
    FillStore();
    const std::string whole = WrittenAndEmptied("whole.kid");
    WriteBytes("cut.kid", whole.substr(0, kPortraitCount + 2));
    Use("cut.kid");

    LoadInitialData();

    ASSERT_EQ(NumPortrait, 1);
    // A new portrait starts with the child's name already filled in. Nothing was read over it, so
    // the name stays while the title is empty.
    EXPECT_EQ(FieldText(Portraits[0]->Name), "Zo\u00EB M\u0153ller");
    EXPECT_EQ(FieldText(Portraits[0]->Title), "");
}

TEST_F(RecordFileTest, ShortRecordIsTakenAsFarAsItGoes)
{
    FillStore();
    SetField(MedicalTests[0]->Name, "Hearing");
    const std::string whole = WrittenAndEmptied("whole.kid");
    // The test's handle and the first four letters of its name.
    WriteBytes("cut.kid", whole.substr(0, kMedicalCount + 2 + 6));
    Use("cut.kid");

    LoadInitialData();

    // A record of which some bytes were read is not an error in itself. The complaint comes one
    // step later, when the next count finds the file at its end; a record without a single byte
    // fails at once.
    ExpectOneFileMessage("Read Error - Growth Count");
    ASSERT_EQ(NumMedical, 1);
    EXPECT_EQ(FieldText(MedicalTests[0]->Name), "Hear");
    EXPECT_EQ(FieldText(MedicalTests[0]->Doctor), "");
}

TEST_F(RecordFileTest, MoreRecordsThanTheTableTakesStopLoadingWithoutReadError)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    const std::string personal = WrittenAndEmptied("base.kid").substr(0, 295);
    std::string bytes = personal + Count(25) + std::string(25 * sizeof(layout::Portrait), 'p');
    // A valid print, four zero counts and texts follow the portraits, so the checks below show
    // that loading really stopped instead of running out of bytes.
    bytes += Count(1) + std::string(sizeof(layout::Print), 'q') + std::string(4 * 2, '\0') + std::string(800, 't');
    WriteBytes("many.kid", bytes);
    Use("many.kid");

    LoadInitialData();

    // The table takes 19 of the 25 portraits. They stay in the store, and neither the print nor
    // the texts behind them are read.
    EXPECT_EQ(Counts(), (std::array<int, 6>{19, 0, 0, 0, 0, 0}));
    EXPECT_EQ(SelPortrait, 18);
    EXPECT_EQ(SelPrint, -1);
    EXPECT_EQ(FieldText(AllergyTxt), "");
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Too Many Portraits");
    EXPECT_EQ(shown[0].caption, "Delete One And Try Again");
}

TEST_F(RecordFileTest, NegativeCountsReadNoRecords)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    const std::string personal = WrittenAndEmptied("base.kid").substr(0, 295);
    // A count is a signed 16-bit number, so 0xFFFE is -2. A negative count reads nothing and moves
    // nowhere in the file, which is why the one contact and the texts are still found in the right
    // place.
    std::string bytes = personal + Count(-1) + Count(-32768) + Count(1) + std::string(sizeof(layout::Contact), 'c')
                        + Count(0xFFFE) + Count(0) + Count(0) + "Cats" + std::string(796, '\0');
    WriteBytes("negative.kid", bytes);
    Use("negative.kid");

    LoadInitialData();

    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Counts(), (std::array<int, 6>{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(FieldText(AllergyTxt), "Cats");
}

TEST_F(RecordFileTest, FieldWithoutNulReadsOnlyToItsWidth)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    SetField(KidInfo->Street, "Elm");
    std::string bytes = WrittenAndEmptied("base.kid");
    // The name takes bytes 2 to 27, right behind the handle. Filling all 26 leaves no NUL, and the
    // text must still end at the field's width.
    bytes.replace(2, 26, std::string(26, 'A'));
    WriteBytes("nonul.kid", bytes);
    Use("nonul.kid");

    LoadInitialData();

    EXPECT_EQ(FieldText(KidInfo->Name), std::string(26, 'A'));
    EXPECT_EQ(FieldText(KidInfo->Street), "Elm");
}

TEST_F(RecordFileTest, StoredHandlesNeverReachTheStore)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    ASSERT_EQ(MakeEmptyContact(), 1);
    std::string bytes = WrittenAndEmptied("base.kid");
    // A block that is not the store's, named by the file's records.
    const platform::HGLOBAL stranger = platform::GlobalAlloc(16);
    ASSERT_NE(stranger, 0);
    bytes.replace(0, 2, Count(stranger));
    // Without portraits or prints their counts take two bytes each, and the contact count two
    // more, so the first contact and its handle begin 6 bytes behind the portrait count.
    bytes.replace(kPortraitCount + 6, 2, Count(stranger));
    WriteBytes("handles.kid", bytes);
    Use("handles.kid");

    LoadInitialData();
    ASSERT_EQ(NumContact, 1);
    EXPECT_NE(Contacts[0]->MemHandle, stranger);
    // The store's own handle must lock to the very block the record is in. Had the file's handle
    // been kept, deleting the contact would free the stranger instead.
    EXPECT_EQ(platform::GlobalLock(Contacts[0]->MemHandle), Contacts[0]);
    EXPECT_NE(KidInfo->MemHandle, stranger);
    const std::size_t live = platform::GlobalLiveBlocks();
    SelContact = 0;
    DeleteContact();
    EmptyStore();

    // The two freed blocks are the contact and the personal record. The stranger can still be
    // locked and then freed here, so the store has not touched it.
    EXPECT_EQ(platform::GlobalLiveBlocks(), live - 2);
    EXPECT_NE(platform::GlobalLock(stranger), nullptr);
    EXPECT_EQ(platform::GlobalFree(stranger), 0);
}

TEST_F(RecordFileTest, FileThatCannotBeOpenedLoadsNothing)
{
    WriteBytes("readonly.kid", std::string(1107, '\0'));
    fs::permissions("readonly.kid", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // A folder can be present under the name without being a file, and has to be reported like a
    // missing one.
    fs::create_directory("folder.kid");

    for (const char* name : {"missing.kid", "readonly.kid", "folder.kid"}) {
        m_script.ClearLog();
        Use(name);
        LoadInitialData();
        ExpectOneFileMessage(std::string("Error Opening ") + name + " Nurvel File");
        // A failed opening creates no personal record, unlike an empty file, which opens and then
        // fails at the first read.
        EXPECT_EQ(KidInfo, nullptr) << name;
        EXPECT_EQ(Counts(), (std::array<int, 6>{})) << name;
    }
}

TEST_F(RecordFileTest, WriteKeepsPermissionsAndFollowsALink)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    fs::create_directory("linked");
    // The old content is longer than the 1107 bytes to be written, so the size check below would
    // also catch a leftover end.
    WriteBytes("linked/target.kid", std::string(5000, 'x'));
    fs::permissions("linked/target.kid", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("linked/target.kid", "link.kid");
    Use("link.kid");

    ASSERT_TRUE(WriteNurvel());

    // The save must replace the link's target. Replacing the link itself would leave the real file
    // old and turn the link into a separate copy.
    EXPECT_TRUE(fs::is_symlink("link.kid"));
    EXPECT_EQ(ReadBytes("linked/target.kid").size(), 1107u);
    EXPECT_EQ(fs::status("linked/target.kid").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // One entry means that no temporary file was left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator("linked"), fs::directory_iterator()), 1);
}

// Fails the write half-way, whoever runs the test: the file size limit
// stops the temporary file after its first bytes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored the write returns an error, which the save can then handle.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Lowering the soft limit alone lets the destructor raise it again without special rights.
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }

    bool Set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

// A mount namespace of this thread alone, so that nothing mounted in it
// stays whatever becomes of the test. Mounting takes an administrator;
// without one Ready is false.
class PrivateMounts {
public:
    PrivateMounts()
    {
        // The way back has to be opened before the thread leaves. The working folder is held open
        // too, because returning puts the thread in the root folder and relative paths would then
        // fail.
        m_home = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        m_workingFolder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_home < 0 || m_workingFolder < 0 || ::unshare(CLONE_NEWNS) != 0)
            return;
        // This is noted apart from m_ready: if the next step fails, the thread has still left its
        // namespace and the destructor must bring it back.
        m_unshared = true;
        // Mounts made here must not reach the namespace the thread came from.
        m_ready = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }

    ~PrivateMounts()
    {
        // Back home; that moves the thread to the root folder.
        if (m_unshared) {
            EXPECT_EQ(::setns(m_home, CLONE_NEWNS), 0);
            EXPECT_EQ(::fchdir(m_workingFolder), 0);
        }
        ::close(m_home);
        ::close(m_workingFolder);
    }

    bool Ready() const { return m_ready; }

private:
    int m_home = -1;
    int m_workingFolder = -1;
    bool m_unshared = false;
    bool m_ready = false;
};

// A folder on a small file system of its own, a tmpfs in private mounts;
// without an administrator the folder is a plain one.
class SmallDisk {
public:
    // The destructor unmounts the folder in its body, and m_mounts is destroyed after that, so the
    // unmount still happens in the namespace where the mount was made.
    SmallDisk(const fs::path& folder, const std::string& size) : m_folder(fs::absolute(folder))
    {
        fs::remove_all(m_folder);
        fs::create_directory(m_folder);
        if (!m_mounts.Ready())
            return;
        const std::string options = "size=" + size;
        m_mounted = ::mount("nurvel-test", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                            options.c_str())
                    == 0;
    }

    ~SmallDisk()
    {
        if (m_mounted) {
            EXPECT_EQ(::umount2(m_folder.c_str(), MNT_DETACH), 0);
        }
    }

    bool Mounted() const { return m_mounted; }

private:
    PrivateMounts m_mounts;
    fs::path m_folder;
    bool m_mounted = false;
};

// A folder that takes no new file, holding one record file that may be
// written: a shared folder, a read-only parent. For an administrator, whom
// permissions do not stop, the folder is a read-only bind mount in private
// mounts with the file bound writable into it from beside; for anyone else
// the folder's permissions do.
class FolderWithoutRoom {
public:
    FolderWithoutRoom(const fs::path& folder, const std::string& name, const std::string& bytes)
        : m_folder(fs::absolute(folder)), m_file(m_folder / name), m_onDisk(m_file)
    {
        fs::remove_all(m_folder);
        fs::create_directory(m_folder);
        WriteBytes(m_file, bytes);
        // Permissions do not hold back user 0, so the two kinds of user need different ways to
        // close the folder.
        if (::geteuid() != 0) {
            // Without write permission on the folder no name can be added or removed, but the file
            // inside can still be written under its own permissions.
            fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
            m_held = true;
            return;
        }
        m_mounts.emplace();
        if (!m_mounts->Ready())
            return;
        m_onDisk = folder.string() + "-file";
        fs::remove(m_onDisk);
        fs::rename(m_file, m_onDisk);
        // A bind mount needs an existing target, and the folder is about to become read-only, so
        // an empty file is put in the real one's place first.
        WriteBytes(m_file, "");
        // Making the folder read-only takes two calls: the first bind ignores the read-only flag,
        // and a remount then applies it to that bind alone.
        if (::mount(m_folder.c_str(), m_folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return;
        // Each mount is recorded as soon as it exists, so a failure in a later step still leaves
        // the destructor a complete list.
        m_mounted.push_back(m_folder);
        if (::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0
            || ::mount(m_onDisk.c_str(), m_file.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return;
        m_mounted.push_back(m_file);
        m_held = true;
    }

    ~FolderWithoutRoom()
    {
        // The file is mounted on top of the folder's mount, so they come off in reverse order.
        for (auto it = m_mounted.rbegin(); it != m_mounted.rend(); ++it)
            EXPECT_EQ(::umount2(it->c_str(), MNT_DETACH), 0);
        // The owner's rights are given back so that the folder and its file can be removed later.
        if (::geteuid() != 0)
            fs::permissions(m_folder, fs::perms::owner_all);
    }

    // False (the test is skipped) when the folder could not be made so.
    bool Held() const { return m_held; }
    // Where the record file's bytes are, to be read whatever is mounted.
    const fs::path& OnDisk() const { return m_onDisk; }

private:
    std::optional<PrivateMounts> m_mounts;
    fs::path m_folder;
    fs::path m_file;
    fs::path m_onDisk;
    std::vector<fs::path> m_mounted;
    bool m_held = false;
};

// A folder on a file system that fills up: 64 KiB holds a full record file
// but not a second one beside it. Where no file system can be mounted, the
// file size limit fails the write instead, once Fill is called.
class FullDisk {
public:
    explicit FullDisk(const fs::path& folder) : m_disk(folder, "64k") {}

    const char* Way() const { return m_disk.Mounted() ? "a 64 KiB tmpfs" : "the file size limit"; }

    // From here on a save of a full record file finds no room.
    bool Fill()
    {
        if (m_disk.Mounted())
            return true;
        // The limit is set here and not in the constructor, because the first save has to succeed
        // and give the test an old file to compare with.
        m_limit.emplace(1000);
        return m_limit->Set();
    }

private:
    SmallDisk m_disk;
    std::optional<FileSizeLimit> m_limit;
};

TEST_F(RecordFileTest, FullDiskLeavesTheOldFileAndSaysSo)
{
    ASSERT_TRUE(BuildStore(StoreSize::Full));
    ShowContent(StoreSize::Full, 0);
    bool written;
    std::string old;
    {
        FullDisk disk("kids");
        Use("kids/ann.kid");
        ASSERT_TRUE(WriteNurvel());
        old = ReadBytes("kids/ann.kid");
        ASSERT_EQ(old.size(), kFullLength);
        // A change that exists only in memory shows that the failed save neither reached the file
        // nor cost the user the edit.
        SetField(Contacts[9]->Name, "New friend");
        if (!disk.Fill())
            GTEST_SKIP() << "neither a file system can be mounted nor the file size limit set";
        std::cout << "The disk fills up by " << disk.Way() << ".\n";

        written = WriteNurvel();

        // The old file must be whole and alone in its folder: a half-written temporary file would
        // take up room on a disk that is already full.
        EXPECT_EQ(ReadBytes("kids/ann.kid"), old);
        EXPECT_EQ(std::distance(fs::directory_iterator("kids"), fs::directory_iterator()), 1);
    }
    EXPECT_FALSE(written);
    ExpectOneFileMessage("Error Writing kids/ann.kid Nurvel File");
    EXPECT_EQ(FieldText(Contacts[9]->Name), "New friend");
}

// A killed save's leftover on a full disk: the next save removes it before
// it needs the room.
TEST_F(RecordFileTest, LeftoverOfAKilledSaveMakesRoomOnAFullDisk)
{
    SmallDisk disk("small", "64k");
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a file system takes an administrator";
    WriteBytes("small/ann.kid", std::string(1107, '\0'));
    const fs::path leftover = "small/.ann.kid.nurvel-save-k1LLed";
    // These 47000 bytes leave about 18500 of the 65536, too few for a full record file until the
    // leftover is gone. The name follows the pattern of the save's temporary files: a dot, the
    // file name and a marked ending.
    WriteBytes(leftover, std::string(47000, 'x'));
    ASSERT_EQ(fs::file_size(leftover), 47000u);
    ASSERT_TRUE(BuildStore(StoreSize::Full));
    ShowContent(StoreSize::Full, 0);
    Use("small/ann.kid");

    ASSERT_TRUE(WriteNurvel());

    EXPECT_EQ(ReadBytes("small/ann.kid").size(), kFullLength);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(Messages().empty());
}

// The store of that size and content as a record file, the store emptied.
std::string StoreBytes(StoreSize size, int content)
{
    EmptyStore();
    EXPECT_TRUE(BuildStore(size));
    ShowContent(size, content);
    SetField(FileName, "bytes.kid");
    EXPECT_TRUE(WriteNurvel());
    EmptyStore();
    return ReadBytes("bytes.kid");
}

// Where the folder refuses the temporary file, the file itself is written.
TEST_F(RecordFileTest, FolderThatTakesNoNewFileIsSavedInPlace)
{
    // The file starts with a full store and is overwritten with a small one, so a save in place
    // that did not shorten the file would be caught by the size check.
    FolderWithoutRoom folder("shared", "ann.kid", StoreBytes(StoreSize::Full, 0));
    if (!folder.Held())
        GTEST_SKIP() << "neither permissions nor a read-only mount keep new files out of a folder here";
    ASSERT_TRUE(BuildStore(StoreSize::Small));
    ShowContent(StoreSize::Small, 0);
    const std::vector<std::string> changed = Contents();
    Use("shared/ann.kid");

    EXPECT_TRUE(WriteNurvel());

    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(std::distance(fs::directory_iterator("shared"), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadBytes(folder.OnDisk()).size(), kSmallLength);
    // The written bytes are loaded again from where they lie on disk, which shows that the save
    // reached the real file and that it reads back as the same store.
    EmptyStore();
    Use(folder.OnDisk().string());
    LoadInitialData();
    EXPECT_EQ(Contents(), changed);
}

// A save in place that fails part-way writes the old content back, and
// the store read back is the file's again.
TEST_F(RecordFileTest, SaveInPlaceThatFailsLeavesTheOldFile)
{
    const std::string old = StoreBytes(StoreSize::Small, 0);
    FolderWithoutRoom folder("shared", "ann.kid", old);
    if (!folder.Held())
        GTEST_SKIP() << "neither permissions nor a read-only mount keep new files out of a folder here";
    Use("shared/ann.kid");
    LoadInitialData();
    // The contents are recorded after loading the file, because that is the state which reading
    // back must restore.
    const std::vector<std::string> kept = Contents();
    EmptyStore();
    ASSERT_TRUE(BuildStore(StoreSize::Full));
    ShowContent(StoreSize::Full, 0);
    Use("shared/ann.kid");
    bool written;
    {
        // The limit lies 1000 bytes above the old size: the full store does not fit, but the old
        // content does, so it can be written back under the same limit.
        FileSizeLimit limit(old.size() + 1000);
        ASSERT_TRUE(limit.Set());
        written = WriteNurvel();
    }

    EXPECT_FALSE(written);
    ExpectOneFileMessage("Error Writing shared/ann.kid Nurvel File");
    EXPECT_TRUE(ReadBytes(folder.OnDisk()) == old);

    ReadBackRecordFile();
    EXPECT_EQ(Contents(), kept);
    EXPECT_EQ(Counts(), (std::array<int, 6>{2, 2, 2, 2, 2, 2}));
}

TEST_F(RecordFileTest, FileThatCannotBeWrittenIsReported)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    WriteBytes("plain", "not a folder");
    fs::create_directory("adir.kid");
    WriteBytes("locked.kid", "old");
    // Replacing a file takes only the folder's permission, so a save through a temporary file has
    // to respect the file's own read-only state, or this one would be overwritten.
    fs::permissions("locked.kid", fs::perms::owner_read);

    // The four names fail in different ways: a folder that does not exist, a plain file used as a
    // folder, a folder in the file's place and a file without write permission.
    for (const char* name : {"nowhere/ann.kid", "plain/ann.kid", "adir.kid", "locked.kid"}) {
        m_script.ClearLog();
        Use(name);
        EXPECT_FALSE(WriteNurvel()) << name;
        ExpectOneFileMessage(std::string("Error Writing ") + name + " Nurvel File");
    }
    EXPECT_EQ(ReadBytes("locked.kid"), "old");
    EXPECT_TRUE(fs::is_directory("adir.kid"));
}

// A file that did not load whole: the first write keeps it beside itself,
// the next ones do not.
struct PartialLoad {
    const char* name;
    std::string (*bytes)(const std::string& whole);
    const char* firstBackup;  // kept by an earlier session
};

const PartialLoad kPartialLoads[] = {
    {"TooManyPortraits",
     [](const std::string& whole) {
         // Only the portrait part is swapped, for 25 where the table takes 19. From the print
         // count on the bytes are the original ones and would be lost by a save if no backup were
         // made.
         return whole.substr(0, 295) + Count(25) + std::string(25 * sizeof(layout::Portrait), 'p')
                + whole.substr(kPrintCount);
     },
     nullptr},
    {"CutInAContact", CutInAContact, nullptr},
    {"BackupNameTaken", [](const std::string& whole) { return whole.substr(0, kImmunizationCount + 50); },
     "kid.kid.bak"},
};

class PartialLoadTest : public RecordFileTest, public ::testing::WithParamInterface<PartialLoad> {};

TEST_P(PartialLoadTest, FirstWriteKeepsTheFileAsItWas)
{
    const PartialLoad& c = GetParam();
    RemoveKidFiles();
    FillStore();
    const std::string original = c.bytes(WrittenAndEmptied("kid.kid"));
    WriteBytes("kid.kid", original);
    if (c.firstBackup)
        WriteBytes(c.firstBackup, "older backup");
    // A backup from an earlier session is not overwritten; the next free number goes into the
    // name, so kid.kid.bak is followed by kid.kid.1.bak.
    const std::string backup = c.firstBackup ? "kid.kid.1.bak" : "kid.kid.bak";
    Use("kid.kid");
    LoadInitialData();
    // Loading a damaged file shows a message of its own, which must not be counted with those of
    // the save.
    m_script.ClearLog();

    ASSERT_TRUE(WriteNurvel());
    EXPECT_TRUE(ReadBytes(backup) == original);
    // The save itself did happen: the file now holds what could be loaded, and the backup holds
    // the rest.
    EXPECT_FALSE(ReadBytes("kid.kid") == original);
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find(backup), std::string::npos) << shown[0].text;
    EXPECT_EQ(shown[0].caption, "Nurvel File Kept");
    if (c.firstBackup) {
        EXPECT_EQ(ReadBytes(c.firstBackup), "older backup");
    }

    // After the first save the file matches the store, so a second save has nothing to keep and
    // stays silent.
    m_script.ClearLog();
    ASSERT_TRUE(WriteNurvel());
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(fs::exists(c.firstBackup ? "kid.kid.2.bak" : "kid.kid.1.bak"));
}

INSTANTIATE_TEST_SUITE_P(Files, PartialLoadTest, ::testing::ValuesIn(kPartialLoads),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves that keep failing after the file was kept, each followed by the
// reading back the frame does, make no second copy.
TEST_F(RecordFileTest, FailingSavesOfAPartlyLoadedFileKeepItOnce)
{
    const std::string cut = LoadPartlyLoadedFile();
    {
        // The cut file has 2362 bytes, so the backup fits under the limit of 2462. The store
        // loaded from it needs 3659 bytes to save, so each attempt fails after the file was kept.
        FileSizeLimit limit(cut.size() + 100);
        ASSERT_TRUE(limit.Set());
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_script.ClearLog();
            SetField(Contacts[0]->Name, "Changed");
            EXPECT_FALSE(WriteNurvel());
            ExpectOneFileMessage("Error Writing kid.kid Nurvel File");
            // Reading back loads the same cut file again. That must not make it look like a new
            // partial load, which would be copied a second time.
            ReadBackRecordFile();
        }
    }
    EXPECT_TRUE(ReadBytes("kid.kid") == cut);
    EXPECT_TRUE(ReadBytes("kid.kid.bak") == cut);

    m_script.ClearLog();
    ASSERT_TRUE(WriteNurvel());
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    // The backup is announced by the first save that succeeds, even though an earlier failing one
    // made it.
    EXPECT_NE(shown[0].text.find("kid.kid.bak"), std::string::npos) << shown[0].text;
    EXPECT_FALSE(fs::exists("kid.kid.1.bak"));
}

TEST_F(RecordFileTest, WholeLoadAndMissingFileKeepNothing)
{
    RemoveKidFiles();
    FillStore();
    WrittenAndEmptied("kid.kid");
    // The second name does not exist, so its load fails to open anything. There is nothing to keep
    // then, and the save simply creates the file.
    for (const char* name : {"kid.kid", "kid.kid.new"}) {
        Use(name);
        LoadInitialData();
        m_script.ClearLog();
        ASSERT_TRUE(WriteNurvel()) << name;
        EXPECT_TRUE(Messages().empty()) << name;
        EmptyStore();
    }
    EXPECT_FALSE(fs::exists("kid.kid.bak"));
    EXPECT_FALSE(fs::exists("kid.kid.new.bak"));
}

TEST_F(RecordFileTest, FileThatCannotBeKeptIsNotOverwritten)
{
    const std::string cut = LoadPartlyLoadedFile();
    m_script.ClearLog();

    bool written;
    {
        // At 1000 bytes not even the backup of the 2362-byte file can be written. The save must
        // give up before touching the file, as it would otherwise destroy the only copy of what
        // was not loaded.
        FileSizeLimit limit(1000);
        written = WriteNurvel();
    }

    EXPECT_FALSE(written);
    ExpectOneFileMessage("Error Writing kid.kid Nurvel File");
    EXPECT_TRUE(ReadBytes("kid.kid") == cut);
    // A backup that was begun and failed must not stay behind, where it could pass for a complete
    // one.
    EXPECT_FALSE(fs::exists("kid.kid.bak"));
}

TEST_F(RecordFileTest, Windows1252FileNameIsAFileSystemName)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    Use("Zo\u00EB \u20AC.kid");
    ASSERT_TRUE(WriteNurvel());
    // The name is held in Windows-1252, one byte a character, but has to reach the file system in
    // UTF-8, so the euro sign becomes three bytes.
    EXPECT_TRUE(fs::exists("Zo\xC3\xAB \xE2\x82\xAC.kid"));
    EmptyStore();
    LoadInitialData();
    EXPECT_NE(KidInfo, nullptr);
    EXPECT_TRUE(Messages().empty());
}

// Starts each test without a system file from an earlier one, so a test that writes none sees it
// missing.
class SystemFileTest : public RecordFileTest {
protected:
    void SetUp() override
    {
        RecordFileTest::SetUp();
        fs::remove(SysFile);
    }
};

TEST_F(SystemFileTest, NameOfTheLastFileSurvives)
{
    Use("C:\\KIDS\\Zo\u00EB\u0178.kid");
    ASSERT_TRUE(WriteSystem());
    // The file is a two-byte length and the name in Windows-1252. The length counts bytes: 8 for
    // the folder, 4 for the name with its two accented letters and 4 for the ending make 16.
    EXPECT_EQ(ReadBytes(SysFile), Count(16) + "C:\\KIDS\\Zo\xEB\x9F.kid");
    Use("NONE");

    ReadSystem();

    EXPECT_EQ(FieldText(FileName), "C:\\KIDS\\Zo\u00EB\u0178.kid");
}

TEST_F(SystemFileTest, ShorterNameReplacesTheWholeFile)
{
    Use(std::string(79, 'n'));
    ASSERT_TRUE(WriteSystem());
    Use("a.kid");
    ASSERT_TRUE(WriteSystem());
    // The whole file is compared, so any of the 79 earlier letters left behind the new name would
    // show.
    EXPECT_EQ(ReadBytes(SysFile), Count(5) + "a.kid");
}

struct SystemFileCase {
    const char* what;
    std::string bytes;
    const char* fileName;
};

// A name needs 1 to 79 bytes, all of them present and none of them NUL. Anything else leaves the
// name NONE, while bytes behind the stated length are ignored. For the longest name the expected
// text is built in the test, because a pointer to a temporary string here would dangle.
const SystemFileCase kSystemFiles[] = {
    {"OneByte", std::string(1, '\x05'), "NONE"},
    {"Empty", "", "NONE"},
    {"LengthZero", Count(0), "NONE"},
    {"TooLong", Count(80) + std::string(80, 'x'), "NONE"},
    {"HugeLength", Count(0xFFFF) + "ab.kid", "NONE"},
    {"CutShort", Count(6) + "ab.ki", "NONE"},
    {"NulInName", Count(6) + std::string("ab\0kid", 6), "NONE"},
    {"Longest", Count(79) + std::string(79, 'y'), nullptr},
    {"TailIgnored", Count(6) + "ab.kid" + "stale tail", "ab.kid"},
};

void PrintTo(const SystemFileCase& file, std::ostream* out)
{
    *out << file.what;
}

class DamagedSystemFileTest : public SystemFileTest, public ::testing::WithParamInterface<SystemFileCase> {};

TEST_P(DamagedSystemFileTest, OnlyAUsableNameIsTaken)
{
    WriteBytes(SysFile, GetParam().bytes);

    ReadSystem();

    const std::string expected = GetParam().fileName ? GetParam().fileName : std::string(79, 'y');
    EXPECT_EQ(FieldText(FileName), expected);
    // A damaged system file costs only the remembered name, so nothing is shown to the user.
    EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSystemFileTest, ::testing::ValuesIn(kSystemFiles),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SystemFileTest, MissingSystemFileKeepsNone)
{
    ReadSystem();
    EXPECT_EQ(FieldText(FileName), "NONE");
}

TEST_F(SystemFileTest, FailedWriteIsSilent)
{
    // A folder in the file's place makes the write fail for every user, which a missing write
    // permission would not.
    fs::create_directory(SysFile);
    Use("ann.kid");
    EXPECT_FALSE(WriteSystem());
    EXPECT_TRUE(Messages().empty());
    fs::remove(SysFile);
}

}  // namespace
