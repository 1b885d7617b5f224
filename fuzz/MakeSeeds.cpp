// Writes a few small pictures of every format the reader knows into the
// folder given, as the fuzzer's starting corpus.
#include "tests/pictures/BmpBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace {

// `height` may be negative: its sign goes into the layout as given, while the pixel count and the
// packed rows use its absolute value.
BmpLayout Uncompressed(int width, int height, int bitCount, std::uint32_t colorsUsed)
{
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = static_cast<std::uint16_t>(bitCount);
    layout.colorsUsed = colorsUsed;
    int entries = static_cast<int>(colorsUsed);
    // Zero stands for the full palette, so 8 bits get 256 entries and 1 bit gets 2; at 24 bits the
    // palette stays empty.
    if (entries == 0 && bitCount <= 8)
        entries = 1 << bitCount;
    layout.colors = DistinctColors(entries);
    std::vector<std::uint32_t> pixels;
    // Values follow the pixel's index, so misplaced pixels show. At 24 bits the three bytes differ
    // (pixel 2 is 0x020406); at lower depths the index wraps, so one bit alternates 0 and 1.
    for (int i = 0; i < width * std::abs(height); ++i)
        pixels.push_back(bitCount == 24 ? static_cast<std::uint32_t>(i) * 0x010203u
                                        : static_cast<std::uint32_t>(i) % (1u << bitCount));
    layout.bits = PackBits(width, std::abs(height), bitCount, pixels);
    return layout;
}

// Takes `bits` already run-length encoded and stores them unchecked. `bitCount` must be 8 or 4.
BmpLayout Rle(int width, int height, int bitCount, std::vector<std::uint8_t> bits)
{
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = static_cast<std::uint16_t>(bitCount);
    // In the BMP format 1 is RLE8 and 2 is RLE4.
    layout.compression = bitCount == 8 ? 1 : 2;
    layout.colors = DistinctColors(1 << bitCount);
    layout.bits = std::move(bits);
    // Must follow the move and read `layout.bits`, since the parameter has given up its bytes.
    layout.imageSize = static_cast<std::uint32_t>(layout.bits.size());
    return layout;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Makes missing parents too; a folder that already exists is no error.
    std::filesystem::create_directories(folder);

    BmpLayout core = Uncompressed(3, 2, 8, 0);
    core.headerSize = 12;
    // A row of 33 one-bit pixels fills 5 bytes, which the BMP format pads to 8.
    BmpLayout imageSizeZero = Uncompressed(33, 10, 1, 0);
    const std::pair<const char*, BmpLayout> seeds[] = {
        {"1bit.bmp", Uncompressed(10, 2, 1, 0)},
        {"4bit.bmp", Uncompressed(5, 3, 4, 0)},
        {"8bit-20colours.bmp", Uncompressed(3, 2, 8, 20)},
        {"24bit.bmp", Uncompressed(3, 2, 24, 0)},
        {"24bit-topdown.bmp", Uncompressed(3, -2, 24, 0)},
        {"core-8bit.bmp", core},
        {"33x10-1bit.bmp", imageSizeZero},
        {"rle8.bmp", Rle(4, 3, 8, {3, 1, 0, 0, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 1, 0, 2, 5, 0, 1})},
        {"rle8-clipped.bmp", Rle(3, 2, 8, {5, 1, 0, 2, 5, 0, 0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 2, 3})},
        {"rle4.bmp", Rle(5, 2, 4, {5, 0x12, 0, 0, 0, 3, 0x12, 0x30, 0, 1})},
    };
    // The first failed write ends the run with 1; files written before it stay.
    for (const auto& [name, layout] : seeds) {
        if (!WriteFileBytes((folder / name).string(), BuildBmp(layout))) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
