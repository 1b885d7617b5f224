/*
 * Turns record files and the store into detached images, merges images, and turns an image back
 * into file bytes or the store. The three-way merge settles the personal record and the texts
 * field by field, and aligns each record table with the common base to see what either side added,
 * changed or deleted. The two-way merge has no base, so it only fills empty fields and adds
 * records. Records count as the same when the texts of all their fields are equal, and what finds
 * no place goes to leftOver.
 */
#include "store/Merge.h"

#include "store/Fields.h"
#include "store/RecordFile.h"
#include "store/RecordKinds.h"
#include "store/Store.h"
#include "store/CarriedTexts.h"
#include "store/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// In the order of TextFields(), so that one index serves the text, its size and its field.
char* const kTexts[3] = {reinterpret_cast<char*>(&AllergyTxt), reinterpret_cast<char*>(&MarkTxt),
                        reinterpret_cast<char*>(&HistTxt)};
// These are sizes in memory. The file uses the field's width instead.
constexpr std::size_t kTextSizes[3] = {sizeof AllergyTxt, sizeof MarkTxt, sizeof HistTxt};
constexpr const char* kKindNames[6][2] = {
    {"portrait", "portraits"},
    {"fingerprint card", "fingerprint cards"},
    {"contact", "contacts"},
    {"immunization", "immunizations"},
    {"medical test", "medical tests"},
    {"growth record", "growth records"},
};

std::string_view TextOf(const std::string& record, const Field& field) { return field.In(record.data()); }

// The pointers lead into the image's own strings, so they hold only while the image lives and none
// of its strings or record tables is resized.
RecordsAt ImageRecords(StoreImage& image)
{
    RecordsAt records;
    records.tables[0].push_back(image.personal.data());
    for (int k = 0; k < 6; ++k)
        for (std::string& record : image.records[k])
            records.tables[k + 1].push_back(record.data());
    for (std::string& text : image.texts)
        records.tables[7].push_back(text.data());
    return records;
}

// Bytes that belong to no field, such as a record's first two, do not count as a difference.
bool SameFields(std::span<const Field> fields, const std::string& a, const std::string& b)
{
    return std::all_of(fields.begin(), fields.end(),
                       [&](const Field& field) { return TextOf(a, field) == TextOf(b, field); });
}

void CopyField(std::string& to, const std::string& from, const Field& field)
{
    field.Of(to.data()).CopyFrom(field.Of(const_cast<char*>(from.data())));
}

// How one side's table grew from the base's: for each base record the index
// of the side's record it became (kept or changed), -1 when deleted; which
// of those were changed; and the side's records that are new.
struct Alignment {
    // sideOf and changed are indexed by the base's records, isNew by the side's. A changed record
    // has both a sideOf index and its changed flag set; a deleted one has -1 and no flag.
    std::vector<int> sideOf;
    std::vector<bool> changed;
    std::vector<bool> isNew;
};

// The longest run of records kept alike anchors the two tables; records
// between two anchors are paired in order as changed, the rest of the
// base's are deleted and the rest of the side's are new.
Alignment Align(int kind, const std::vector<std::string>& base, const std::vector<std::string>& side)
{
    const std::size_t n = base.size();
    const std::size_t m = side.size();
    // longest[i][j] is the greatest number of records that base from i on and side from j on share
    // in the same order. The extra row and column stay 0, so the recurrence can read i + 1 and j +
    // 1 without a bounds test. Filling runs from the end because each cell needs those later ones.
    std::vector<std::vector<int>> longest(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            longest[i][j] = SameFields(KindFields(kind), base[i], side[j])
                                ? longest[i + 1][j + 1] + 1
                                : std::max(longest[i + 1][j], longest[i][j + 1]);
    // Until paired, every base record counts as deleted and every record of the side as new.
    Alignment alignment{std::vector<int>(n, -1), std::vector<bool>(n, false), std::vector<bool>(m, true)};
    std::vector<std::size_t> gapBase;
    std::vector<std::size_t> gapSide;
    // With base A B C D and side A X D, the anchors are A and D and the gap holds B and C against
    // X. B is paired with X as changed, and C, left without a partner, stays deleted.
    const auto closeGap = [&] {
        for (std::size_t g = 0; g < std::min(gapBase.size(), gapSide.size()); ++g) {
            alignment.sideOf[gapBase[g]] = static_cast<int>(gapSide[g]);
            alignment.changed[gapBase[g]] = true;
            alignment.isNew[gapSide[g]] = false;
        }
        gapBase.clear();
        gapSide.clear();
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && SameFields(KindFields(kind), base[i], side[j])
            && longest[i][j] == longest[i + 1][j + 1] + 1) {
            // The gap is closed before the anchor is recorded, so no pair ever reaches across a
            // record that both tables kept.
            closeGap();
            alignment.sideOf[i] = static_cast<int>(j);
            alignment.isNew[j] = false;
            ++i;
            ++j;
        } else if (j < m && (i == n || longest[i][j + 1] >= longest[i + 1][j])) {
            // The step that keeps the longer match ahead is taken, the side's on a tie. Testing i
            // == n first keeps the condition from reading row n + 1.
            gapSide.push_back(j++);
        } else {
            gapBase.push_back(i++);
        }
    }
    // Records behind the last anchor are still waiting in the gap.
    closeGap();
    return alignment;
}

