#include "store/RealTexts.h"

#include "store/Unicode.h"

#include <zlib.h>

#include <algorithm>

namespace {

// Magic, version and length come before the bytes the length counts.
constexpr std::size_t kHeaderSize = 8 + 2 + 4;
constexpr std::size_t kCountSize = 4;
constexpr std::size_t kChecksumSize = 4;
// An entry's table, record, field and stand-in size; its text's size.
constexpr std::size_t kEntryHeadSize = 1 + 2 + 1 + 2;
constexpr std::size_t kTextSizeSize = 4;

// Lowest byte first: 0x1234 in 2 bytes becomes 34 12. Bits above the given width are dropped
// silently.
void PutLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetLe(std::string_view bytes, int count)
{
    std::uint32_t value = 0;
    // Starts at the highest byte, the last one, and shifts it up. The cast keeps a byte such as
    // 0x80 from being sign-extended where char is signed.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

std::uint32_t Checksum(std::string_view bytes)
{
    return static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Takes the block's bytes in order, never past their end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    std::optional<std::uint32_t> Number(int size)
    {
        const auto bytes = Bytes(static_cast<std::size_t>(size));
        if (!bytes)
            return std::nullopt;
        return GetLe(*bytes, size);
    }

    std::optional<std::string_view> Bytes(std::size_t count)
    {
        // m_pos never passes the size, so this subtraction cannot wrap, whereas m_pos + count
        // could overflow. A refused read leaves the position where it was.
        if (m_bytes.size() - m_pos < count)
            return std::nullopt;
        const std::string_view bytes = m_bytes.substr(m_pos, count);
        m_pos += count;
        return bytes;
    }

    bool AtEnd() const { return m_pos == m_bytes.size(); }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

std::optional<RealText> ReadEntry(Reader& reader)
{
    const auto table = reader.Number(1);
    const auto record = reader.Number(2);
    const auto field = reader.Number(1);
    const auto standInSize = reader.Number(2);
    // The four reads are judged together: a later, smaller one may succeed after an earlier one
    // failed, but the entry is refused all the same.
    if (!table || !record || !field || !standInSize || *table > kRealTextsFreeTexts ||
        *standInSize > kRealTextsMaxStandIn)
        return std::nullopt;
    const auto standIn = reader.Bytes(*standInSize);
    const auto textSize = reader.Number(4);
    if (!standIn || !textSize || *textSize > kRealTextsMaxText)
        return std::nullopt;
    const auto text = reader.Bytes(*textSize);
    if (!text || standIn->find('\0') != std::string_view::npos || text->find('\0') != std::string_view::npos ||
        !ValidUtf8(*text))
        return std::nullopt;
    return RealText{static_cast<std::uint8_t>(*table), static_cast<std::uint16_t>(*record),
                    static_cast<std::uint8_t>(*field), *standIn, *text};
}

}  // namespace

void PutRealTexts(const std::vector<RealText>& entries, const PutBytes& put)
{
    if (entries.empty())
        return;
    std::size_t size = kHeaderSize + kCountSize + kChecksumSize;
    for (const RealText& entry : entries)
        size += kEntryHeadSize + entry.standIn.size() + kTextSizeSize + entry.text.size();
    // The block goes on in pieces of some KiB, which the checksum takes as
    // they go: taken a few bytes at a time it would cost ten times as much.
    constexpr std::size_t kPieceSize = 16 * 1024;
    std::string piece;
    // An entry is begun only while the piece is below kPieceSize, so with room for one largest
    // entry on top the buffer need not grow.
    piece.reserve(kPieceSize + kEntryHeadSize + kRealTextsMaxStandIn + kTextSizeSize + kRealTextsMaxText);
    uLong checksum = crc32(0L, Z_NULL, 0);
    const auto handOn = [&] {
        checksum = crc32(checksum, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
        put(piece);
        piece.clear();
    };
    piece += kRealTextsMagic;
    PutLe(piece, kRealTextsVersion, 2);
    PutLe(piece, static_cast<std::uint32_t>(size - kHeaderSize), 4);
    PutLe(piece, static_cast<std::uint32_t>(entries.size()), 4);
    for (const RealText& entry : entries) {
        PutLe(piece, entry.table, 1);
        PutLe(piece, entry.record, 2);
        PutLe(piece, entry.field, 1);
        PutLe(piece, static_cast<std::uint32_t>(entry.standIn.size()), 2);
        piece += entry.standIn;
        PutLe(piece, static_cast<std::uint32_t>(entry.text.size()), 4);
        piece += entry.text;
        if (piece.size() >= kPieceSize)
            handOn();
    }
    // The checksum must cover everything before it, so the rest goes out first; the checksum's own
    // bytes then bypass handOn.
    handOn();
    PutLe(piece, static_cast<std::uint32_t>(checksum), 4);
    put(piece);
}

std::optional<std::vector<RealText>> DecodeRealTexts(std::string_view bytes)
{
    if (bytes.empty())
        return std::vector<RealText>{};
    // The size test comes first: the reads at offsets 8 and 10 and the subtraction rely on it. The
    // smallest block passing it has 22 bytes and a length of 8.
    if (bytes.size() < kHeaderSize + kCountSize + kChecksumSize ||
        bytes.substr(0, kRealTextsMagic.size()) != kRealTextsMagic || GetLe(bytes.substr(8), 2) != kRealTextsVersion ||
        GetLe(bytes.substr(10), 4) != bytes.size() - kHeaderSize)
        return std::nullopt;
    const std::string_view checked = bytes.substr(0, bytes.size() - kChecksumSize);
    if (GetLe(bytes.substr(checked.size()), 4) != Checksum(checked))
        return std::nullopt;

    Reader reader(checked.substr(kHeaderSize));
    // The size test above leaves at least these 4 bytes, so the dereference holds. The count
    // reserves no memory; one set too high ends at the first entry that runs out of bytes.
    const std::uint32_t count = *reader.Number(4);
    std::vector<RealText> entries;
    std::vector<std::uint32_t> fields;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::optional<RealText> entry = ReadEntry(reader);
        if (!entry)
            return std::nullopt;
        entries.push_back(*entry);
        // Table, record and field packed without overlap into one number: table 2, record 5, field
        // 3 gives 0x02000503.
        fields.push_back(static_cast<std::uint32_t>(entry->table) << 24 | static_cast<std::uint32_t>(entry->record) << 8
                         | entry->field);
    }
    // Sorting the keys brings duplicates side by side, while entries keeps the block's order.
    std::sort(fields.begin(), fields.end());
    if (!reader.AtEnd() || std::adjacent_find(fields.begin(), fields.end()) != fields.end())
        return std::nullopt;
    return entries;
}
