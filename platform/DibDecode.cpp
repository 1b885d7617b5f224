#include "platform/DibDecode.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace platform {

namespace {

std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t S32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(U32(p));
}

bool IsSupportedBitCount(std::uint16_t bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

using ColorTable = std::array<std::uint32_t, 256>;

ColorTable MakeColorTable(const RgbQuad* colors, std::size_t colorCount)
{
    ColorTable table;
    table.fill(kDibBlack);
    const std::size_t used = colors ? std::min(colorCount, table.size()) : 0;
    for (std::size_t i = 0; i < used; ++i)
        table[i] = kDibBlack | (std::uint32_t{colors[i].rgbRed} << 16) |
                   (std::uint32_t{colors[i].rgbGreen} << 8) | colors[i].rgbBlue;
    return table;
}

// Each uncompressed row decoder reads exactly the row's DibRowBytes bytes
// (without the padding) and writes width pixels.

void Row1(const std::uint8_t* src, std::uint32_t* dst, int width, const ColorTable& table)
{
    const std::uint32_t c0 = table[0];
    const std::uint32_t flip = c0 ^ table[1];
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const unsigned byte = *src++;
        for (int bit = 0; bit < 8; ++bit)
            dst[x + bit] = c0 ^ (flip & (0u - ((byte >> (7 - bit)) & 1u)));
    }
    if (x < width) {
        const unsigned byte = *src;
        for (int bit = 0; x < width; ++x, ++bit)
            dst[x] = c0 ^ (flip & (0u - ((byte >> (7 - bit)) & 1u)));
    }
}

void Row4(const std::uint8_t* src, std::uint32_t* dst, int width, const ColorTable& table)
{
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        const unsigned byte = *src++;
        dst[x] = table[byte >> 4];
        dst[x + 1] = table[byte & 0x0F];
    }
    if (x < width)
        dst[x] = table[*src >> 4];
}

void Row8(const std::uint8_t* src, std::uint32_t* dst, int width, const ColorTable& table)
{
    for (int x = 0; x < width; ++x)
        dst[x] = table[src[x]];
}

void Row24(const std::uint8_t* src, std::uint32_t* dst, int width, const ColorTable&)
{
    // Blue, green, red in memory order are the low three bytes of a
    // little-endian word; the fourth byte read belongs to the next pixel,
    // so the last pixel of the row is read byte by byte.
    int x = 0;
    for (; x + 1 < width; ++x) {
        std::uint32_t word;
        std::memcpy(&word, src + 3 * static_cast<std::size_t>(x), sizeof word);
        dst[x] = kDibBlack | (word & 0x00FFFFFF);
    }
    const std::uint8_t* last = src + 3 * static_cast<std::size_t>(x);
    dst[x] = kDibBlack | (std::uint32_t{last[2]} << 16) | (std::uint32_t{last[1]} << 8) | last[0];
}

using RowDecoder = void (*)(const std::uint8_t*, std::uint32_t*, int, const ColorTable&);

RowDecoder RowDecoderFor(std::uint16_t bitCount)
{
    switch (bitCount) {
    case 1:
        return Row1;
    case 4:
        return Row4;
    case 8:
        return Row8;
    default:
        return Row24;
    }
}

struct Target {
    std::uint32_t* pixels;
    std::size_t pixelsPerRow;
    std::int64_t width;
    std::int64_t height;
    bool topDown;

    // Rows count from the first one stored in the bits.
    std::uint32_t* Row(std::int64_t row) const
    {
        const std::int64_t y = topDown ? row : height - 1 - row;
        return pixels + static_cast<std::size_t>(y) * pixelsPerRow;
    }
};

std::uint32_t Nibble(const std::uint8_t* data, std::size_t index, const ColorTable& table)
{
    const unsigned byte = data[index / 2];
    return table[index % 2 ? byte & 0x0F : byte >> 4];
}

// Escapes after a zero count byte.
constexpr unsigned kEndOfLine = 0;
constexpr unsigned kEndOfBitmap = 1;
constexpr unsigned kDelta = 2;

template <bool Four>
void DecodeRle(const std::uint8_t* bits, std::size_t size, const ColorTable& table,
               const Target& target)
{
    std::int64_t x = 0;
    std::int64_t row = 0;
    std::size_t pos = 0;
    while (row < target.height && size - pos >= 2) {
        const unsigned count = bits[pos];
        const unsigned value = bits[pos + 1];
        pos += 2;
        if (count > 0) {
            const std::int64_t n = std::min<std::int64_t>(count, target.width - x);
            std::uint32_t* dst = target.Row(row) + x;
            if constexpr (Four) {
                const std::uint32_t colors[2] = {table[value >> 4], table[value & 0x0F]};
                for (std::int64_t k = 0; k < n; ++k)
                    dst[k] = colors[k & 1];
            } else {
                std::fill_n(dst, n, table[value]);
            }
            x += n;
            continue;
        }
        if (value == kEndOfLine) {
            x = 0;
            ++row;
        } else if (value == kEndOfBitmap) {
            return;
        } else if (value == kDelta) {
            if (size - pos < 2)
                return;
            x = std::min<std::int64_t>(x + bits[pos], target.width);
            row += bits[pos + 1];
            pos += 2;
        } else {
            // Absolute mode: value pixels given one by one, padded to a
            // 16-bit boundary.
            const std::size_t dataBytes = Four ? (value + 1) / 2 : value;
            if (size - pos < dataBytes)
                return;
            const std::uint8_t* data = bits + pos;
            const std::int64_t n = std::min<std::int64_t>(value, target.width - x);
            std::uint32_t* dst = target.Row(row) + x;
            for (std::int64_t k = 0; k < n; ++k)
                dst[k] = Four ? Nibble(data, static_cast<std::size_t>(k), table) : table[data[k]];
            x += n;
            pos += std::min(size - pos, (dataBytes + 1) & ~std::size_t{1});
        }
    }
}

}  // namespace

