/*
 * Converts text between Windows-1252 and UTF-8 by way of single Unicode code points. Towards
 * UTF-8, each byte is mapped to a code point and encoded, with U+FFFD for undefined bytes. Towards
 * Windows-1252, each sequence is decoded strictly and looked up, and the first failure rejects the
 * whole text. U+FFFD itself has no byte, so text that received it does not convert back.
 */
#include "platform/Win1252.h"

#include <array>

namespace platform {

namespace {

// 0x80-0x9F, where Windows-1252 departs from Latin-1; 0 where it has no
// character.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char32_t kReplacement = 0xFFFD;


// Decodes one well-formed UTF-8 sequence at text[pos], advancing pos;
// nothing for overlong forms, surrogates, values past U+10FFFF and
// truncated or stray bytes.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos)
{
    // The caller must ensure pos < text.size(). On failure pos stays where it was. For E2 82 AC
    // the lead gives 2, then 0x82, then 0x20AC, the euro sign.
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t cp = 0;
    // The smallest value that needs this length; a smaller one is an overlong form. C0 80 would
    // decode to 0, below 0x80, and is refused.
    char32_t least = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Checked before the loop, which reads up to text[pos + length - 1].
    if (text.size() - pos < static_cast<std::size_t>(length))
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    pos += length;
    return cp;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    // U+00E9 takes the two-byte branch: 0xC0 | 3 is C3 and 0x80 | 0x29 is A9. Surrogates and
    // values past U+10FFFF are not checked for here.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t Win1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> UnicodeToWin1252(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<unsigned char>(codePoint);
    // Code points U+0080 to U+009F also come here and find no match, as the table holds none of
    // them.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == codePoint)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::string Win1252ToUtf8(std::string_view win1252)
{
    std::string out;
    out.reserve(win1252.size());
    for (const char c : win1252) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t cp = Win1252ToUnicode(byte);
        // The test on byte keeps a real NUL, whose code point is also 0, from becoming U+FFFD.
        AppendUtf8(out, cp == 0 && byte != 0 ? kReplacement : cp);
    }
    return out;
}

std::optional<std::string> Utf8ToWin1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto cp = DecodeUtf8(utf8, pos);
        if (!cp)
            return std::nullopt;
        const auto byte = UnicodeToWin1252(*cp);
        if (!byte)
            return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

}  // namespace platform
