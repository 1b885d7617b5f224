/*
 * Tests the conversions between Windows-1252 bytes, Unicode code points and UTF-8 in both
 * directions. Bytes without a character turn into a replacement on the way to UTF-8, while the way
 * back refuses whatever has no byte.
 */
#include "platform/Win1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr unsigned char kUndefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool IsUndefined(unsigned byte)
{
    for (const unsigned char u : kUndefined) {
        if (u == byte)
            return true;
    }
    return false;
}

TEST(Win1252, EveryDefinedByteSurvivesUtf8AndBack)
{
    // Starts at 1 because Win1252ToUnicode answers 0 for an undefined byte; NUL is covered by the
    // tests further down.
    for (unsigned byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::string utf8 = platform::Win1252ToUtf8(one);
        if (IsUndefined(byte)) {
            EXPECT_EQ(utf8, "\xEF\xBF\xBD") << byte;
            EXPECT_EQ(platform::Win1252ToUnicode(static_cast<unsigned char>(byte)), 0u) << byte;
        } else {
            EXPECT_EQ(platform::Utf8ToWin1252(utf8), one) << byte;
        }
    }
}

struct Mapping {
    unsigned char byte;
    char32_t codePoint;
    const char* utf8;
};

// Samples from ASCII, from 0x80 to 0x9F, where byte and code point differ (0x80 is U+20AC), and
// from 0xA0 up, where they are equal.
const Mapping kMappings[] = {
    {0x41, U'A', "A"},
    {0x80, 0x20AC, "\xE2\x82\xAC"},
    {0x83, 0x0192, "\xC6\x92"},
    {0x8A, 0x0160, "\xC5\xA0"},
    {0x93, 0x201C, "\xE2\x80\x9C"},
    {0x99, 0x2122, "\xE2\x84\xA2"},
    {0x9F, 0x0178, "\xC5\xB8"},
    {0xA0, 0x00A0, "\xC2\xA0"},
    {0xE9, 0x00E9, "\xC3\xA9"},
    {0xFF, 0x00FF, "\xC3\xBF"},
};

TEST(Win1252, BytesMapToTheirCharacters)
{
    for (const Mapping& m : kMappings) {
        EXPECT_EQ(platform::Win1252ToUnicode(m.byte), m.codePoint) << int(m.byte);
        EXPECT_EQ(platform::UnicodeToWin1252(m.codePoint), m.byte) << int(m.byte);
        EXPECT_EQ(platform::Win1252ToUtf8(std::string(1, static_cast<char>(m.byte))), m.utf8);
    }
}

TEST(Win1252, TextWithNulConvertsWhole)
{
    // The length 3 counts the NUL. The result has five bytes: one for the a, one for the NUL and
    // three for U+20AC.
    const std::string text("a\0\x80", 3);
    EXPECT_EQ(platform::Win1252ToUtf8(text), std::string("a\0\xE2\x82\xAC", 5));
}

TEST(Win1252, Utf8WithoutAWindows1252FormIsRefused)
{
    const char* const refused[] = {
        "\xEF\xBF\xBD",      // the replacement character
        "\xC2\x81",          // a C1 control that Windows-1252 puts a character in place of
        "\xC4\x80",          // U+0100
        "\xF0\x9F\x98\x80",  // outside the Basic Multilingual Plane
        "\xC0\x80",          // overlong NUL
        "\xE0\x80\xA9",      // overlong
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xE2\x82",          // cut short
        "\x80",              // stray continuation byte
        "\xC3\x28",          // lead byte without continuation
        "\xFF",
    };
    for (const char* text : refused)
        EXPECT_FALSE(platform::Utf8ToWin1252(std::string("ok") + text).has_value()) << text;
    EXPECT_FALSE(platform::UnicodeToWin1252(0x0081).has_value());
    // An optional holding byte 0, which is not the same as an empty one.
    EXPECT_EQ(platform::UnicodeToWin1252(0), 0);
}

}  // namespace