std::uint64_t DibRowBytes(std::uint64_t width, std::uint64_t bitCount)
{
    return (width * bitCount + 31) / 32 * 4;
}

std::optional<DibSize> DecodableDibSize(const BitmapInfoHeader& header, std::size_t bitsSize)
{
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN)
        return std::nullopt;
    const DibSize size{header.biWidth, header.biHeight < 0 ? -header.biHeight : header.biHeight};
    switch (header.biCompression) {
    case BI_RGB: {
        if (!IsSupportedBitCount(header.biBitCount))
            return std::nullopt;
        const std::uint64_t needed =
            DibRowBytes(static_cast<std::uint64_t>(size.width), header.biBitCount) *
            static_cast<std::uint64_t>(size.height);
        if (needed > bitsSize)
            return std::nullopt;
        return size;
    }
    case BI_RLE8:
        if (header.biBitCount != 8)
            return std::nullopt;
        return size;
    case BI_RLE4:
        if (header.biBitCount != 4)
            return std::nullopt;
        return size;
    default:
        return std::nullopt;
    }
}

bool DecodeDib(const BitmapInfoHeader& header, const RgbQuad* colors, std::size_t colorCount,
               const std::uint8_t* bits, std::size_t bitsSize, std::uint32_t* pixels,
               std::size_t pixelsPerRow)
{
    const auto size = DecodableDibSize(header, bitsSize);
    if (!size || pixelsPerRow < static_cast<std::size_t>(size->width))
        return false;
    const ColorTable table = MakeColorTable(colors, colorCount);
    const Target target{pixels, pixelsPerRow, size->width, size->height, header.biHeight < 0};

    if (header.biCompression == BI_RGB) {
        const std::size_t rowBytes =
            static_cast<std::size_t>(DibRowBytes(static_cast<std::uint64_t>(size->width),
                                                 header.biBitCount));
        const RowDecoder decodeRow = RowDecoderFor(header.biBitCount);
        for (std::int64_t row = 0; row < target.height; ++row)
            decodeRow(bits + static_cast<std::size_t>(row) * rowBytes, target.Row(row),
                      size->width, table);
        return true;
    }

    for (std::int64_t row = 0; row < target.height; ++row)
        std::fill_n(target.Row(row), size->width, kDibBlack);
    if (header.biCompression == BI_RLE8)
        DecodeRle<false>(bits, bitsSize, table, target);
    else
        DecodeRle<true>(bits, bitsSize, table, target);
    return true;
}

BitmapInfoHeader InfoHeaderFromBytes(const std::uint8_t* bytes)
{
    BitmapInfoHeader header;
    header.biSize = U32(bytes);
    header.biWidth = S32(bytes + 4);
    header.biHeight = S32(bytes + 8);
    header.biPlanes = U16(bytes + 12);
    header.biBitCount = U16(bytes + 14);
    header.biCompression = U32(bytes + 16);
    header.biSizeImage = U32(bytes + 20);
    header.biXPelsPerMeter = S32(bytes + 24);
    header.biYPelsPerMeter = S32(bytes + 28);
    header.biClrUsed = U32(bytes + 32);
    header.biClrImportant = U32(bytes + 36);
    return header;
}

BitmapInfoHeader CoreHeaderFromBytes(const std::uint8_t* bytes)
{
    BitmapInfoHeader header;
    header.biSize = kInfoHeaderBytes;
    header.biWidth = U16(bytes + 4);
    header.biHeight = U16(bytes + 6);
    header.biPlanes = U16(bytes + 8);
    header.biBitCount = U16(bytes + 10);
    return header;
}

std::optional<BmpFileView> ParseBmpFile(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kFileHeaderBytes = 14;
    if (size < kFileHeaderBytes + 4)
        return std::nullopt;
    const std::uint32_t headerSize = U32(data + kFileHeaderBytes);
    if (headerSize != kInfoHeaderBytes && headerSize != kCoreHeaderBytes)
        return std::nullopt;
    if (size - kFileHeaderBytes < headerSize)
        return std::nullopt;
    const std::uint8_t* headerBytes = data + kFileHeaderBytes;
    BmpFileView view;
    view.header = headerSize == kInfoHeaderBytes ? InfoHeaderFromBytes(headerBytes)
                                                 : CoreHeaderFromBytes(headerBytes);
    if (!IsSupportedBitCount(view.header.biBitCount) || view.header.biClrUsed > 256)
        return std::nullopt;

    const std::size_t entries = view.header.biClrUsed != 0 ? view.header.biClrUsed
                                : view.header.biBitCount <= 8 ? std::size_t{1} << view.header.biBitCount
                                                              : 0;
    const std::size_t entryBytes = headerSize == kInfoHeaderBytes ? 4 : 3;
    const std::size_t tableStart = kFileHeaderBytes + headerSize;
    if (size - tableStart < entries * entryBytes)
        return std::nullopt;
    view.colors.resize(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = data + tableStart + i * entryBytes;
        view.colors[i] = RgbQuad{entry[0], entry[1], entry[2], 0};
    }

    const std::size_t tableEnd = tableStart + entries * entryBytes;
    const std::uint32_t offset = U32(data + 10);
    const std::size_t bitsStart = offset >= tableEnd && offset <= size ? offset : tableEnd;
    view.bits = data + bitsStart;
    view.bitsSize = size - bitsStart;
    return view;
}

}  // namespace platform