// Records of the other side offered to a table: taken while it has room,
// kept aside when it is full.
void Offer(MergeResult& result, int kind, const std::string& record)
{
    // Serves the two-way merge, whose table already holds all records of the image merged into, so
    // its size alone tells the room left.
    std::vector<std::string>& table = result.merged.records[kind];
    if (static_cast<int>(table.size()) < RecordKinds[kind].most) {
        table.push_back(record);
        ++result.added[kind];
    } else {
        result.leftOver.records[kind].push_back(record);
        ++result.leftOut[kind];
    }
}

// The merged table keeps the other side's order, with this side's new
// records after it: a write then leaves the order as the other writer has
// it, and neither side ever sees its records move, which would read as
// deleted and added again.
void MergeTable(MergeResult& result, int kind, const std::vector<std::string>& base,
                const std::vector<std::string>& mine, const std::vector<std::string>& theirs)
{
    // Both alignments use the same base, so a base index links a record here with its counterpart
    // there.
    const Alignment ours = Align(kind, base, mine);
    const Alignment other = Align(kind, base, theirs);
    // This turns other.sideOf round: for each of their records the base record it came from, or -1
    // when it is new there.
    std::vector<int> baseOfTheirs(theirs.size(), -1);
    for (std::size_t i = 0; i < base.size(); ++i)
        if (other.sideOf[i] >= 0)
            baseOfTheirs[other.sideOf[i]] = static_cast<int>(i);
    // Holds this side's new records that are not yet placed. Those matched with an equal new
    // record of the other side are taken out on the way, and the rest go in at the end.
    std::vector<const std::string*> newHere;
    for (std::size_t j = 0; j < mine.size(); ++j)
        if (ours.isNew[j])
            newHere.push_back(&mine[j]);

    // In order, each with whether it is offered from the other side (taken
    // only while the table has room) or kept from this side.
    std::vector<std::pair<const std::string*, bool>> order;
    for (std::size_t t = 0; t < theirs.size(); ++t) {
        const int i = baseOfTheirs[t];
        if (i < 0) {
            // A record added alike on both sides goes in once. Erasing the match means that two
            // equal additions there need two here to be absorbed.
            const auto same = std::find_if(newHere.begin(), newHere.end(), [&](const std::string* record) {
                return SameFields(KindFields(kind), *record, theirs[t]);
            });
            if (same == newHere.end()) {
                order.emplace_back(&theirs[t], true);
            } else {
                order.emplace_back(*same, false);
                newHere.erase(same);
            }
            continue;
        }
        // A record deleted here and unchanged there gets no entry in order, and so the deletion
        // stands.
        const int j = ours.sideOf[i];
        if (j < 0) {
            // Deleted here but changed there: the change is kept rather than lost.
            if (other.changed[i])
                order.emplace_back(&theirs[t], true);
        } else if (!ours.changed[i]) {
            // Unchanged here, so their version is right whether or not they changed it. It is
            // marked as kept because it takes the place of a record this side already had, needs
            // no extra room and is not counted as added.
            order.emplace_back(&theirs[t], false);
        } else {
            order.emplace_back(&mine[j], false);
            // The same change made on both sides needs one copy. Different changes are both
            // listed, this side's first, and the other one only gets in while there is room.
            if (other.changed[i] && !SameFields(KindFields(kind), mine[j], theirs[t])) {
                order.emplace_back(&theirs[t], true);
                ++result.bothChanged[kind];
            }
        }
    }
    // Changed here but deleted there: this side's change stays.
    for (std::size_t i = 0; i < base.size(); ++i)
        if (other.sideOf[i] < 0 && ours.sideOf[i] >= 0 && ours.changed[i])
            order.emplace_back(&mine[ours.sideOf[i]], false);
    for (const std::string* record : newHere)
        order.emplace_back(record, false);

    // This side's records always stay; the other side's take the room left.
    const auto kept = std::count_if(order.begin(), order.end(), [](const auto& entry) { return !entry.second; });
    // Each kept entry stands for a different record of mine, so room is not negative as long as
    // mine fitted the table. If most were 20 and 18 were kept, the first two offered records would
    // go in and the others would be left over.
    auto room = RecordKinds[kind].most - kept;
    std::vector<std::string>& table = result.merged.records[kind];
    for (const auto& [record, offered] : order) {
        if (!offered) {
            table.push_back(*record);
        } else if (room > 0) {
            table.push_back(*record);
            ++result.added[kind];
            --room;
        } else {
            result.leftOver.records[kind].push_back(*record);
            ++result.leftOut[kind];
        }
    }
}

