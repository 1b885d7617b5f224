/*
 * Checks the conversions between UTF-8 text and the Windows-1252 bytes of fixed fields, and the
 * cleaning of typed text. FixedToText and TextToFixed are tested as inverses, with FixedReadsAs as
 * the comparison between the two forms. Where a text has no exact fixed form, TextToFixed gives
 * nullopt and StandIn supplies a readable approximation instead. The limits differ in unit:
 * CutChars and CleanText count code points of UTF-8, while StandIn counts bytes of its
 * Windows-1252 result.
 */
#include "store/Unicode.h"

#include "platform/Win1252.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

TEST(UnicodeTest, EveryByteButNulRoundTripsThroughText)
{
    std::string bytes;
    // Starts at 1 because NUL ends a fixed text and so can't be a character within it.
    for (int byte = 1; byte <= 0xFF; ++byte)
        bytes += static_cast<char>(byte);
    const std::string text = FixedToText(bytes);
    EXPECT_TRUE(ValidUtf8(text));
    // One code point for each byte, though the UTF-8 is longer: bytes from 80 up take two or three
    // bytes there, as 80 does for the euro sign.
    EXPECT_EQ(CountChars(text), 255u);
    EXPECT_EQ(TextToFixed(text), bytes);
    EXPECT_TRUE(FixedReadsAs(bytes, text));
    // Each byte is tried alone as well, so that a failure names the byte and no result can depend
    // on its neighbours.
    for (int byte = 1; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(TextToFixed(FixedToText(one)), one);
        EXPECT_TRUE(FixedReadsAs(one, FixedToText(one)));
    }
}

TEST(UnicodeTest, FixedBytesReadAsTheirCharacters)
{
    const struct {
        // Windows-1252 here, UTF-8 in text: the ë of the second row is the single byte EB in one
        // and C3 AB in the other.
        std::string_view fixed;
        std::string_view text;
    } cases[] = {
        {"Anna", "Anna"},
        {"Zo\xEB", "Zoë"},
        {"\x80 \x8C\x9F", "€ Œ\u0178"},
        {"\x93Jo\x94", "“Jo”"},
        // The bytes Windows-1252 leaves undefined keep their value as C1 code points.
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"a\r\nb", "a\r\nb"},
        {"Ren\xE9" "e M\xFCller was born in Z\xFCrich, 1 May 2019", "Renée Müller was born in Zürich, 1 May 2019"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FixedToText(c.fixed), c.text);
        EXPECT_EQ(TextToFixed(c.text), c.fixed);
        // What a save asks of every field: exactly this text, not a byte
        // more or less, nor another last byte.
        const std::string text(c.text);
        EXPECT_TRUE(FixedReadsAs(c.fixed, text));
        EXPECT_FALSE(FixedReadsAs(c.fixed, text + "a"));
        // An empty text has no last byte to drop or change.
        if (!text.empty()) {
            // The cut may fall inside a character: "Zoë" then ends in a lone C3, which has to
            // compare as different.
            const std::string shorter = text.substr(0, text.size() - 1);
            EXPECT_FALSE(FixedReadsAs(c.fixed, shorter));
            // Flipping the lowest bit keeps the length but changes the byte, AB to AA for "Zoë",
            // so only a comparison that reaches the last byte notices.
            EXPECT_FALSE(FixedReadsAs(c.fixed, shorter + static_cast<char>(text.back() ^ 1)));
        }
    }
    // Bytes that are UTF-8 are, in the fixed field, Windows-1252 characters
    // of their own ("Ã«", not "ë").
    EXPECT_FALSE(FixedReadsAs("Zo\xC3\xAB Smith", "Zo\xC3\xAB Smith"));
}

TEST(UnicodeTest, TextWithoutWindows1252BytesHasNoFixedForm)
{
    // Three reasons lead to nullopt: a character Windows-1252 lacks, a C1 code point whose byte
    // stands for something else (80 is the euro sign, so U+0080 has no place), and input that is
    // not UTF-8, even if its bytes would be good Windows-1252, like "Zo\xEB".
    const std::string_view cases[] = {
        "Łucja", "Иван", "王", "😀",
        // C1 code points that Windows-1252 gives other characters.
        "\xC2\x80", "\xC2\x9F",
        // Malformed.
        "Zo\xEB", "\xC3", "\xE2\x82\xAC\x80",
    };
    for (const std::string_view text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TextToFixed(text), std::nullopt);
    }
}

TEST(UnicodeTest, ValidUtf8TakesOnlyWellFormedSequences)
{
    // Several rows sit at the edge of a rule. F4 8F BF BF is the last code point and F4 90 80 80
    // the value after it, so looking at the lead byte alone can't tell them apart. C0 AF would
    // spell '/' in two bytes where one is enough.
    const struct {
        std::string_view bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"abc", true},
        {"é王😀", true},
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", true},  // U+FFFF and U+10FFFF
        {"\x80", false},                          // a stray continuation
        {"\xC3", false},                          // truncated
        {"\xE7\x8E", false},
        {"\xF0\x9F\x98", false},
        {"\xC0\xAF", false},  // overlong
        {"\xE0\x80\xAF", false},
        {"\xF0\x80\x80\xAF", false},
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},
        {"\xFF", false},
        {"ab\xC3(", false},
    };
    for (const auto& c : cases) {
        // Printed in escaped form, since some rows are not readable text.
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(ValidUtf8(c.bytes), c.valid);
    }
}

