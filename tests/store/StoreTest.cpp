/*
 * Checks how records are made and deleted: table limits, selection, memory blocks and the messages
 * shown on failure. One table describes six record kinds, and each KindTest body runs once for
 * each row, reaching the kind's count, selection and entries through KindInfo. The CreateTest
 * cases cover what is particular to one kind, to the personal record or to the store as a whole.
 * The records are global state, so live blocks are compared with m_liveBlocks rather than with
 * zero, and a forced allocation failure is set just before the call that should meet it.
 */
#include "StoreFixture.h"

#include "platform/testing/Script.h"

#include <string>

using namespace store_test;
using platform::testing::FailAllocation;

namespace {

// The limits and texts are spelled out here instead of read from KindInfo, so a change to them in
// the store shows up as a failed test.
struct KindCase {
    RecordKind kind;
    int (*make)();
    void (*remove)();
    // Records the table takes before make returns 0: with 19, the calls for indexes 0 to 18
    // succeed and the twentieth is refused.
    int most;
    const char* fullText;
    // Also the source of the test instance's name, so it must stay unique among the rows once its
    // spaces are gone.
    const char* memoryCaption;
};

const KindCase kKinds[] = {
    {RecordKind::Portrait, MakeEmptyPortrait, DeletePortrait, 19, "Too Many Portraits", "Portrait"},
    {RecordKind::Print, MakeEmptyPrint, DeletePrint, 14, "Too Many Prints", "Print"},
    {RecordKind::Contact, MakeEmptyContact, DeleteContact, 10, "Too Many Contacts", "Contact"},
    {RecordKind::Immunization, MakeEmptyImmunize, DeleteImmunize, 32, "Too Many Immunizations", "Immunization"},
    {RecordKind::MedicalTest, MakeEmptyMedical, DeleteMedical, 32, "Too Many Medical Tests", "Medical Test"},
    {RecordKind::GrowthRecord, MakeEmptyGrowth, DeleteGrowth, 32, "Too Many Growth Records", "Growth Record"},
};

// gtest finds this overload by argument-dependent lookup; without it a failure would print the raw
// bytes of the struct.
void PrintTo(const KindCase& kind, std::ostream* out)
{
    *out << kind.memoryCaption;
}

class KindTest : public StoreTest, public ::testing::WithParamInterface<KindCase> {
protected:
    const RecordKindInfo& Info() const { return KindInfo(GetParam().kind); }
    // Read through the pointer at each call, so a value asked for after make() or remove() is the
    // current one.
    int Count() const { return *Info().count; }
    int Selection() const { return *Info().selection; }
    const void* Entry(int i) const { return Info().entry(i); }
};

std::string KindName(const ::testing::TestParamInfo<KindCase>& info)
{
    // gtest allows no spaces in a test name: "Growth Record" becomes "GrowthRecord".
    std::string name = info.param.memoryCaption;
    std::erase(name, ' ');
    return name;
}

TEST_P(KindTest, TableRefusesOneRecordMoreThanItsLimit)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    for (int i = 0; i < GetParam().most; ++i) {
        ASSERT_EQ(GetParam().make(), 1) << "record " << i;
        EXPECT_EQ(Selection(), i);
    }
    // Silence up to the limit shows that the single message counted below belongs to the refused
    // call.
    EXPECT_TRUE(Messages().empty());

    // The refused call must leave the table as it was: for prints, 14 records stay and index 13
    // stays selected.
    EXPECT_EQ(GetParam().make(), 0);

    EXPECT_EQ(Count(), GetParam().most);
    EXPECT_EQ(Selection(), GetParam().most - 1);
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, GetParam().fullText);
    EXPECT_EQ(shown[0].caption, "Delete One And Try Again");
    EXPECT_EQ(shown[0].style, platform::MB_OK);
    EXPECT_EQ(shown[0].owner, FakeOwner(GetParam().kind));
}

TEST_P(KindTest, NewRecordCarriesTheHandleOfItsOwnBlock)
{
    ASSERT_EQ(GetParam().make(), 1);
    ASSERT_EQ(GetParam().make(), 1);
    for (int i = 0; i < 2; ++i) {
        std::uint16_t handle;
        // The handle is the first two bytes of a record; memcpy reads them through the untyped
        // pointer whatever the record's type.
        std::memcpy(&handle, Entry(i), sizeof handle);
        EXPECT_NE(handle, 0);
        // Locking must give back the very address held in the table, which shows that the handle
        // is this block's and not another's.
        EXPECT_EQ(platform::GlobalLock(handle), Entry(i));
    }
    EXPECT_EQ(platform::GlobalLiveBlocks(), m_liveBlocks + 2);
}