// Field by field: a field changed on one side only takes that change, mine
// wins a field both changed.
void MergeFields(MergeResult& result, std::span<const Field> fields, std::string& merged, const std::string& base,
                 const std::string& theirs)
{
    for (const Field& field : fields) {
        const std::string_view was = TextOf(base, field);
        const std::string_view here = TextOf(merged, field);
        const std::string_view there = TextOf(theirs, field);
        // The caller passes this side's version as merged. If the base has "Ann", here still "Ann"
        // and there "Anna", the field becomes "Anna". With "Annie" here it stays "Annie", and
        // fieldsLost is set.
        if (here == was)
            CopyField(merged, theirs, field);
        else if (there != was && there != here)
            result.fieldsLost = true;
    }
}

// Fields empty in merged take the other's value.
void FillEmptyFields(std::span<const Field> fields, std::string& merged, const std::string& other)
{
    // Where both hold different texts, merged keeps its own without any flag; the other value
    // remains in leftOver.
    for (const Field& field : fields)
        if (TextOf(merged, field).empty())
            CopyField(merged, other, field);
}

void ReadCount(const std::string& bytes, std::size_t at, std::int16_t& count)
{
    // The low byte comes first: 0x2C 0x01 gives 300. Going through unsigned char keeps a byte from
    // 0x80 up from spreading its sign over the other one. 0xFF 0xFF gives -1, which
    // ParseRecordFile refuses.
    count = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at])
                                      | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

}  // namespace

std::optional<StoreImage> ParseRecordFile(const std::string& bytes)
{
    StoreImage image;
    // Reads one record and moves at past it; the caller must have made sure that fileSize bytes
    // are left. The record gets its size in memory, zeroed, while at advances by its size in the
    // file. The first two bytes are copied separately from the fields.
    const auto take = [&](std::size_t& at, std::size_t size, std::span<const Field> fields, std::size_t fileSize,
                          std::string& record) {
        record.assign(size, '\0');
        std::memcpy(record.data(), bytes.data() + at, sizeof(std::uint16_t));
        TakeFixedRecord(fields, bytes.data() + at, fileSize, record.data());
        at += fileSize;
    };
    if (bytes.size() < sizeof(layout::Personal))
        return std::nullopt;
    std::size_t at = 0;
    take(at, sizeof(Personal), PersonalFields(), sizeof(layout::Personal), image.personal);
    for (int k = 0; k < 6; ++k) {
        std::int16_t count = 0;
        if (at + 2 > bytes.size())
            return std::nullopt;
        ReadCount(bytes, at, count);
        at += 2;
        const RecordKindInfo& info = RecordKinds[k];
        // The sign is tested before the cast, which would turn -1 into a huge number. Subtracting
        // at cannot wrap, since the check above has shown that it does not pass the end.
        if (count < 0 || bytes.size() - at < static_cast<std::size_t>(count) * info.fileSize)
            return std::nullopt;
        image.records[k].resize(static_cast<std::size_t>(count));
        for (std::string& record : image.records[k])
            take(at, info.size, KindFields(k), info.fileSize, record);
    }
    for (int t = 0; t < 3; ++t) {
        const Field& field = TextFields()[t];
        if (bytes.size() - at < field.width)
            return std::nullopt;
        image.texts[t].assign(kTextSizes[t], '\0');
        field.Of(image.texts[t].data()).TakeFixed(bytes.data() + at, field.width);
        at += field.width;
    }
    // A damaged block leaves the stand-ins, as a reader knowing no block
    // shows them; loading the file says so.
    const RecordsAt records = ImageRecords(image);
    // A file that ends right behind the three texts gives an empty view here, and so no entries.
    if (const std::optional<std::vector<RealText>> carried = CarriedTexts(std::string_view(bytes).substr(at)))
        ApplyCarried(*carried, records);
    // This has to come last: it fills in the fields that took no real text from the block.
    TextsFromFixed(records);
    return image;
}

