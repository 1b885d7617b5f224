/*
 * Checks what happens when a shared record file changes on disk while its records are also held in
 * the store. The tests load a small file, alter the file and often the store too, then let
 * WriteNurvel or TakeInDiskChange bring the two together. They compare the file, the store, the
 * conflict copies left in the folder and the messages shown. A sound file is merged, with whatever
 * cannot be merged kept in a copy, while a damaged one is set aside whole and the store's records
 * stand. File name, sharing and read-only state are global, so the fixture sets them for each
 * test.
 */
#include "StoreFixture.h"

#include "store/Merge.h"
#include "store/RecordFile.h"
#include "store/SharedFile.h"

#include <cstddef>
#include <regex>

using namespace store_test;
namespace fs = std::filesystem;

namespace {

// ConflictCopies and the expected messages spell this name out again, so they have to change with
// it.
constexpr char kName[] = "shared.kid";

// AddVaccines alters the store in memory, while ChangedElsewhere alters the file behind the
// store's back. Calling both after Load is what makes the two sides differ.
class SharedFileTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // Empties the whole working directory, since the tests count the conflict copies in it and
        // one left by an earlier test or case would be counted too.
        for (const auto& entry : fs::directory_iterator("."))
            fs::remove_all(entry.path());
        ShareRecordFile(true);
    }
    void TearDown() override
    {
        // Both switches outlive a test. Left on, read-only would make WriteNurvel fail in the next
        // test's Load.
        ShareRecordFile(false);
        SetRecordFileReadOnly(false);
        StoreTest::TearDown();
    }

    // A record file with these vaccines, loaded as choosing it loads it.
    void Load(int immunizations)
    {
        // Writes the records and loads them back, so that store and file start out equal and every
        // later difference comes from the test. A failed ASSERT here returns from Load alone; the
        // calling test carries on.
        ASSERT_EQ(MakeEmptyKidInfo(), 1);
        SetField(KidInfo->Name, "Ann");
        AddVaccines("base", immunizations);
        SetField(FileName, kName);
        ASSERT_TRUE(WriteNurvel());
        EmptyStore();
        LoadInitialData();
        ASSERT_EQ(NumImmunize, immunizations);
    }

    static void AddVaccines(const std::string& prefix, int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(MakeEmptyImmunize(), 1);
            // Relies on MakeEmptyImmunize leaving the new record selected. With the prefix "base"
            // and a count of 2 the names are base0 and base1.
            SetField(Immunizations[SelImmunize]->Vaccine, prefix + std::to_string(i));
        }
    }

    // What another writer does to the file: its store, changed by change,
    // written over the file.
    template <typename Change>
    static void ChangedElsewhere(Change change)
    {
        // The file must parse at this point, as the result is used unchecked. The store in memory
        // is not touched.
        StoreImage other = *ParseRecordFile(ReadBytes(kName));
        change(other);
        WriteBytes(kName, RecordFileBytes(other));
    }

    static std::vector<std::string> VaccinesOnDisk(const std::string& name)
    {
        std::vector<std::string> vaccines;
        const std::optional<StoreImage> image = ParseRecordFile(ReadBytes(name));
        // A name no test gives a vaccine, so a damaged file fails the comparison instead of
        // passing for one without immunizations.
        if (!image)
            return {"unreadable"};
        for (const std::string& record : image->records[3])
            vaccines.emplace_back(FieldText(reinterpret_cast<const Immunization*>(record.data())->Vaccine));
        return vaccines;
    }

    static std::vector<std::string> ConflictCopies()
    {
        // The whole name has to match, so shared.kid itself is not counted. The folder is listed
        // in no set order, which is why callers check that there is one copy before using the
        // first.
        static const std::regex form(R"(shared \(conflict \d{4}-\d\d-\d\d \d{6}\)\.kid)");
        std::vector<std::string> copies;
        for (const auto& entry : fs::directory_iterator("."))
            if (std::regex_match(entry.path().filename().string(), form))
                copies.push_back(entry.path().filename().string());
        return copies;
    }
};

Immunization Vaccine(const char* name)
{
    Immunization record{};
    SetField(record.Vaccine, name);
    return record;
}

