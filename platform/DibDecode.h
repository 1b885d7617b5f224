// Decoding of device-independent bitmaps into 32-bit pixels, apart from any
// drawing library so that it can be checked and fuzzed on its own.
#pragma once

#include "platform/Gdi.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// The colour a pixel takes when its index lies beyond the colour table, and
// the colour of the pixels an RLE picture leaves out.
constexpr std::uint32_t kDibBlack = 0xFF000000;

struct DibSize {
    int width = 0;
    int height = 0;
};

// The bytes of one uncompressed row: rows are padded to 32 bits.
std::uint64_t DibRowBytes(std::uint64_t width, std::uint64_t bitCount);

// The picture's size when the decoder can decode it from bitsSize bytes of
// bits: 1, 4, 8 or 24 bits uncompressed with every row present, RLE8 at 8
// bits, RLE4 at 4 bits; a positive width and a nonzero height. Nothing
// otherwise.
std::optional<DibSize> DecodableDibSize(const BitmapInfoHeader& header, std::size_t bitsSize);

// The picture's size when its rows can be decoded one by one: 1, 4, 8 or
// 24 bits uncompressed, a positive width and a nonzero height. Nothing
// otherwise.
std::optional<DibSize> DibRowsSize(const BitmapInfoHeader& header);

// Decodes the bits into pixels 0xFFRRGGBB, top row first, pixelsPerRow
// apart (at least the width). Rows are stored bottom-up unless the height is
// negative. Indexes beyond the colour table, and the pixels an RLE picture
// skips, are black; RLE runs and moves that leave the picture are cut off
// at its edge, and decoding ends at the bottom of the picture or the end of
// the bits. Reads only bits[0, bitsSize) and writes only the picture's
// pixels. False, with nothing written, when DecodableDibSize refuses.
bool DecodeDib(const BitmapInfoHeader& header, const RgbQuad* colors, std::size_t colorCount,
               const std::uint8_t* bits, std::size_t bitsSize, std::uint32_t* pixels,
               std::size_t pixelsPerRow);

// How many threads DecodeDibRows is given for a picture of this size: one
// for a small picture, up to one for each core for a large one.
int DibDecodeThreads(const DibSize& size);

// DecodeDib for the uncompressed picture whose rows come from rows, with the
// same pixels. The rows are read and decoded in bands of a few rows, which
// the threads (the caller's and threads - 1 more) take in turn as they come
// free: a thread the system keeps waiting leaves its share to the others.
// False, with nothing written, when DibRowsSize refuses or the rows are
// narrower than the picture; false, with some rows written, when a read
// fails.
bool DecodeDibRows(const BitmapInfoHeader& header, const RgbQuad* colors, std::size_t colorCount,
                   const DibRowSource& rows, std::uint32_t* pixels, std::size_t pixelsPerRow,
                   int threads);

constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::size_t kCoreHeaderBytes = 12;

// The information header from its 40 little-endian bytes.
BitmapInfoHeader InfoHeaderFromBytes(const std::uint8_t* bytes);
// The older 12-byte core header (16-bit width and height, no compression,
// 3-byte colour entries), given as the information header it stands for.
BitmapInfoHeader CoreHeaderFromBytes(const std::uint8_t* bytes);

// A .bmp file held in memory, as bitmap resources are: its header, colour
// table and bits.
struct BmpFileView {
    BitmapInfoHeader header;
    std::vector<RgbQuad> colors;
    const std::uint8_t* bits = nullptr;
    std::size_t bitsSize = 0;
};

// Splits a .bmp file (file header, 40-byte or 12-byte information header,
// colour table, bits) without copying the bits. The bits begin at the file
// header's offset when it lies behind the colour table and inside the file,
// otherwise right behind the colour table. Nothing for a file too short for
// its headers and colour table, or of a bit count other than 1, 4, 8 or 24.
std::optional<BmpFileView> ParseBmpFile(const std::uint8_t* data, std::size_t size);

}  // namespace platform