std::optional<StoreImage> SoundRecordFile(const std::string& bytes)
{
    // A long enough file of zeros would parse as a record file with no records, so it is refused
    // beforehand. An empty file is caught here too, because all_of is true for no bytes.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; }))
        return std::nullopt;
    return ParseRecordFile(bytes);
}

bool DamagedRecordFile(const std::string& bytes) { return !SoundRecordFile(bytes); }

// Tells whether a file that parses has nevertheless lost its content compared with base. It has
// when the personal record went blank, or when records are still there but all of them went blank.
bool DamagedChange(const StoreImage& base, const StoreImage& disk)
{
    const auto empty = [](std::span<const Field> fields, const std::string& record) {
        return std::all_of(fields.begin(), fields.end(),
                           [&](const Field& field) { return TextOf(record, field).empty(); });
    };
    if (empty(PersonalFields(), disk.personal) && !empty(PersonalFields(), base.personal))
        return true;
    bool diskHasRecords = false;
    bool baseHeldTexts = false;
    for (int k = 0; k < 6; ++k) {
        for (const std::string& record : disk.records[k]) {
            // One record with any text in it is enough to accept the file's records.
            if (!empty(KindFields(k), record))
                return false;
            diskHasRecords = true;
        }
        for (const std::string& record : base.records[k])
            baseHeldTexts = baseHeldTexts || !empty(KindFields(k), record);
    }
    // A file with no records at all passes, because deleting them all is a change a user can make.
    // Blank records are suspect only if base had text in some record.
    return diskHasRecords && baseHeldTexts;
}

