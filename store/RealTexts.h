// The block of real texts that follows the three free texts in a record file
// whose texts do not all fit Windows-1252: each such field holds a stand-in
// in the fixed layout, and its real text, UTF-8, travels here. README.md
// describes the block's bytes for writers of other readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kRealTextsMagic = "NURVELU8";
inline constexpr std::uint16_t kRealTextsVersion = 1;
// Table 0 is the personal record, 1 to 6 the six record kinds in
// record-file order, 7 the three free texts.
inline constexpr std::uint8_t kRealTextsFreeTexts = 7;
// The widest field holds 599 characters; a character is at most 4 bytes.
inline constexpr std::size_t kRealTextsMaxStandIn = 599;
inline constexpr std::size_t kRealTextsMaxText = 599 * 4;

// An entry views its texts where they are: in the block's bytes when it was
// decoded, in the records when it is to be encoded.
struct RealText {
    // 0 personal record, 1..6 the six record kinds in record-file order
    // (portraits, fingerprint cards, contacts, immunizations, medical tests,
    // growth records), 7 the three free texts.
    std::uint8_t table = 0;
    // Index within its table (0 for the personal record and the free texts).
    std::uint16_t record = 0;
    // The field's index in the record's field list (store/Fields.h order);
    // for table 7: 0 allergies, 1 marks, 2 history.
    std::uint8_t field = 0;
    // The Windows-1252 bytes the fixed field held when written (up to its
    // NUL): the entry applies only while the field still holds them.
    std::string_view standIn;
    // The real text, UTF-8.
    std::string_view text;

    bool operator==(const RealText&) const = default;
};

// Takes a record file's bytes a piece at a time, in order.
using PutBytes = std::function<void(std::string_view)>;

// The block's bytes for these entries, handed to `put` in pieces (the texts
// as they lie in the records); none for no entries, so that a file whose
// texts all fit Windows-1252 keeps today's bytes. The entries must be as
// DecodeRealTexts accepts them.
void PutRealTexts(const std::vector<RealText>& entries, const PutBytes& put);

// The entries of the block in the bytes that follow the free texts: none for
// no bytes; nothing when the block is damaged (magic, version, length,
// checksum, an entry out of bounds, a table past 7, a stand-in or text too
// long, a NUL in either, malformed UTF-8, a field given twice, or bytes after
// the block).
std::optional<std::vector<RealText>> DecodeRealTexts(std::string_view bytes);
