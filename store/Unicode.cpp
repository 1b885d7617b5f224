#include "store/Unicode.h"

#include "platform/Win1252.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t codePoint;
    // Bytes taken: the whole sequence, or the longest start of one that a
    // well-formed sequence could have, so that each malformed part becomes
    // one U+FFFD.
    std::size_t length;
    bool valid;
};

// One sequence of text at pos, by the table of well-formed UTF-8 byte
// sequences: no overlong forms, no surrogates, nothing past U+10FFFF.
Decoded Decode(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {kReplacement, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (pos + i >= text.size())
            return {kReplacement, i, false};
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if (next < low || next > high)
            return {kReplacement, i, false};
        codePoint = (codePoint << 6) | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {codePoint, length, true};
}


bool IsContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The five bytes Windows-1252 leaves undefined, read as the C1 code point of
// the same value.
bool IsUndefinedByte(char32_t cp)
{
    return cp >= 0x80 && cp <= 0x9F && platform::Win1252ToUnicode(static_cast<unsigned char>(cp)) == 0;
}

std::optional<unsigned char> FixedByte(char32_t cp)
{
    if (IsUndefinedByte(cp))
        return static_cast<unsigned char>(cp);
    return platform::UnicodeToWin1252(cp);
}

bool IsLeftOut(char32_t cp, bool keepLineBreaks)
{
    if (cp == '\r' || cp == '\n')
        return !keepLineBreaks;
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

std::string Nfc(std::string text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return text;
    const icu::StringPiece piece(text.data(), static_cast<int32_t>(text.size()));
    if (nfc->isNormalizedUTF8(piece, status) || U_FAILURE(status))
        return text;
    std::string normalized;
    icu::StringByteSink<std::string> sink(&normalized, static_cast<int32_t>(text.size()));
    nfc->normalizeUTF8(0, piece, sink, nullptr, status);
    return U_SUCCESS(status) ? normalized : text;
}

// Transliterates what Windows-1252 lacks and leaves alone every other
// character it has (accented letters, typographic quotes). ASCII goes through
// the transliterator, which keeps it, so that a sentence is one run rather
// than a run per word: less than half the time, and the words keep their
// context.
std::unique_ptr<icu::Transliterator> MakeToLatin()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> toLatin(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status))
        return nullptr;
    auto transliterated = std::make_unique<icu::UnicodeSet>();
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char32_t cp = platform::Win1252ToUnicode(static_cast<unsigned char>(byte));
        transliterated->add(static_cast<UChar32>(cp == 0 ? byte : cp));
    }
    transliterated->complement();
    transliterated->freeze();
    toLatin->adoptFilter(transliterated.release());
    return toLatin;
}

// The transliterations of texts seen before: each save asks again for the
// stand-in of every text that does not fit Windows-1252, and ICU takes a
// few hundred microseconds for a narrative. Forgotten at once past this many
// bytes.
constexpr std::size_t kMaxKnownBytes = 4 << 20;

std::string ToLatin(std::string text)
{
    // Creating the transliterator reads and compiles its rules: once.
    static const std::unique_ptr<icu::Transliterator> toLatin = MakeToLatin();
    static std::mutex turn;
    static std::unordered_map<std::string, std::string> known;
    static std::size_t knownBytes = 0;
    if (!toLatin)
        return text;
    const std::lock_guard<std::mutex> lock(turn);
    if (const auto found = known.find(text); found != known.end())
        return found->second;
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    toLatin->transliterate(unicode);
    std::string latin;
    unicode.toUTF8String(latin);
    if (knownBytes + text.size() + latin.size() > kMaxKnownBytes) {
        known.clear();
        knownBytes = 0;
    }
    knownBytes += text.size() + latin.size();
    known.emplace(std::move(text), latin);
    return latin;
}

}  // namespace

std::string FixedToText(std::string_view win1252)
{
    std::string text;
    text.reserve(win1252.size());
    for (const char c : win1252) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t cp = platform::Win1252ToUnicode(byte);
        platform::AppendUtf8(text, cp == 0 ? byte : cp);
    }
    return text;
}

