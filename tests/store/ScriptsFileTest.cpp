// Texts in any script through the record file: the fixed layout keeps a
// readable Windows-1252 stand-in, the block behind the three texts the real
// text, and an older writer's change of a fixed field wins over the block.
#include "StoreFixture.h"

#include "platform/Win1252.h"
#include "store/CarriedTexts.h"
#include "store/Fields.h"
#include "store/Merge.h"
#include "store/RecordFile.h"
#include "store/Unicode.h"
#include "tests/store/EncodedBlock.h"
#include "tests/support/ScriptNames.h"

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

using namespace store_test;
namespace fs = std::filesystem;

namespace {

constexpr char kFile[] = "scripts.kid";
// The record file of a store with one record of every kind ends its fixed
// layout here; the block follows.
constexpr std::size_t kOneOfEach = 3960;

class ScriptsFileTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        fs::remove(kFile);
        fs::remove(std::string(kFile) + ".bak");
        SetField(FileName, kFile);
    }

    // One record of every kind, each field holding the name in its script.
    void FillWith(const char* text)
    {
        ASSERT_EQ(MakeEmptyKidInfo(), 1);
        for (const Field& field : PersonalFields())
            field.Of(KidInfo).Set(text);
        for (int k = 0; k < 6; ++k) {
            ASSERT_EQ(MakeEmptyRecord(RecordKinds[k].kind), 1);
            for (const Field& field : KindFields(k))
                field.Of(RecordKinds[k].entry(0)).Set(text);
        }
        SetField(AllergyTxt, text);
        SetField(MarkTxt, text);
        SetField(HistTxt, kMixedNarrative);
    }

    std::string Written()
    {
        EXPECT_TRUE(WriteNurvel());
        return ReadBytes(kFile);
    }

    void Reload()
    {
        EmptyStore();
        LoadInitialData();
    }
};

TEST_F(ScriptsFileTest, EveryFieldKeepsItsScriptThroughTheFileAndStandsInReadably)
{
    for (const ScriptName& name : kFamilyNames) {
        SCOPED_TRACE(name.script);
        EmptyStore();
        FillWith(name.text);
        const std::string bytes = Written();
        ASSERT_GT(bytes.size(), kOneOfEach) << "no block of real texts";

        // What a reader of the fixed layout shows: the stand-in, in place.
        const std::optional<StoreImage> fixedOnly = ParseRecordFile(bytes.substr(0, kOneOfEach));
        ASSERT_TRUE(fixedOnly);
        const std::string standIn(PersonalFields()[0].In(fixedOnly->personal.data()));
        EXPECT_EQ(standIn, FixedToText(StandIn(name.text, 25)));
        EXPECT_FALSE(standIn.empty());

        Reload();
        EXPECT_TRUE(Messages().empty());
        ASSERT_NE(KidInfo, nullptr);
        const auto expected = [&](const Field& field) { return CutChars(name.text, field.width - 1); };
        for (const Field& field : PersonalFields())
            EXPECT_EQ(field.In(KidInfo), expected(field)) << field.name;
        for (int k = 0; k < 6; ++k)
            for (const Field& field : KindFields(k))
                EXPECT_EQ(field.In(RecordKinds[k].entry(0)), expected(field)) << k << ' ' << field.name;
        EXPECT_EQ(FieldText(MarkTxt), name.text);
        EXPECT_EQ(FieldText(HistTxt), kMixedNarrative);

        // Written again unchanged, the file keeps its texts and stand-ins.
        const std::string again = Written();
        EXPECT_EQ(again.substr(kOneOfEach), bytes.substr(kOneOfEach));
        EXPECT_TRUE(SameContent(*ParseRecordFile(again), *ParseRecordFile(bytes)));
    }
}