void Append(StoreImage& image, const Immunization& record)
{
    // A record in the image is the raw bytes of its struct. The length is passed because the zero
    // bytes inside would otherwise end the string early.
    image.records[3].emplace_back(reinterpret_cast<const char*>(&record), sizeof record);
}

TEST_F(SharedFileTest, AChangeElsewhereIsMergedBeforeTheNextWrite)
{
    // Both sides start from base0 and base1. Each then adds one vaccine and sets a different field
    // of the same personal record, so four vaccines and both fields must survive.
    Load(2);
    ChangedElsewhere([](StoreImage& other) {
        Append(other, Vaccine("there"));
        TextField(reinterpret_cast<Personal*>(other.personal.data())->City).Set("Oslo");
    });
    AddVaccines("here", 1);
    SetField(KidInfo->Eyes, "blue");
    ASSERT_TRUE(WriteNurvel());

    // The other writer's order, then this one's new records.
    EXPECT_EQ(VaccinesOnDisk(kName), (std::vector<std::string>{"base0", "base1", "there", "here0"}));
    const StoreImage disk = *ParseRecordFile(ReadBytes(kName));
    EXPECT_EQ(TextAt(disk.personal.data() + offsetof(Personal, City), decltype(Personal::City)::kWidth), "Oslo");
    EXPECT_EQ(TextAt(disk.personal.data() + offsetof(Personal, Eyes), decltype(Personal::Eyes)::kWidth), "blue");
    // The store shows what was written, and nothing was kept aside.
    EXPECT_EQ(NumImmunize, 4);
    EXPECT_TRUE(ConflictCopies().empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SharedFileTest, WhatCannotBeMergedIsKeptInAConflictCopyAndSaidOnce)
{
    // With 31 loaded, the one added here makes 32 and fills the table, so both records from
    // elsewhere go to the copy. In the second case Ann becomes Annie there and Anna here; the
    // table has room, so the copy holds no vaccines.
    struct Case {
        const char* what;
        int loaded;
        void (*elsewhere)(StoreImage&);
        std::vector<std::string> inCopy;
        const char* said;
    } cases[] = {
        {"a full table", 31,
         [](StoreImage& other) {
             Append(other, Vaccine("there0"));
             Append(other, Vaccine("there1"));
         },
         {"there0", "there1"}, " Did not fit (the tables are full): 2 immunizations."},
        {"both changed one field", 1,
         [](StoreImage& other) { TextField(reinterpret_cast<Personal*>(other.personal.data())->Name).Set("Annie"); }, {},
         " Where both sides changed the same field, this one's value was kept."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, and runs TearDown once more at the end.
        // Repeating the pair here gives each case an empty folder and store.
        SetUp();
        Load(c.loaded);
        ChangedElsewhere(c.elsewhere);
        AddVaccines("here", 1);
        SetField(KidInfo->Name, "Anna");
        m_script.ClearLog();
        ASSERT_TRUE(WriteNurvel());

        const std::vector<std::string> copies = ConflictCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(VaccinesOnDisk(copies[0]), c.inCopy);
        EXPECT_EQ(TextAt(ParseRecordFile(ReadBytes(kName))->personal.data() + offsetof(Personal, Name), decltype(Personal::Name)::kWidth),
                  "Anna");
        const auto shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Changes Merged");
        EXPECT_EQ(shown[0].text, "shared.kid was also changed elsewhere, and those changes were taken in."
                                     + std::string(c.said) + " The other side's version of what could not be "
                                     "merged was kept in " + copies[0] + ".");
        TearDown();
    }
}

TEST_F(SharedFileTest, ADamagedFileIsNeverTakenInButKeptAsideAndToldOnce)
{
    struct Case {
        const char* what;
        std::string (*damage)(const std::string& whole);
    } cases[] = {
        {"zeros of the same length", [](const std::string& whole) { return std::string(whole.size(), '\0'); }},
        {"nothing", [](const std::string&) { return std::string(); }},
        {"cut inside the history", [](const std::string& whole) { return whole.substr(0, whole.size() - 300); }},
        {"cut inside the allergies", [](const std::string& whole) { return whole.substr(0, whole.size() - 750); }},
        {"cut inside the records", [](const std::string& whole) { return whole.substr(0, 600); }},
        {"not a record file", [](const std::string&) { return std::string("not a record file"); }},
        {"the personal record emptied",
         [](const std::string& whole) {
             // The length and everything after the first record stay as they were, so the damage
             // shows in the content and not in the size.
             return std::string(sizeof(layout::Personal), '\0') + whole.substr(sizeof(layout::Personal));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Load(2);
        SetField(HistTxt, "born at home");
        ASSERT_TRUE(WriteNurvel());
        const std::string damaged = c.damage(ReadBytes(kName));
        WriteBytes(kName, damaged);
        m_script.ClearLog();

        // Seen twice, as a watcher may tell one change twice: kept and told once.
        EXPECT_FALSE(TakeInDiskChange());
        EXPECT_FALSE(TakeInDiskChange());
        EXPECT_EQ(NumImmunize, 2);
        EXPECT_EQ(FieldText(KidInfo->Name), "Ann");
        EXPECT_EQ(FieldText(HistTxt), "born at home");
        const std::vector<std::string> copies = ConflictCopies();
        ASSERT_EQ(copies.size(), 1u);
        // The copy must hold the damaged bytes exactly as found, not a repaired or rewritten form.
        EXPECT_EQ(ReadBytes(copies[0]), damaged);
        const auto shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Damaged Record File");
        EXPECT_EQ(shown[0].text, "shared.kid was replaced on disk by a damaged file, which was not taken in. It "
                                 "was kept as " + copies[0] + ". The records shown here stay as they are and "
                                 "are written to shared.kid with the next change.");

        // The next change writes the child back, with no second copy or message.
        m_script.ClearLog();
        AddVaccines("here", 1);
        // The damaged bytes are still in shared.kid, so this write meets them a third time and has
        // to know they were already kept and told.
        ASSERT_TRUE(WriteNurvel());
        EXPECT_EQ(VaccinesOnDisk(kName), (std::vector<std::string>{"base0", "base1", "here0"}));
        const StoreImage disk = *ParseRecordFile(ReadBytes(kName));
        EXPECT_EQ(TextAt(disk.personal.data() + offsetof(Personal, Name), decltype(Personal::Name)::kWidth), "Ann");
        EXPECT_EQ(TextAt(disk.texts[2].data(), 600), "born at home");
        EXPECT_EQ(ConflictCopies().size(), 1u);
        EXPECT_TRUE(Messages().empty());
        TearDown();
    }
}

TEST_F(SharedFileTest, ADamagedFileFoundByAWriteIsKeptAsideAndTheChildWritten)
{
    // Here no TakeInDiskChange runs first, so the write itself has to find the damage, keep the
    // copy and show the message.
    Load(1);
    WriteBytes(kName, std::string(ReadBytes(kName).size(), '\0'));
    AddVaccines("here", 1);
    ASSERT_TRUE(WriteNurvel());
    const std::vector<std::string> copies = ConflictCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(VaccinesOnDisk(kName), (std::vector<std::string>{"base0", "here0"}));
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Damaged Record File");
}

TEST_F(SharedFileTest, AChangeArrivingIsTakenInAndReadOnlyWritesNothing)
{
    Load(1);
    // False while the file is still as loaded, true once for the change from elsewhere, then false
    // again because that change is now in the store.
    EXPECT_FALSE(TakeInDiskChange());
    ChangedElsewhere([](StoreImage& other) { Append(other, Vaccine("there")); });
    EXPECT_TRUE(TakeInDiskChange());
    EXPECT_EQ(NumImmunize, 2);
    EXPECT_FALSE(TakeInDiskChange());

    const std::string before = ReadBytes(kName);
    SetRecordFileReadOnly(true);
    AddVaccines("here", 1);
    // The refused write reports failure through its result alone: the file keeps its bytes and no
    // message appears.
    EXPECT_FALSE(WriteNurvel());
    EXPECT_EQ(ReadBytes(kName), before);
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