TEST(UnicodeTest, CountsAndCutsWholeCodePoints)
{
    const struct {
        std::string_view text;
        std::size_t chars;
        // Counted in code points: "王小明" is nine bytes long, and a limit of 2 keeps the first six.
        // A limit at or above the length, 3 or 9 for "abc", leaves the text whole.
        std::size_t maxChars;
        std::string_view cut;
    } cases[] = {
        {"", 0, 3, ""},
        {"abc", 3, 0, ""},
        {"abc", 3, 2, "ab"},
        {"abc", 3, 3, "abc"},
        {"abc", 3, 9, "abc"},
        {"éé", 2, 1, "é"},
        {"王小明", 3, 2, "王小"},
        {"😀😀", 2, 1, "😀"},
        {"a王😀é", 4, 3, "a王😀"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CountChars(c.text), c.chars);
        EXPECT_EQ(CutChars(c.text, c.maxChars), c.cut);
    }
}

TEST(UnicodeTest, CleanTextKeepsWhatAPersonMeant)
{
    // The number of U+FFFD depends on how far a sequence could still have become valid. E2 82 is
    // the start of a real character and gives one for both bytes; C0 can't start any and ED can't
    // be followed by A0, so those rows give one for each byte, two and three.
    const struct {
        std::string_view input;
        // Applies to what is kept: in "a\x01王\x02😀" the control characters take no room, so a
        // limit of 2 gives "a王".
        std::size_t maxChars;
        // Spares CR and LF only; a tab is dropped in either mode.
        bool keepLineBreaks;
        std::string_view kept;
    } cases[] = {
        {"Anna", 25, false, "Anna"},
        // Decomposed input is kept composed.
        {"Rene\xCC\x81", 25, false, "René"},
        {"Nguye\xCC\x82\xCC\x83n", 25, false, "Nguyễn"},
        {"\xE1\x84\x80\xE1\x85\xA1", 25, false, "가"},
        // Control characters are left out: C0, DEL and C1 (NEL, and the C1
        // code points of the bytes Windows-1252 leaves undefined).
        {"A\x01\tB\x7F" "C\x1B", 25, false, "ABC"},
        {"A\xC2\x85" "B\xC2\x81\xC2\x9F" "C", 25, false, "ABC"},
        {"a\r\nb\nc\rd", 25, false, "abcd"},
        {"a\r\nb\nc\rd", 25, true, "a\r\nb\nc\rd"},
        {"a\tb\r\n", 25, true, "ab\r\n"},
        // Malformed UTF-8: each malformed part becomes one U+FFFD.
        {"a\xFF" "b", 25, false, "a\uFFFDb"},
        {"a\xE2\x82" "b", 25, false, "a\uFFFDb"},
        {"\xC0\xAF", 25, false, "\uFFFD\uFFFD"},
        {"\xED\xA0\x80", 25, false, "\uFFFD\uFFFD\uFFFD"},
        {"\xF0\x9F\x98", 25, false, "\uFFFD"},
        // Cut to the field's characters, counted after composing, never inside one.
        {"éééé", 3, false, "ééé"},
        {"e\xCC\x81" "e\xCC\x81" "e\xCC\x81", 2, false, "éé"},
        {"王小明王小明", 4, false, "王小明王"},
        {"😀😀😀", 2, false, "😀😀"},
        {"a\x01王\x02😀", 2, false, "a王"},
        {"Łucja", 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
        EXPECT_EQ(CleanText(c.input, c.maxChars, c.keepLineBreaks), c.kept);
    }
}

TEST(UnicodeTest, StandInOfTextThatFitsWindows1252IsTheText)
{
    const std::string_view cases[] = {"Anna", "Zoë “Jo” Œuvre €5", "a\r\nb", "\xC2\x81\xC2\x9D"};
    for (const std::string_view text : cases) {
        SCOPED_TRACE(text);
        // 599 leaves room for each text whole, and the dereference holds because each of them has
        // a fixed form.
        EXPECT_EQ(StandIn(text, 599), *TextToFixed(text));
    }
}

TEST(UnicodeTest, StandInTransliteratesOnlyWhatWindows1252Lacks)
{
    // Replacement goes character by character, not by the whole text: in "Żółkiewska" the Ż and ł
    // become Z and l, while ó stays as its own byte F3.
    const struct {
        // The row with a NUL gives its length, since a view made from the literal alone would end
        // before it.
        std::string_view text;
        // Measured after transliteration: "王小明" is three characters but 14 bytes as "wang xiao
        // ming", and a width of 6 leaves "wang x".
        std::size_t width;
        std::string_view standIn;
    } cases[] = {
        {"Łucja Żółkiewska", 25, "Lucja Z\xF3lkiewska"},
        {"Přemysl Dvořák", 25, "Premysl Dvor\xE1k"},
        {"Ağan Işıl Gümüş", 25, "Agan Isil G\xFCm\xFCs"},
        {"Nguyễn Văn An", 25, "Nguyen Van An"},
        {"Иван Петров", 25, "Ivan Petrov"},
        {"Αλέξανδρος", 25, "Alexandros"},
        {"王小明", 25, "wang xiao ming"},
        {"Zoë 王小明", 25, "Zo\xEB wang xiao ming"},
        {"Иван\r\nПетров", 599, "Ivan\r\nPetrov"},
        // ASCII among the transliterated words stays as written.
        {"Иван, 12.5 кг (да)!", 25, "Ivan, 12.5 kg (da)!"},
        {"王小明, 3 Smith", 25, "wang xiao ming, 3 Smith"},
        {"Αλέξανδρος Παπαδόπουλος", 599, "Alexandros Papadopoulos"},
        // Cut to the field's width.
        {"王小明", 6, "wang x"},
        {"Łucja Żółkiewska", 5, "Lucja"},
        {"Zoë", 0, ""},
        // What has no Latin form, and NUL, become '?'.
        {"😀", 25, "?"},
        {"Ann 😀!", 25, "Ann ?!"},
        {std::string_view("a\0b", 3), 25, "a?b"},
        {"a\xFF", 25, "a?"},
        // The bytes Windows-1252 leaves undefined stay beside a transliteration.
        {"\xC2\x81Łucja", 25, "\x81Lucja"},
        // A decomposed letter keeps the accent Windows-1252 has.
        {"Łe\xCC\x81", 25, "L\xE9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StandIn(c.text, c.width), c.standIn);
    }
}

TEST(UnicodeTest, StandInOfANameInAnyScriptIsReadableWindows1252)
{
    // Only properties are asserted for these names, not spellings, so another choice of Latin
    // letters would still pass.
    const std::string_view names[] = {
        "Łucja Żółkiewska", "Přemysl Dvořák", "Ağan Işıl Gümüş", "Nguyễn Văn An", "Иван Петров",
        "Αλέξανδρος", "محمد", "דוד כהן", "अनन्या", "สมชาย", "王小明", "佐藤 花子", "김민준",
    };
    for (const std::string_view name : names) {
        // Width 1 is the strictest: the only byte left must itself be a letter, so a result that
        // begins with a space, a mark or '?' fails.
        for (const std::size_t width : {1u, 4u, 25u, 599u}) {
            SCOPED_TRACE(std::string(name) + " in " + std::to_string(width));
            const std::string standIn = StandIn(name, width);
            EXPECT_FALSE(standIn.empty());
            EXPECT_LE(standIn.size(), width);
            bool hasLetter = false;
            for (const char c : standIn) {
                // Plain char may be signed, and a byte from 80 up would then turn negative in the
                // lookup.
                const auto byte = static_cast<unsigned char>(c);
                EXPECT_NE(platform::Win1252ToUnicode(byte), 0u) << int(byte);
                hasLetter = hasLetter || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            }
            EXPECT_TRUE(hasLetter) << standIn;
        }
    }
}

TEST(UnicodeTest, StandInsAskedFromSeveralThreadsAreEachTheirOwn)
{
    const std::vector<std::string> names = {"Иван Петров", "Αλέξανδρος", "王小明", "Łucja", "김민준", "Nguyễn Văn An"};
    // Worked out before any thread starts, as a reference that concurrency can't have touched.
    std::vector<std::string> expected;
    for (const std::string& name : names)
        expected.push_back(StandIn(name, 25));
    // One vector for each thread, all in place before the first starts: a thread appends only to
    // its own, so no lock is needed.
    std::vector<std::vector<std::string>> results(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t) {
        // t is copied because the loop goes on changing it; the references hold because the
        // threads are joined before these locals end.
        threads.emplace_back([&, t] {
            // New texts each time, so that every thread transliterates.
            for (int round = 0; round < 200; ++round)
                for (const std::string& name : names)
                    results[t].push_back(StandIn(name + " " + std::to_string(t * 100 + round), 599));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < results.size(); ++t) {
        // Must stop the test on a mismatch, since the indexing below would run past the end of a
        // shorter vector.
        ASSERT_EQ(results[t].size(), 200 * names.size());
        for (int round = 0; round < 200; ++round) {
            for (std::size_t n = 0; n < names.size(); ++n) {
                // Results lie by round and then by name, six to a round: round 2, name 1 is at 13.
                EXPECT_EQ(results[t][round * names.size() + n],
                          expected[n] + " " + std::to_string(t * 100 + round));
            }
        }
    }
}

}  // namespace