TEST_F(ScriptsFileTest, AFieldFilledToItsWidthInCharactersOfThreeAndFourBytes)
{
    std::string chinese;
    std::string emoji;
    for (int i = 0; i < 40; ++i) {
        chinese += "\u738b";
        emoji += "\U0001F600";
    }
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    SetField(KidInfo->Name, chinese);
    SetField(KidInfo->City, emoji);
    EXPECT_EQ(CountChars(FieldText(KidInfo->Name)), 25u);
    EXPECT_EQ(CountChars(FieldText(KidInfo->City)), 32u);
    const std::string name(FieldText(KidInfo->Name));
    const std::string city(FieldText(KidInfo->City));
    Written();
    Reload();
    EXPECT_EQ(FieldText(KidInfo->Name), name);
    EXPECT_EQ(FieldText(KidInfo->City), city);
    EXPECT_TRUE(ValidUtf8(FieldText(KidInfo->City)));
}

TEST_F(ScriptsFileTest, AFieldAnOlderWriterChangedKeepsThatChangeAndTheOthersTheirScript)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    SetField(KidInfo->Name, kFamilyNames[0].text);
    SetField(KidInfo->City, "\u041c\u043e\u0441\u043a\u0432\u0430");
    std::string bytes = Written();
    // The older writer knows only the fixed layout and leaves what follows.
    const std::size_t name = offsetof(layout::Personal, Name);
    bytes.replace(name, 5, std::string("Lucy\0", 5));
    WriteBytes(kFile, bytes);

    Reload();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(FieldText(KidInfo->Name), "Lucy");
    EXPECT_EQ(FieldText(KidInfo->City), "\u041c\u043e\u0441\u043a\u0432\u0430");
}

TEST_F(ScriptsFileTest, AFullStoreInChineseIsWrittenAPieceAtATimeAndLoadsWhole)
{
    // Every table at its limit and every field full, each field with text of
    // its own: a block of nearly 200 KiB, which a save hands on in pieces and
    // checksums as they go.
    std::uint32_t next = 0;
    const auto fill = [&](std::span<const Field> fields, void* record) {
        for (const Field& field : fields) {
            std::string text;
            for (std::size_t i = 0; i + 1 < field.width; ++i)
                platform::AppendUtf8(text, 0x4E00 + (next++ % 0x5000));
            field.Of(record).Set(text);
        }
    };
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    fill(PersonalFields(), KidInfo);
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < RecordKinds[k].most; ++i) {
            ASSERT_EQ(MakeEmptyRecord(RecordKinds[k].kind), 1);
            fill(KindFields(k), RecordKinds[k].entry(i));
        }
    for (int t = 0; t < 3; ++t)
        fill(TextFields().subspan(t, 1), StoreRecords().tables[7][t]);
    const StoreImage filled = CurrentStore();

    const std::string bytes = Written();
    EXPECT_GT(bytes.size() - bytes.find("NURVELU8"), 128u * 1024);
    EXPECT_EQ(bytes, RecordFileBytes(filled));
    Reload();
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(SameContent(CurrentStore(), filled));
}

// A block whose checksum is made right again after it was changed.
std::string Resealed(std::string block)
{
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(block.size() - 4));
    for (int i = 0; i < 4; ++i)
        block[block.size() - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    return block;
}

