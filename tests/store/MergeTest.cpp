/*
 * Checks how changed copies of a record store are merged, how damaged copies are recognised and
 * how the live store takes over an image. The merge tests build StoreImage values in memory, where
 * each record is a string of raw struct bytes, pass them to MergeThreeWay or MergeTwoWay, and look
 * at three parts of the result: what was merged, what was left over and what was counted. The
 * damage tests ask whether given file bytes, or a step from one image to the next, can be
 * believed. Two tests also use the global store, which FillStore must fill before CurrentStore has
 * records to copy.
 */
#include "StoreFixture.h"

#include "store/Fields.h"
#include "store/Merge.h"
#include "store/RecordFile.h"

#include <initializer_list>

using namespace store_test;

namespace {

// These are positions in StoreImage::records and also in the per-kind counts of a MergeResult,
// such as leftOut.
constexpr int kImmunizations = 3;
constexpr int kContacts = 2;

// An image whose immunizations carry these vaccines (and a doctor, so that
// more than the first field tells them apart).
StoreImage Image(std::initializer_list<const char*> vaccines)
{
    StoreImage image;
    // The personal record needs its full size from the start, because PersonalOf and PersonalText
    // work straight on these bytes. Zeros make every field an empty text.
    image.personal.assign(sizeof(Personal), '\0');
    for (const char* vaccine : vaccines) {
        // Starting from zeros leaves nothing stray behind the texts, so two images that name the
        // same vaccine hold matching records.
        Immunization record{};
        SetField(record.Vaccine, vaccine);
        SetField(record.Doctor, "Dr. Who");
        image.records[kImmunizations].emplace_back(reinterpret_cast<const char*>(&record), sizeof record);
    }
    // The order is that of TextFields(): index 0 is the allergies, 1 the marks and 2 the history.
    // Each text takes its full width even when empty.
    image.texts = {std::string(sizeof AllergyTxt, '\0'), std::string(sizeof MarkTxt, '\0'),
                   std::string(sizeof HistTxt, '\0')};
    return image;
}

// Reduces records to the one field in which the images differ, so an expected merge can be written
// as a short list that also fixes the order. Each string must hold at least a whole Immunization,
// as it is read in place.
std::vector<std::string> Vaccines(const std::vector<std::string>& records)
{
    std::vector<std::string> vaccines;
    for (const std::string& record : records)
        vaccines.emplace_back(FieldText(reinterpret_cast<const Immunization*>(record.data())->Vaccine));
    return vaccines;
}

// The reference points into the image's own string: writing through it changes the image, and it
// dangles once that string is resized or replaced.
Personal& PersonalOf(StoreImage& image) { return *reinterpret_cast<Personal*>(image.personal.data()); }
std::string PersonalText(const StoreImage& image, std::size_t offset, std::size_t width)
{
    return std::string(TextAt(image.personal.data() + offset, width));
}

// Numbering starts at 0 on each call, so the same prefix gives equal contacts in two images: "c"
// with 9 makes c0 to c8 in both. No limit is applied here, which lets a test build an image with
// more contacts than the table takes.
void AddContacts(StoreImage& image, const char* prefix, int count)
{
    for (int i = 0; i < count; ++i) {
        Contact record{};
        SetField(record.Name, prefix + std::to_string(i));
        image.records[kContacts].emplace_back(reinterpret_cast<const char*>(&record), sizeof record);
    }
}

// One merge of immunizations: the common ancestor, the two sides, and the vaccines expected
// afterwards in their exact order.
struct ThreeWayCase {
    const char* what;
    StoreImage base, mine, theirs;
    std::vector<std::string> merged;
};

class MergeTest : public StoreTest {};

TEST_F(MergeTest, ThreeWayTakesEachSidesChangeRecordByRecord)
{
    // A change outlives a deletion on the other side, and two different changes of one record are
    // both kept. With base A B C, mine A Y C and theirs A C T, the other side deleted B while this
    // side turned it into Y. The merge starts from A C T and appends Y as a new record, giving A C
    // T Y.
    const ThreeWayCase cases[] = {
        // The other side's order, then this side's new records.
        {"added on both sides", Image({"A"}), Image({"A", "B"}), Image({"A", "C"}), {"A", "C", "B"}},
        {"changed there", Image({"A", "B"}), Image({"A", "B"}), Image({"A", "X"}), {"A", "X"}},
        {"changed here", Image({"A", "B"}), Image({"A", "Y"}), Image({"A", "B"}), {"A", "Y"}},
        {"deleted there", Image({"A", "B", "C"}), Image({"A", "B", "C"}), Image({"A", "C"}), {"A", "C"}},
        {"deleted here", Image({"A", "B", "C"}), Image({"B", "C"}), Image({"A", "B", "C"}), {"B", "C"}},
        {"deleted here, changed there", Image({"A", "B"}), Image({"A"}), Image({"A", "X"}), {"A", "X"}},
        {"changed here, deleted there", Image({"A", "B"}), Image({"A", "Y"}), Image({"A"}), {"A", "Y"}},
        {"changed on both sides", Image({"A", "B"}), Image({"A", "Y"}), Image({"A", "X"}), {"A", "Y", "X"}},
        {"changed alike on both sides", Image({"A", "B"}), Image({"A", "Y"}), Image({"A", "Y"}), {"A", "Y"}},
        {"added alike on both sides", Image({}), Image({"N"}), Image({"N"}), {"N"}},
        {"deleted on both sides", Image({"A", "B"}), Image({"A"}), Image({"A"}), {"A"}},
        {"changed there, added here", Image({"A", "B"}), Image({"A", "B", "N"}), Image({"X", "B"}),
         {"X", "B", "N"}},
        {"changed here, deleted there, added there", Image({"A", "B", "C"}), Image({"A", "Y", "C"}),
         Image({"A", "C", "T"}), {"A", "C", "T", "Y"}},
        {"deleted here, added there", Image({"A", "B"}), Image({"B"}), Image({"A", "B", "T"}), {"B", "T"}},
    };
    for (const ThreeWayCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MergeResult result = MergeThreeWay(c.base, c.mine, c.theirs);
        EXPECT_EQ(Vaccines(result.merged.records[kImmunizations]), c.merged);
        // Even the cases where both sides changed the same record count as complete, because
        // nothing had to be left out.
        EXPECT_TRUE(result.Complete());
    }
}

TEST_F(MergeTest, ThreeWayKeepsWhatAFullTableCannotTakeAside)
{
    StoreImage base = Image({});
    // The 8 shared contacts plus 2 new ones here and 3 there would make 13, but the table takes
    // 10. This side's two fill the last places, so all three of the other side's are left over.
    AddContacts(base, "base", 8);
    StoreImage mine = base;
    AddContacts(mine, "mine", 2);
    StoreImage theirs = base;
    AddContacts(theirs, "theirs", 3);

    const MergeResult result = MergeThreeWay(base, mine, theirs);
    ASSERT_EQ(result.merged.records[kContacts].size(), 10u);
    EXPECT_EQ(result.merged.records[kContacts][9], mine.records[kContacts][9]);
    // The first 8 contacts of the other side are in the merged image already, so the leftovers are
    // exactly its records from index 8 on.
    EXPECT_EQ(result.leftOver.records[kContacts],
              std::vector<std::string>(theirs.records[kContacts].begin() + 8, theirs.records[kContacts].end()));
    EXPECT_EQ(result.leftOut[kContacts], 3);
    EXPECT_FALSE(result.Complete());
    EXPECT_EQ(DescribeCounts(result.leftOut), "3 contacts");
}

TEST_F(MergeTest, PersonalRecordAndTextsMergeFieldByField)
{
    StoreImage base = Image({});
    SetField(PersonalOf(base).Name, "Ann");
    SetField(PersonalOf(base).City, "Oslo");
    SetField(PersonalOf(base).Eyes, "blue");
    // Both sides are copied once the base is filled in, so a field that neither touches afterwards
    // counts as unchanged.
    StoreImage mine = base;
    StoreImage theirs = base;
    SetField(PersonalOf(mine).Name, "Anna");
    SetField(PersonalOf(theirs).City, "Bergen");
    // Eyes is the one field changed on both sides, to green there and grey here. This side's value
    // wins, while Name and City were each changed by one side and both changes survive.
    SetField(PersonalOf(theirs).Eyes, "green");
    SetField(PersonalOf(mine).Eyes, "grey");
    TextFields()[0].Of(theirs.texts[0].data()).Set("Peanuts");
    TextFields()[2].Of(mine.texts[2].data()).Set("Born");

    const MergeResult result = MergeThreeWay(base, mine, theirs);
    EXPECT_EQ(PersonalText(result.merged, offsetof(Personal, Name), 26), "Anna");
    EXPECT_EQ(PersonalText(result.merged, offsetof(Personal, City), 33), "Bergen");
    EXPECT_EQ(PersonalText(result.merged, offsetof(Personal, Eyes), 18), "grey");
    EXPECT_EQ(TextAt(result.merged.texts[0].data(), 100), "Peanuts");
    EXPECT_EQ(TextAt(result.merged.texts[2].data(), 600), "Born");
    // The value that lost is kept with the rest of the other side.
    EXPECT_TRUE(result.fieldsLost);
    EXPECT_EQ(PersonalText(result.leftOver, offsetof(Personal, Eyes), 18), "green");
}

TEST_F(MergeTest, TwoWayAddsWhatThisFileLacksUpToTheLimit)
{
    // Without a common ancestor a missing record cannot be told from a deleted one, so a two-way
    // merge only adds. B is in both images and is not doubled; C and D are appended.
    StoreImage into = Image({"A", "B"});
    SetField(PersonalOf(into).City, "Oslo");
    StoreImage copy = Image({"B", "C", "D"});
    SetField(PersonalOf(copy).Name, "Ann");
    SetField(PersonalOf(copy).City, "Bergen");
    // The nine equal contacts match each other, which leaves one free place of ten for the copy's
    // two others: one is added and one left out.
    AddContacts(into, "c", 9);
    AddContacts(copy, "c", 9);
    AddContacts(copy, "other", 2);

    const MergeResult result = MergeTwoWay(into, copy);
    EXPECT_EQ(Vaccines(result.merged.records[kImmunizations]), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(result.merged.records[kContacts].size(), 10u);
    EXPECT_EQ(PersonalText(result.merged, offsetof(Personal, Name), 26), "Ann");
    // Both images have a City, so the value of the image merged into stays. Its Name was empty and
    // is taken from the copy.
    EXPECT_EQ(PersonalText(result.merged, offsetof(Personal, City), 33), "Oslo");
    EXPECT_EQ(DescribeCounts(result.added), "1 contact, 2 immunizations");
    EXPECT_EQ(DescribeCounts(result.leftOut), "1 contact");
    EXPECT_FALSE(result.Complete());
}

TEST_F(MergeTest, AFileCutShortAnywhereOrOnlyZerosIsDamaged)
{
    FillStore();
    const std::string bytes = RecordFileBytes(CurrentStore());
    ASSERT_TRUE(ParseRecordFile(bytes));
    // Parsing and writing again must give the same bytes, or a store that was merely loaded would
    // look changed.
    EXPECT_EQ(RecordFileBytes(*ParseRecordFile(bytes)), bytes);
    // Extra bytes behind a complete layout are accepted, but a single missing byte is not. The
    // texts take the last 800 bytes as 100, 100 and 600, so cutting off 700 ends the file right
    // after the allergies and cutting off 750 ends it in their middle. Zeros would read as an
    // empty store with six counts of 0, so length alone cannot reveal that case.
    const struct {
        const char* what;
        std::string file;
        bool damaged;
    } cases[] = {
        {"whole", bytes, false},
        {"an older, longer version behind it", bytes + std::string(989, 'x'), false},
        {"cut inside the history", bytes.substr(0, bytes.size() - 1), true},
        {"cut before the marks", bytes.substr(0, bytes.size() - 700), true},
        {"cut inside the allergies", bytes.substr(0, bytes.size() - 750), true},
        {"cut inside the records", bytes.substr(0, 3000), true},
        {"cut inside the personal record", bytes.substr(0, 200), true},
        {"empty", "", true},
        {"zeros of the same length", std::string(bytes.size(), '\0'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DamagedRecordFile(c.file), c.damaged);
    }
}

TEST_F(MergeTest, AChangeThatEmptiesThePersonalRecordOrEveryRecordIsDamaged)
{
    StoreImage named = Image({"Polio", "Measles"});
    SetField(PersonalOf(named).Name, "Anna");
    StoreImage emptied = named;
    // Emptied records keep their number and size and lose only their content. That differs from
    // deletion, which removes the entries and is a normal change.
    for (std::string& record : emptied.records[kImmunizations])
        record.assign(record.size(), '\0');
    StoreImage oneEmptied = named;
    oneEmptied.records[kImmunizations][0].assign(sizeof(Immunization), '\0');
    StoreImage deleted = named;
    deleted.records[kImmunizations].clear();
    StoreImage unnamed = named;
    PersonalOf(unnamed) = Personal{};
    // What counts is the step from base to disk: content that was there and is now zeros means
    // damage. A personal record or records that were empty before prove nothing, so the last two
    // cases pass.
    const struct {
        const char* what;
        StoreImage base, disk;
        bool damaged;
    } cases[] = {
        {"every record deleted", named, deleted, false},
        {"a record emptied among others", named, oneEmptied, false},
        {"every record emptied", named, emptied, true},
        {"the personal record emptied", named, unnamed, true},
        {"the personal record was empty before", Image({"Polio"}), Image({}), false},
        {"every record was empty before", emptied, emptied, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DamagedChange(c.base, c.disk), c.damaged);
    }
}

TEST_F(MergeTest, TheStoreTakesAnImageAndItsSelectionsFollowTheirRecords)
{
    FillStore();
    const StoreImage filled = CurrentStore();
    StoreImage changed = filled;
    changed.records[kImmunizations].clear();
    ReplaceStore(changed);
    // With no records left the selection becomes -1, since any index would point past the end of
    // the table.
    EXPECT_EQ(NumImmunize, 0);
    EXPECT_EQ(SelImmunize, -1);
    EXPECT_TRUE(SameContent(CurrentStore(), changed));
    EXPECT_FALSE(SameContent(CurrentStore(), filled));

    // Kite keeps its place between the same neighbours but gets another doctor, so the selection
    // has to follow a record that no longer matches byte for byte.
    StoreImage kiteChanged = Image({"Mumps", "Kite", "Snowman"});
    SetField(reinterpret_cast<Immunization*>(kiteChanged.records[kImmunizations][1].data())->Doctor, "Dr. No");
    // A selection follows its record to the new index: Snowman moves from 2 to 1 when Mumps goes,
    // and to 3 when New comes first. If the record itself is gone, the index stays and now names
    // the next record, or drops to the last one left, as from 3 to 1 when two remain.
    const struct {
        const char* what;
        StoreImage image;
        int selected;  // of Mumps, Kite, Snowman, Polio
        int after;
    } cases[] = {
        {"an earlier record deleted", Image({"Kite", "Snowman", "Polio"}), 2, 1},
        {"records added before", Image({"New", "Mumps", "Kite", "Snowman", "Polio"}), 2, 3},
        {"the record changed", kiteChanged, 1, 1},
        {"the record deleted: its place", Image({"Mumps", "Snowman", "Polio"}), 1, 1},
        {"the last records deleted: the last left", Image({"Mumps", "Kite"}), 3, 1},
        {"every record deleted", Image({}), 3, -1},
        {"nothing chosen", Image({"Kite"}), -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store is reset to the same four records for each case, because the selection is
        // carried over from whatever the store held before.
        ReplaceStore(Image({"Mumps", "Kite", "Snowman", "Polio"}));
        SelImmunize = static_cast<std::int16_t>(c.selected);
        ReplaceStore(c.image);
        EXPECT_EQ(SelImmunize, c.after);
    }
}

}  // namespace
