#include "store/RealTexts.h"
#include "tests/store/EncodedBlock.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string Repeat(std::string_view part, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

const std::vector<RealText> kEntries = {
    {0, 0, 0, "Lucja Z\xF3lkiewska", "Łucja Żółkiewska"},
    {3, 31, 2, "Ivan", "Иван"},
    {7, 0, 2, "wang xiao ming ?", "王小明 😀\r\n佐藤 花子"},
};

// Writes the low byte first, so 0x0102 in two bytes becomes 02 01. The bytes must already exist,
// as the block does not grow.
void SetLe(std::string& block, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        block[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetLe(const std::string& block, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    // Runs from the highest byte down, shifting the earlier ones up. The cast to unsigned char
    // keeps a byte such as 0xF3 from being sign-extended over the bytes already read.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(block[at + i]);
    return value;
}

// Writes the checksum a changed block would have, so that only the change
// itself is wrong.
std::string Reseal(std::string block)
{
    // The checksum is the last four bytes and covers everything before them, so it has to be
    // computed after the change. The block must hold at least those four bytes.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(block.data()),
                            static_cast<uInt>(block.size() - 4));
    SetLe(block, block.size() - 4, static_cast<std::uint32_t>(crc), 4);
    return block;
}

// Offsets in a block: magic 0, version 8, length 10, entry count 14, the
// first entry's table 18, record 19, field 21, stand-in length 22.
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kLengthAt = 10;
constexpr std::size_t kCountAt = 14;
constexpr std::size_t kStandInSizeAt = 22;
const std::size_t kTextSizeAt = 24 + kEntries[0].standIn.size();

TEST(RealTextsTest, NoEntriesAppendNothing)
{
    // No entries give no block at all rather than a header with a count of 0, and decoding nothing
    // succeeds with an empty list.
    EXPECT_EQ(EncodeRealTexts({}), "");
    EXPECT_EQ(DecodeRealTexts(""), std::vector<RealText>{});
}

TEST(RealTextsTest, BlockHasTheDocumentedBytes)
{
    const std::string block = EncodeRealTexts({{3, 0x0102, 4, "Ivan", "Иван"}});
    // The length field holds 0x1E, or 30: the 44 bytes of the block less the 14 up to and
    // including that field, with the checksum counted. The explicit size is needed because the
    // literal contains NUL bytes.
    const std::string expected("NURVELU8"
                               "\x01\x00"
                               "\x1E\x00\x00\x00"
                               "\x01\x00\x00\x00"
                               "\x03\x02\x01\x04"
                               "\x04\x00Ivan"
                               "\x08\x00\x00\x00\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"
                               "\xDB\x8E\xFD\x96",
                               44);
    EXPECT_EQ(block, expected);
}

TEST(RealTextsTest, EntriesRoundTrip)
{
    // Entries view their texts: these must outlive them.
    const std::string longestStandIns[2] = {Repeat("?", 599), Repeat("x", 599)};
    const std::string longestTexts[2] = {Repeat("😀", 599), Repeat("王", 599)};
    const std::vector<std::vector<RealText>> cases = {
        kEntries,
        {{0, 0, 5, "", ""}},
        // The longest stand-in and text a field can have, and the last record index.
        {{6, 65535, 255, longestStandIns[0], longestTexts[0]}, {1, 7, 0, longestStandIns[1], longestTexts[1]}},
    };
    for (const auto& entries : cases) {
        SCOPED_TRACE(entries.size());
        const std::string block = EncodeRealTexts(entries);
        EXPECT_EQ(block.substr(0, 8), "NURVELU8");
        EXPECT_EQ(DecodeRealTexts(block), entries);
    }
}

TEST(RealTextsTest, DamagedBlockIsRefused)
{
    const std::string good = EncodeRealTexts(kEntries);
    ASSERT_EQ(DecodeRealTexts(good), kEntries);
    const struct {
        const char* damage;
        std::function<std::string()> make;
    } cases[] = {
        {"another magic", [&] { auto b = good; b[0] = 'X'; return Reseal(b); }},
        {"version 0", [&] { auto b = good; SetLe(b, kVersionAt, 0, 2); return Reseal(b); }},
        {"version 2", [&] { auto b = good; SetLe(b, kVersionAt, 2, 2); return Reseal(b); }},
        {"length too long", [&] { auto b = good; SetLe(b, kLengthAt, GetLe(b, kLengthAt, 4) + 1, 4); return Reseal(b); }},
        {"length too short", [&] { auto b = good; SetLe(b, kLengthAt, GetLe(b, kLengthAt, 4) - 1, 4); return Reseal(b); }},
        {"checksum", [&] { auto b = good; b.back() ^= 1; return b; }},
        {"a text's byte", [&] { auto b = good; b[b.size() - 8] ^= 0x20; return b; }},
        {"cut short", [&] { return good.substr(0, good.size() - 1); }},
        {"only a header", [&] { return good.substr(0, 14); }},
        {"a byte after it", [&] { return good + "x"; }},
        {"a second block after it", [&] { return good + good; }},
        {"more entries counted than held", [&] { auto b = good; SetLe(b, kCountAt, 4, 4); return Reseal(b); }},
        {"fewer entries counted than held", [&] { auto b = good; SetLe(b, kCountAt, 2, 4); return Reseal(b); }},
        {"every entry counted", [&] { auto b = good; SetLe(b, kCountAt, 0xFFFFFFFF, 4); return Reseal(b); }},
        {"a stand-in past its entry", [&] { auto b = good; SetLe(b, kStandInSizeAt, 500, 2); return Reseal(b); }},
        {"a text past the block", [&] { auto b = good; SetLe(b, kTextSizeAt, 2000, 4); return Reseal(b); }},
        {"table 8", [] { return EncodeRealTexts({{8, 0, 0, "a", "a"}}); }},
        {"table 255", [] { return EncodeRealTexts({{255, 0, 0, "a", "a"}}); }},
        {"a stand-in of 600 bytes", [] { return EncodeRealTexts({{7, 0, 2, Repeat("a", 600), "a"}}); }},
        {"a text of 2397 bytes", [] { return EncodeRealTexts({{7, 0, 2, "a", Repeat("😀", 599) + "a"}}); }},
        {"malformed UTF-8", [] { return EncodeRealTexts({{1, 0, 0, "a", "a\xC3("}}); }},
        {"a surrogate", [] { return EncodeRealTexts({{1, 0, 0, "a", "\xED\xA0\x80"}}); }},
        {"a NUL in a text", [] { return EncodeRealTexts({{1, 0, 0, "a", std::string("a\0b", 3)}}); }},
        {"a NUL in a stand-in", [] { return EncodeRealTexts({{1, 0, 0, std::string("a\0b", 3), "ab"}}); }},
        {"a field given twice", [] { return EncodeRealTexts({{2, 3, 1, "a", "Ł"}, {2, 3, 1, "b", "Ż"}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        const std::string block = c.make();
        // Guards against a case that changes nothing, whose refusal would then say nothing about
        // the damage it names.
        ASSERT_NE(block, good);
        EXPECT_EQ(DecodeRealTexts(block), std::nullopt);
    }
}

TEST(RealTextsTest, SameFieldOfAnotherRecordOrTableIsNoRepeat)
{
    // Table, record and field together identify an entry. These three share a field number and
    // differ in the record or the table, so they must all be accepted.
    const std::vector<RealText> entries = {{2, 3, 1, "a", "Ł"}, {2, 4, 1, "b", "Ż"}, {3, 3, 1, "c", "Ш"}};
    EXPECT_EQ(DecodeRealTexts(EncodeRealTexts(entries)), entries);
}

}  // namespace