TEST_F(ScriptsFileTest, ADamagedBlockIsLeftOutWithOneMessageAndTheFileKeptBeforeTheNextWrite)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    SetField(KidInfo->Name, kFamilyNames[4].text);
    ASSERT_EQ(MakeEmptyPortrait(), 1);
    SetField(Portraits[0]->Title, kFamilyNames[10].text);
    const std::string good = Written();
    const std::string fixed = good.substr(0, good.find("NURVELU8"));
    const std::string block = good.substr(fixed.size());

    const std::vector<RealText> strangers = {{1, 5, 1, "wang xiao ming", "\u738b"}};
    std::string badText = EncodeRealTexts({{0, 0, 0, "Ivan Petrov", "Iv"}});
    badText[badText.size() - 6] = '\xFF';
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"checksum", fixed + block.substr(0, block.size() - 1) + static_cast<char>(block.back() ^ 1)},
        {"cut short", fixed + block.substr(0, block.size() - 9)},
        {"length", fixed + Resealed(block.substr(0, 10) + '\x7F' + block.substr(11))},
        {"malformed UTF-8", fixed + Resealed(badText)},
        {"a record that does not exist", fixed + EncodeRealTexts(strangers)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(std::string(kFile) + ".bak");
        WriteBytes(kFile, c.bytes);
        m_script.ClearLog();
        Reload();
        const auto shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Damaged Texts");
        EXPECT_NE(shown[0].text.find(kFile), std::string::npos);
        // The fixed part loaded as a reader of the layout shows it.
        EXPECT_EQ(FieldText(KidInfo->Name), "Ivan Petrov");
        EXPECT_EQ(FieldText(Portraits[0]->Title), "wang xiao ming");

        SetField(KidInfo->Eyes, "brown");
        ASSERT_TRUE(WriteNurvel());
        EXPECT_EQ(ReadBytes(std::string(kFile) + ".bak"), c.bytes);
    }
}

TEST_F(ScriptsFileTest, MergesCompareAndKeepRealTexts)
{
    ASSERT_EQ(MakeEmptyKidInfo(), 1);
    SetField(KidInfo->Name, kFamilyNames[0].text);
    const StoreImage base = CurrentStore();

    StoreImage mine = base;
    StoreImage theirs = base;
    const auto personal = [](StoreImage& image) { return reinterpret_cast<Personal*>(image.personal.data()); };
    SetField(personal(mine)->City, "Krak\u00f3w");
    SetField(personal(theirs)->Eyes, "\u0433\u043e\u043b\u0443\u0431\u044b\u0435");
    // Both changed the name: this side's stays, the other's goes aside.
    SetField(personal(mine)->Name, kFamilyNames[11].text);
    SetField(personal(theirs)->Name, kFamilyNames[12].text);

    const MergeResult result = MergeThreeWay(base, mine, theirs);
    EXPECT_TRUE(result.fieldsLost);
    const std::optional<StoreImage> merged = ParseRecordFile(RecordFileBytes(result.merged));
    ASSERT_TRUE(merged);
    Personal* kept = personal(const_cast<StoreImage&>(*merged));
    EXPECT_EQ(FieldText(kept->Name), kFamilyNames[11].text);
    EXPECT_EQ(FieldText(kept->City), "Krak\u00f3w");
    EXPECT_EQ(FieldText(kept->Eyes), "\u0433\u043e\u043b\u0443\u0431\u044b\u0435");
    const std::optional<StoreImage> aside = ParseRecordFile(RecordFileBytes(result.leftOver));
    ASSERT_TRUE(aside);
    EXPECT_EQ(FieldText(personal(const_cast<StoreImage&>(*aside))->Name), kFamilyNames[12].text);

    // Stand-ins alike do not make two texts alike.
    StoreImage other = base;
    SetField(personal(other)->Name, "\u0141ucja \u017b\u00f3lkiewska");
    EXPECT_FALSE(SameContent(base, other));
}

TEST_F(ScriptsFileTest, TheSystemFileNamesARecordFileInAnyScript)
{
    const std::string name = "\u0141ucja \u738b.kid";
    SetField(FileName, name);
    ASSERT_TRUE(WriteSystem());
    const std::string bytes = ReadBytes(SysFile);
    // A reader of the name alone starts as if no file had been chosen.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x04\0NONE", 6));
    SetField(FileName, "NONE");
    ReadSystem();
    EXPECT_EQ(FieldText(FileName), name);

    // A name carried behind "NONE" that is not sound is not taken.
    WriteBytes(SysFile, bytes.substr(0, bytes.size() - 1));
    SetField(FileName, "NONE");
    ReadSystem();
    EXPECT_EQ(FieldText(FileName), "NONE");
}

}  // namespace