// Sends the file to put piece by piece, in the order ParseRecordFile reads it: the personal
// record, a count and the records for each kind, the three texts, and the block of real texts.
void PutRecordFile(const RecordsAt& records, const PutBytes& put)
{
    // This one buffer is reused for every record, so put must be done with the bytes when it
    // returns.
    std::string fixed;
    const auto putRecord = [&](const char* record, std::span<const Field> fields, std::size_t fileSize) {
        fixed.assign(fileSize, '\0');
        // A missing personal record is written as zeros in its full length, which keeps everything
        // behind it in place.
        if (record) {
            std::memcpy(fixed.data(), record, sizeof(std::uint16_t));
            WriteFixedRecord(fields, record, fixed.data());
        }
        put(fixed);
    };
    const std::vector<char*>& personal = records.tables[0];
    putRecord(personal.empty() ? nullptr : personal.front(), PersonalFields(), sizeof(layout::Personal));
    for (int k = 0; k < 6; ++k) {
        const std::vector<char*>& table = records.tables[k + 1];
        const auto count = static_cast<std::uint16_t>(table.size());
        // Low byte first, as ReadCount expects: 300 becomes 0x2C 0x01.
        const char countBytes[2] = {static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
        put(std::string_view(countBytes, sizeof countBytes));
        for (const char* record : table)
            putRecord(record, KindFields(k), RecordKinds[k].fileSize);
    }
    for (int t = 0; t < 3; ++t)
        putRecord(records.tables[7][t], TextFields().subspan(t, 1), TextFields()[t].width);
    // The block goes behind the fixed part, where ParseRecordFile looks for it once the texts are
    // read.
    PutRealTexts(GatherCarried(records), put);
}

std::string RecordFileBytes(const StoreImage& image)
{
    std::string bytes;
    // RecordsAt holds writable pointers, hence the cast.
    PutRecordFile(ImageRecords(const_cast<StoreImage&>(image)), [&](std::string_view piece) { bytes += piece; });
    return bytes;
}

StoreImage CurrentStore()
{
    StoreImage image;
    // Without a personal record the image gets one of zeros, so its string has the full record
    // size either way and the fields can be read from it.
    image.personal = KidInfo ? std::string(reinterpret_cast<const char*>(KidInfo), sizeof(Personal))
                             : std::string(sizeof(Personal), '\0');
    for (int k = 0; k < 6; ++k) {
        const RecordKindInfo& info = RecordKinds[k];
        for (int i = 0; i < *info.count; ++i)
            image.records[k].emplace_back(static_cast<const char*>(info.entry(i)), info.size);
    }
    for (int t = 0; t < 3; ++t)
        image.texts[t].assign(kTexts[t], kTextSizes[t]);
    return image;
}

// To be called before the store changes. The whole store is copied along with the selections
// because FollowChosen has to align the old tables with the new ones.
Chosen WhatIsChosen()
{
    Chosen chosen{CurrentStore(), {}};
    for (int k = 0; k < 6; ++k)
        chosen.selections[k] = *RecordKinds[k].selection;
    return chosen;
}

void FollowChosen(const Chosen& chosen)
{
    const StoreImage now = CurrentStore();
    for (int k = 0; k < 6; ++k) {
        const std::vector<std::string>& before = chosen.store.records[k];
        const int selected = chosen.selections[k];
        const int count = static_cast<int>(now.records[k].size());
        // Stays -1 when nothing was selected. Otherwise the alignment gives the record's new
        // index, even if it was changed. For a deleted record the old index is held to the table's
        // end: selection 4 with 3 records left becomes 2, and an empty table gives -1.
        int followed = -1;
        if (selected >= 0 && selected < static_cast<int>(before.size()))
            followed = Align(k, before, now.records[k]).sideOf[selected];
        // A record that is gone leaves the selection where it was, on the
        // record now in its place, as deleting one here does.
        if (followed < 0 && selected >= 0)
            followed = std::min(selected, count - 1);
        *RecordKinds[k].selection = static_cast<std::int16_t>(followed);
    }
}

void ReplaceStore(const StoreImage& image)
{
    // Must come before EmptyStore, which discards the records the selections refer to.
    const Chosen chosen = WhatIsChosen();
    EmptyStore();
    // Each record's first two bytes stay as the newly made record has them; those in the image are
    // not taken over.
    constexpr std::size_t kHandle = sizeof(std::uint16_t);
    if (MakeEmptyKidInfo())
        std::memcpy(reinterpret_cast<char*>(KidInfo) + kHandle, image.personal.data() + kHandle,
                    sizeof(Personal) - kHandle);
    for (int k = 0; k < 6; ++k) {
        const RecordKindInfo& info = RecordKinds[k];
        for (const std::string& record : image.records[k]) {
            // A full table or a record that cannot be made ends this kind only, and the next kind
            // is still filled.
            if (*info.count >= info.most || !MakeEmptyRecord(info.kind))
                break;
            // MakeEmptyRecord has raised the count, so the new record is the last one.
            std::memcpy(static_cast<char*>(info.entry(*info.count - 1)) + kHandle, record.data() + kHandle,
                        info.size - kHandle);
        }
    }
    for (int t = 0; t < 3; ++t)
        std::memcpy(kTexts[t], image.texts[t].data(), kTextSizes[t]);
    FollowChosen(chosen);
}

// Order counts: the same records in a different order are different content.
bool SameContent(const StoreImage& a, const StoreImage& b)
{
    if (!SameFields(PersonalFields(), a.personal, b.personal))
        return false;
    for (int k = 0; k < 6; ++k) {
        // Equal sizes are also what allows one index to serve both tables below.
        if (a.records[k].size() != b.records[k].size())
            return false;
        for (std::size_t i = 0; i < a.records[k].size(); ++i)
            if (!SameFields(KindFields(k), a.records[k][i], b.records[k][i]))
                return false;
    }
    for (int t = 0; t < 3; ++t)
        if (!SameFields(TextFields().subspan(t, 1), a.texts[t], b.texts[t]))
            return false;
    return true;
}

MergeResult MergeThreeWay(const StoreImage& base, const StoreImage& mine, const StoreImage& theirs)
{
    MergeResult result;
    // Merging starts from this side's version, so MergeFields only has to bring in the other
    // side's changes.
    result.merged.personal = mine.personal;
    result.merged.texts = mine.texts;
    // The other side's personal record and texts are kept whole, so a value that loses to this
    // side's can still be found there. Its record tables start empty and receive only what did not
    // fit.
    result.leftOver.personal = theirs.personal;
    result.leftOver.texts = theirs.texts;
    MergeFields(result, PersonalFields(), result.merged.personal, base.personal, theirs.personal);
    for (int t = 0; t < 3; ++t)
        MergeFields(result, TextFields().subspan(t, 1), result.merged.texts[t], base.texts[t], theirs.texts[t]);
    for (int k = 0; k < 6; ++k)
        MergeTable(result, k, base.records[k], mine.records[k], theirs.records[k]);
    return result;
}

// Without a base, a record missing from into may have been deleted or never been there. It is
// added in either case, so nothing is removed by this merge.
MergeResult MergeTwoWay(const StoreImage& into, const StoreImage& copy)
{
    MergeResult result;
    result.merged = into;
    result.leftOver.personal = copy.personal;
    result.leftOver.texts = copy.texts;
    FillEmptyFields(PersonalFields(), result.merged.personal, copy.personal);
    for (int t = 0; t < 3; ++t)
        FillEmptyFields(TextFields().subspan(t, 1), result.merged.texts[t], copy.texts[t]);
    for (int k = 0; k < 6; ++k) {
        // Each record here can match one record of the copy. If into holds a record once and the
        // copy holds it twice, the second one is offered as an addition.
        std::vector<const std::string*> unmatched;
        for (const std::string& record : into.records[k])
            unmatched.push_back(&record);
        for (const std::string& record : copy.records[k]) {
            const auto same = std::find_if(unmatched.begin(), unmatched.end(), [&](const std::string* here) {
                return SameFields(KindFields(k), *here, record);
            });
            if (same != unmatched.end())
                unmatched.erase(same);
            else
                Offer(result, k, record);
        }
    }
    return result;
}

bool SameChild(const StoreImage& a, const StoreImage& b)
{
    for (const Field& field : PersonalFields()) {
        const std::string_view name = field.name;
        // Either field is enough alone. An empty one proves nothing, since two blank records would
        // otherwise pass as the same child.
        if ((name == "Name" || name == "BirthDate") && !TextOf(a.personal, field).empty()
            && TextOf(a.personal, field) == TextOf(b.personal, field))
            return true;
    }
    // When neither field agrees, one record that both images hold alike settles it.
    for (int k = 0; k < 6; ++k)
        for (const std::string& record : a.records[k])
            for (const std::string& other : b.records[k])
                if (SameFields(KindFields(k), record, other))
                    return true;
    return false;
}

// Counts of 2, 0, 1, 0, 0, 0 give "2 portraits, 1 contact". All zeros give an empty string, which
// the callers use to leave a sentence out.
std::string DescribeCounts(const std::array<int, 6>& counts)
{
    std::string text;
    for (int k = 0; k < 6; ++k) {
        if (counts[k] == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += std::to_string(counts[k]) + " " + kKindNames[k][counts[k] == 1 ? 0 : 1];
    }
    return text;
}

// Unlike DescribeSharedMerge this always returns a sentence, even when nothing was added.
std::string DescribeMerge(const MergeResult& result, const std::string& copyName)
{
    const std::string added = DescribeCounts(result.added);
    std::string text = added.empty() ? "Nothing was added from " + copyName + "."
                                     : "Added from " + copyName + ": " + added + ".";
    const std::string leftOut = DescribeCounts(result.leftOut);
    if (!leftOut.empty())
        text += " Did not fit (the tables are full): " + leftOut + ".";
    return text;
}

std::string DescribeSharedMerge(const MergeResult& result, const std::string& fileName, const std::string& keptIn)
{
    // Each piece starts with a space because the opening sentence is put in front of it at the
    // end.
    std::string text;
    const std::string both = DescribeCounts(result.bothChanged);
    if (!both.empty())
        text += " Changed on both sides: " + both + "; both versions are kept, this one's first.";
    if (result.fieldsLost)
        text += " Where both sides changed the same field, this one's value was kept.";
    const std::string leftOut = DescribeCounts(result.leftOut);
    if (!leftOut.empty())
        text += " Did not fit (the tables are full): " + leftOut + ".";
    // An empty result means there is nothing to tell: changes taken in without a clash or a full
    // table are not reported, however many records were added.
    if (text.empty())
        return text;
    // The name of the file with the leftovers comes first. Only when there is none and the merge
    // is not complete does the text say that they were not kept.
    if (!keptIn.empty())
        text += " The other side's version of what could not be merged was kept in " + keptIn + ".";
    else if (!result.Complete())
        text += " The other side's version of what could not be merged was not kept: no new file can be made beside "
                + fileName + " or in Nurvel's folder of your data.";
    return fileName + " was also changed elsewhere, and those changes were taken in." + text;
}