TEST_P(KindTest, DeletingTheFirstOfThreeKeepsTheOthersInOrder)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(GetParam().make(), 1);
    // The addresses identify the records: finding the same pointers at 0 and 1 afterwards shows
    // that the table closes the gap by moving pointers, not contents.
    const void* second = Entry(1);
    const void* third = Entry(2);
    *Info().selection = 0;

    GetParam().remove();

    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Entry(0), second);
    EXPECT_EQ(Entry(1), third);
    // Only the fingerprint delete moves the selection, to the last card.
    EXPECT_EQ(Selection(), GetParam().kind == RecordKind::Print ? 1 : 0);
    EXPECT_EQ(platform::GlobalLiveBlocks(), m_liveBlocks + 2);
}

TEST_P(KindTest, DeleteReleasesExactlyTheSelectedBlock)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(GetParam().make(), 1);
    // Saved before the delete, since the middle record can't be asked for its handle afterwards.
    std::uint16_t handles[3];
    for (int i = 0; i < 3; ++i)
        std::memcpy(&handles[i], Entry(i), sizeof handles[i]);
    *Info().selection = 1;

    GetParam().remove();

    // A released handle locks to null, so the three results tell which block went; the count below
    // shows that it was the only one.
    EXPECT_NE(platform::GlobalLock(handles[0]), nullptr);
    EXPECT_EQ(platform::GlobalLock(handles[1]), nullptr);
    EXPECT_NE(platform::GlobalLock(handles[2]), nullptr);
    EXPECT_EQ(platform::GlobalLiveBlocks(), m_liveBlocks + 2);
}

TEST_P(KindTest, DeleteWithoutAValidSelectionChangesNothing)
{
    ASSERT_EQ(GetParam().make(), 1);
    // With one record only index 0 is valid: -1 means no selection and 1 lies just past the end.
    for (const int selection : {-1, 1}) {
        *Info().selection = static_cast<std::int16_t>(selection);
        GetParam().remove();
        EXPECT_EQ(Count(), 1);
        EXPECT_EQ(platform::GlobalLiveBlocks(), m_liveBlocks + 1);
    }
}

TEST_P(KindTest, ExhaustedMemoryAddsNothingAndSaysSoSystemModal)
{
    // One record comes first, so that an untouched table (count 1, selection 0) can be told from
    // an emptied one.
    ASSERT_EQ(GetParam().make(), 1);
    FailAllocation(1);

    EXPECT_EQ(GetParam().make(), 0);

    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Selection(), 0);
    EXPECT_EQ(platform::GlobalLiveBlocks(), m_liveBlocks + 1);
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Can't allocate memory");
    EXPECT_EQ(shown[0].caption, GetParam().memoryCaption);
    // The style is checked in parts, the modal bit by itself and the buttons under their mask, so
    // that other bits may be set without failing the test.
    EXPECT_EQ(shown[0].style & platform::MB_SYSTEMMODAL, platform::MB_SYSTEMMODAL);
    EXPECT_EQ(shown[0].style & platform::MB_TYPEMASK, platform::MB_OK);
    EXPECT_EQ(shown[0].owner, FakeOwner(GetParam().kind));
    // The failure was a single one.
    EXPECT_EQ(GetParam().make(), 1);
}

// Six rows by six TEST_P bodies make 36 tests; a new row is enough to put another kind through all
// of them.
INSTANTIATE_TEST_SUITE_P(Kinds, KindTest, ::testing::ValuesIn(kKinds), KindName);

using CreateTest = StoreTest;

TEST_F(CreateTest, NewPortraitShowsTheChildsDescription)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    // No two values are alike, so a field copied into the wrong place shows.
    SetField(KidInfo->Name, "Ann");
    SetField(KidInfo->Race, "R");
    SetField(KidInfo->Gender, "F");
    SetField(KidInfo->Hair, "Red");
    SetField(KidInfo->Eyes, "Blue");
    SetField(KidInfo->BirthDate, "1990");
    SetField(KidInfo->Age, "4");
    SetField(KidInfo->Height, "1 m");
    SetField(KidInfo->Weight, "15 kg");

    ASSERT_EQ(MakeEmptyPortrait(), 1);

    const Portrait& p = *Portraits[0];
    EXPECT_EQ(FieldText(p.Name), "Ann");
    EXPECT_EQ(FieldText(p.Race), "R");
    EXPECT_EQ(FieldText(p.Gender), "F");
    EXPECT_EQ(FieldText(p.Hair), "Red");
    EXPECT_EQ(FieldText(p.Eyes), "Blue");
    EXPECT_EQ(FieldText(p.BirthDate), "1990");
    // Age, height and weight change between portraits; the user gives them.
    EXPECT_EQ(FieldText(p.Age), "");
    EXPECT_EQ(FieldText(p.Height), "");
    EXPECT_EQ(FieldText(p.Weight), "");
    EXPECT_EQ(FieldText(p.Title), "");
    EXPECT_EQ(FieldText(p.Narrative), "");
}

TEST_F(CreateTest, NewPortraitTakesAtMostAFieldOfADamagedName)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    // Puts 26 characters into the name without a terminator; the portrait must take 25 of them and
    // let none reach its title.
    TextField(KidInfo->Name).ReadFixed(std::string(26, 'N').data(), 26);  // no NUL

    ASSERT_EQ(MakeEmptyPortrait(), 1);

    EXPECT_EQ(FieldText(Portraits[0]->Name), std::string(25, 'N'));
    EXPECT_EQ(FieldText(Portraits[0]->Title), "");
}