bool FixedReadsAs(std::string_view win1252, std::string_view utf8)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < win1252.size();) {
        // Most fields are mostly ASCII, which reads as itself: eight bytes
        // at a time.
        if (win1252.size() - i >= 8 && utf8.size() - at >= 8) {
            std::uint64_t fixed8 = 0;
            std::uint64_t text8 = 0;
            std::memcpy(&fixed8, win1252.data() + i, 8);
            std::memcpy(&text8, utf8.data() + at, 8);
            if ((fixed8 & 0x8080808080808080) == 0 && fixed8 == text8) {
                i += 8;
                at += 8;
                continue;
            }
        }
        const auto byte = static_cast<unsigned char>(win1252[i++]);
        if (byte < 0x80) {
            if (at == utf8.size() || static_cast<unsigned char>(utf8[at]) != byte)
                return false;
            ++at;
            continue;
        }
        // Every other byte reads as a code point of two or three UTF-8 bytes.
        const char32_t read = platform::Win1252ToUnicode(byte);
        const char32_t cp = read == 0 ? byte : read;
        const std::size_t size = cp < 0x800 ? 2 : 3;
        if (utf8.size() - at < size)
            return false;
        const auto at8 = [&](std::size_t n) { return static_cast<unsigned char>(utf8[at + n]); };
        const bool same = size == 2 ? at8(0) == (0xC0 | cp >> 6) && at8(1) == (0x80 | (cp & 0x3F))
                                    : at8(0) == (0xE0 | cp >> 12) && at8(1) == (0x80 | ((cp >> 6) & 0x3F))
                                          && at8(2) == (0x80 | (cp & 0x3F));
        if (!same)
            return false;
        at += size;
    }
    return at == utf8.size();
}

std::optional<std::string> TextToFixed(std::string_view utf8)
{
    std::string fixed;
    fixed.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Decoded d = Decode(utf8, pos);
        if (!d.valid)
            return std::nullopt;
        const auto byte = FixedByte(d.codePoint);
        if (!byte)
            return std::nullopt;
        fixed += static_cast<char>(*byte);
        pos += d.length;
    }
    return fixed;
}

std::string CleanText(std::string_view utf8, std::size_t maxChars, bool keepLineBreaks)
{
    std::string kept;
    kept.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Decoded d = Decode(utf8, pos);
        if (!IsLeftOut(d.codePoint, keepLineBreaks))
            platform::AppendUtf8(kept, d.codePoint);
        pos += d.length;
    }
    const std::string normalized = Nfc(std::move(kept));
    return std::string(CutChars(normalized, maxChars));
}

std::size_t CountChars(std::string_view utf8)
{
    std::size_t chars = 0;
    for (const char c : utf8)
        chars += IsContinuation(c) ? 0 : 1;
    return chars;
}

bool ValidUtf8(std::string_view bytes)
{
    // Decode's table of well-formed sequences, without making code points:
    // a whole block of real texts is checked on every load.
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = at + bytes.size();
    while (at < end) {
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end - at) < length || at[1] < low || at[1] > high)
            return false;
        for (std::size_t i = 2; i < length; ++i)
            if ((at[i] & 0xC0) != 0x80)
                return false;
        at += length;
    }
    return true;
}

std::string_view CutChars(std::string_view utf8, std::size_t maxChars)
{
    // Most texts fit: a count without a branch per byte says so quickly.
    if (CountChars(utf8) <= maxChars)
        return utf8;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (IsContinuation(utf8[i]))
            continue;
        if (chars == maxChars)
            return utf8.substr(0, i);
        ++chars;
    }
    return utf8;
}

std::string StandIn(std::string_view utf8, std::size_t width)
{
    // Composed first, so that a letter Windows-1252 has keeps its accent.
    const std::string latin = TextToFixed(utf8) ? std::string(utf8) : ToLatin(Nfc(std::string(utf8)));
    std::string standIn;
    standIn.reserve(width);
    for (std::size_t pos = 0; pos < latin.size() && standIn.size() < width;) {
        const Decoded d = Decode(latin, pos);
        const auto byte = FixedByte(d.codePoint);
        standIn += byte && *byte != 0 ? static_cast<char>(*byte) : '?';
        pos += d.length;
    }
    return standIn;
}
