// Small bitmap files made in code, for the tests, the fuzzer's seeds and
// the benchmarks.
#pragma once

#include "platform/Gdi.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The fields are written as given and not checked against each other, so a header can claim other
// sizes or colour counts than the data that follows it.
struct BmpLayout {
    std::uint32_t headerSize = 40;  // 40, or 12 for the core header
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<platform::RgbQuad> colors;  // written as they are, however many
    std::vector<std::uint8_t> bits;
};

// Writes the low byte first, as bitmap files need it: 0x1234 becomes 34 12. Bits above the lowest
// 16 are dropped.
inline void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// The whole file: file header, information header, colour table, bits.
inline std::vector<std::uint8_t> BuildBmp(const BmpLayout& layout)
{
    const bool core = layout.headerSize == 12;
    // The core header goes with colour entries of three bytes; the longer header adds a fourth,
    // reserved byte.
    const std::size_t entryBytes = core ? 3 : 4;
    // Where the bits begin: with two colours it is 14 + 40 + 2 * 4 = 62, or 14 + 12 + 2 * 3 = 32
    // with the core header.
    const auto offset =
        static_cast<std::uint32_t>(14 + layout.headerSize + layout.colors.size() * entryBytes);
    std::vector<std::uint8_t> out{'B', 'M'};
    PutU32(out, offset + static_cast<std::uint32_t>(layout.bits.size()));
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, layout.headerSize);
    // Any header size other than 12 gets the fields of the 40-byte header, while the offset above
    // uses the size as given.
    if (core) {
        PutU16(out, static_cast<std::uint32_t>(layout.width));
        PutU16(out, static_cast<std::uint32_t>(layout.height));
        PutU16(out, layout.planes);
        PutU16(out, layout.bitCount);
    } else {
        // The cast keeps the bit pattern of a negative number, so a height of -2 is written as
        // FFFFFFFE, which marks a top-down bitmap.
        PutU32(out, static_cast<std::uint32_t>(layout.width));
        PutU32(out, static_cast<std::uint32_t>(layout.height));
        PutU16(out, layout.planes);
        PutU16(out, layout.bitCount);
        PutU32(out, layout.compression);
        PutU32(out, layout.imageSize);
        PutU32(out, 2835);
        PutU32(out, 2835);
        PutU32(out, layout.colorsUsed);
        PutU32(out, 0);
    }
    for (const auto& c : layout.colors) {
        out.insert(out.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed});
        if (!core)
            out.push_back(0);
    }
    out.insert(out.end(), layout.bits.begin(), layout.bits.end());
    return out;
}

// Uncompressed bits of pixel values (colour indexes, or 0xRRGGBB at 24
// bits) given top row first; stored bottom-up, each row padded to 32 bits.
inline std::vector<std::uint8_t> PackBits(int width, int height, int bitCount,
                                          const std::vector<std::uint32_t>& pixelsTopFirst)
{
    // Rounds the row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 *
    // 4 = 16 bytes, of which the last is padding.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
    // The zeros matter: the 1 and 4 bit cases only add bits to a byte, and the padding is never
    // written.
    std::vector<std::uint8_t> bits(rowBytes * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // Row 0 of the input is the top one and goes to the end of the data.
        std::uint8_t* row = bits.data() + rowBytes * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value = pixelsTopFirst[static_cast<std::size_t>(y) * width + x];
            switch (bitCount) {
            case 1:
                // The leftmost pixel is the highest bit of its byte: x = 10 goes to byte 1,
                // shifted by 5.
                row[x / 8] |= static_cast<std::uint8_t>((value & 1) << (7 - x % 8));
                break;
            case 4:
                // Even columns fill the upper half of the byte, odd ones the lower half.
                row[x / 2] |= static_cast<std::uint8_t>((value & 0xF) << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[x] = static_cast<std::uint8_t>(value);
                break;
            // Any other depth is written as three bytes per pixel, blue first, so bitCount has to
            // be 1, 4, 8 or 24.
            default:
                row[3 * x] = static_cast<std::uint8_t>(value);
                row[3 * x + 1] = static_cast<std::uint8_t>(value >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(value >> 16);
            }
        }
    }
    return bits;
}

// count colours, each different from the others.
inline std::vector<platform::RgbQuad> DistinctColors(int count)
{
    std::vector<platform::RgbQuad> colors;
    // Green alone tells the first 256 colours apart. At 256 all three values wrap round to those
    // of colour 0, so count must not be above 256.
    for (int i = 0; i < count; ++i)
        colors.push_back({static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>(i * 3 + 1), 0});
    return colors;
}

inline bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // If the file could not be opened, the write fails as well and the result is false.
    return static_cast<bool>(file);
}

// The file's bytes; empty when it cannot be read.
inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A stream that failed to open is at its end at once, so an unreadable file gives the same
    // result as an empty one.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