TEST_F(CreateTest, NewContactHasNoPhotoAndOtherKindsStartEmpty)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    SetField(KidInfo->Name, "Ann");
    ASSERT_EQ(MakeEmptyContact(), 1);
    ASSERT_EQ(MakeEmptyPrint(), 1);
    ASSERT_EQ(MakeEmptyImmunize(), 1);
    ASSERT_EQ(MakeEmptyMedical(), 1);
    ASSERT_EQ(MakeEmptyGrowth(), 1);

    // A contact's file starts as the text "NONE", not as zero bytes, so contacts are left out of
    // the loop below.
    EXPECT_EQ(FieldText(Contacts[0]->File), "NONE");
    EXPECT_EQ(FieldText(Contacts[0]->Name), "");
    for (RecordKind kind : {RecordKind::Print, RecordKind::Immunization, RecordKind::MedicalTest,
                            RecordKind::GrowthRecord}) {
        const RecordKindInfo& info = KindInfo(kind);
        // Steps over the two-byte handle, which is not zero, and compares all the remaining bytes,
        // so that no field of the record is missed.
        const std::string body(static_cast<const char*>(info.entry(0)) + 2, info.size - 2);
        EXPECT_EQ(body, std::string(info.size - 2, '\0')) << info.memoryCaption;
    }
}

TEST_F(CreateTest, PortraitWithoutPersonalRecordStartsEmpty)
{
    ASSERT_EQ(MakeEmptyPortrait(), 1);
    EXPECT_EQ(FieldText(Portraits[0]->Name), "");
}

TEST_F(CreateTest, DeletingTheOnlyFingerprintCardLeavesNoSelection)
{
    ASSERT_EQ(MakeEmptyPrint(), 1);
    DeletePrint();
    EXPECT_EQ(NumPrint, 0);
    EXPECT_EQ(SelPrint, -1);
}

TEST_F(CreateTest, PersonalRecordIsZeroFilledBehindItsHandle)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    EXPECT_EQ(platform::GlobalLock(KidInfo->MemHandle), KidInfo);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(KidInfo) + 2, sizeof(Personal) - 2),
              std::string(sizeof(Personal) - 2, '\0'));

    DeleteKidInfo();

    EXPECT_EQ(KidInfo, nullptr);
    EXPECT_EQ(platform::GlobalLiveBlocks(), m_liveBlocks);
}

TEST_F(CreateTest, PersonalRecordWithoutMemoryKeepsTheOldOne)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    // Kept for comparison: a failed call must leave the old record in place, so the new block has
    // to be had before the old one is given up.
    Personal* old = KidInfo;
    FailAllocation(1);

    EXPECT_EQ(MakeEmptyKidInfo(), 0);

    EXPECT_EQ(KidInfo, old);
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Can't allocate memory");
    EXPECT_EQ(shown[0].caption, "KidInfo");
    EXPECT_EQ(shown[0].style & platform::MB_SYSTEMMODAL, platform::MB_SYSTEMMODAL);
    EXPECT_EQ(shown[0].owner, FakeOwner(RecordKind::Personal));
}

TEST_F(CreateTest, EmptyStoreReleasesEverythingButKeepsTheFileName)
{
    FillStore();
    ASSERT_EQ(MakeEmptyPortrait(), 1);
    SetField(FileName, "kid.kid");

    EmptyStore();

    EXPECT_EQ(KidInfo, nullptr);
    EXPECT_EQ(Counts(), (std::array<int, 6>{}));
    for (const RecordKindInfo& info : RecordKinds)
        EXPECT_EQ(*info.selection, -1);
    // Nothing of the texts is left to reach the next child's file.
    const auto bytesOf = [](const auto& text) { return std::string(reinterpret_cast<const char*>(&text), sizeof text); };
    // Every byte is compared, because a text can look empty while old characters still lie behind
    // its first NUL.
    EXPECT_EQ(bytesOf(AllergyTxt), std::string(sizeof AllergyTxt, '\0'));
    EXPECT_EQ(bytesOf(MarkTxt), std::string(sizeof MarkTxt, '\0'));
    EXPECT_EQ(bytesOf(HistTxt), std::string(sizeof HistTxt, '\0'));
    EXPECT_EQ(FieldText(FileName), "kid.kid");
    EXPECT_EQ(platform::GlobalLiveBlocks(), m_liveBlocks);
}

TEST_F(CreateTest, MessagesHaveNoOwnerWithoutTheShell)
{
    SetMessageOwner(nullptr);
    // The forced failure only serves to bring up a message whose owner can be looked at.
    FailAllocation(1);
    EXPECT_EQ(MakeEmptyGrowth(), 0);
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, nullptr);
}

}  // namespace
