#include "platform/DibDecode.h"
#include "platform/Gdi.h"
#include "platform/Resources.h"
#include "tests/pictures/BmpBuilder.h"

#include <gtest/gtest.h>

using platform::BI_RGB;
using platform::BI_RLE4;
using platform::BI_RLE8;
using platform::BitmapInfoHeader;
using platform::COLORREF;
using platform::RGB;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

const std::vector<platform::RgbQuad>& Palette16()
{
    static const auto colors = DistinctColors(16);
    return colors;
}

COLORREF C(int index)
{
    const auto& quad = Palette16()[static_cast<std::size_t>(index)];
    return RGB(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
}

BitmapInfoHeader Header(int width, int height, int bitCount, std::uint32_t compression)
{
    BitmapInfoHeader header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = static_cast<std::uint16_t>(bitCount);
    header.biCompression = compression;
    return header;
}

std::vector<COLORREF> Pixels(const platform::Bitmap& bitmap)
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            pixels.push_back(bitmap.Pixel(x, y));
    return pixels;
}

struct RleCase {
    const char* what;
    std::uint32_t compression;
    std::vector<std::uint8_t> bits;
    std::vector<COLORREF> topFirst;  // 3 x 2 pixels
};

// Every stream stays inside a 3 x 2 picture, whatever it asks for, and
// every pixel is written: the ones it skips are black.
TEST(DibDecode, RleStreamsAreKeptInsideThePicture)
{
    const COLORREF k = kBlack;
    const RleCase cases[] = {
        {"a run past the right edge is cut", BI_RLE8, {5, 1, 0, 0, 2, 2, 0, 1},
         {C(2), C(2), k, C(1), C(1), C(1)}},
        {"a move past the right edge drops the rest of the row", BI_RLE8,
         {0, 2, 5, 0, 3, 1, 0, 0, 1, 2, 0, 1}, {C(2), k, k, k, k, k}},
        {"a move down and right skips what it passes", BI_RLE8, {1, 1, 0, 2, 1, 1, 1, 2, 0, 1},
         {k, k, C(2), C(1), k, k}},
        {"a move below the picture ends it", BI_RLE8, {1, 1, 0, 2, 0, 5, 1, 2},
         {k, k, k, C(1), k, k}},
        {"an absolute run past the edge is cut", BI_RLE8, {0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 1, 6},
         {C(6), k, k, C(1), C(2), C(3)}},
        {"an absolute run beyond the bits is not drawn", BI_RLE8, {1, 4, 0, 5, 1, 2},
         {k, k, k, C(4), k, k}},
        {"bits without an end of bitmap end with the bits", BI_RLE8, {2, 3},
         {k, k, k, C(3), C(3), k}},
        {"an odd last byte is ignored", BI_RLE8, {1, 1, 7}, {k, k, k, C(1), k, k}},
        {"lines past the last row are ignored", BI_RLE8, {0, 0, 0, 0, 0, 0, 3, 1, 0, 1},
         {k, k, k, k, k, k}},
        {"a move without its offsets ends it", BI_RLE8, {1, 9, 0, 2, 1}, {k, k, k, C(9), k, k}},
        {"no bits at all", BI_RLE8, {}, {k, k, k, k, k, k}},
        {"an RLE4 run past the edge is cut and alternates", BI_RLE4, {7, 0x12, 0, 0, 1, 0xF0},
         {C(15), k, k, C(1), C(2), C(1)}},
        {"an RLE4 absolute run past the edge is cut", BI_RLE4, {0, 5, 0x12, 0x34, 0x50, 0, 0, 1},
         {k, k, k, C(1), C(2), C(3)}},
        {"an RLE4 absolute run of odd length", BI_RLE4, {0, 3, 0x45, 0x60, 0, 1},
         {k, k, k, C(4), C(5), C(6)}},
    };
    constexpr std::uint32_t kPoison = 0x12345678;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto header = Header(3, 2, c.compression == BI_RLE8 ? 8 : 4, c.compression);
        std::vector<std::uint32_t> pixels(6, kPoison);
        ASSERT_TRUE(platform::DecodeDib(header, Palette16().data(), Palette16().size(),
                                        c.bits.data(), c.bits.size(), pixels.data(), 3));
        std::vector<COLORREF> decoded;
        for (const auto pixel : pixels) {
            EXPECT_EQ(pixel >> 24, 0xFFu) << "pixel not written";
            decoded.push_back(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
        }
        EXPECT_EQ(decoded, c.topFirst);
    }
}

TEST(DibDecode, RefusesWhatItCannotDecode)
{
    const std::vector<std::uint8_t> bits(64, 0);
    struct Case {
        const char* what;
        BitmapInfoHeader header;
        std::size_t bitsSize;
    };
    const Case cases[] = {
        {"uncompressed rows missing", Header(4, 4, 8, BI_RGB), 15},
        {"no width", Header(0, 4, 8, BI_RGB), 64},
        {"no height", Header(4, 0, 8, BI_RGB), 64},
        {"negative width", Header(-4, 4, 8, BI_RGB), 64},
        {"16 bits", Header(2, 2, 16, BI_RGB), 64},
        {"RLE8 at 24 bits", Header(2, 2, 24, BI_RLE8), 64},
        {"RLE4 at 8 bits", Header(2, 2, 8, BI_RLE4), 64},
        {"bit fields", Header(2, 2, 8, 3), 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::CreateDIBitmap(c.header, Palette16().data(), Palette16().size(),
                                           bits.data(), c.bitsSize),
                  nullptr);
    }
}

TEST(DibDecode, WritesOnlyThePictureRowsOfAWiderBuffer)
{
    const auto header = Header(2, 2, 8, BI_RGB);
    const auto bits = PackBits(2, 2, 8, {1, 2, 3, 4});
    constexpr std::uint32_t kUntouched = 0x12345678;
    std::vector<std::uint32_t> pixels(3 * 2, kUntouched);
    ASSERT_TRUE(platform::DecodeDib(header, Palette16().data(), Palette16().size(), bits.data(),
                                    bits.size(), pixels.data(), 3));
    EXPECT_EQ(pixels[2], kUntouched);
    EXPECT_EQ(pixels[5], kUntouched);
    EXPECT_EQ(pixels[4], platform::kDibBlack | Palette16()[4].rgbRed << 16 |
                             Palette16()[4].rgbGreen << 8 | Palette16()[4].rgbBlue);
    EXPECT_FALSE(platform::DecodeDib(header, Palette16().data(), Palette16().size(), bits.data(),
                                     bits.size(), pixels.data(), 1));
}

TEST(DibDecode, ADisplayBitmapOfTwoColoursIsInColour)
{
    const auto header = Header(2, 1, 1, BI_RGB);
    const auto bits = PackBits(2, 1, 1, {0, 1});
    const auto bitmap =
        platform::CreateDIBitmap(header, Palette16().data(), 2, bits.data(), bits.size());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_FALSE(bitmap->IsMonochrome());
    EXPECT_EQ(Pixels(*bitmap), (std::vector<COLORREF>{C(0), C(1)}));
}

TEST(LoadBitmap, ReadsARegisteredBitmapResource)
{
    BmpLayout mono;
    mono.width = 9;
    mono.height = 2;
    mono.bitCount = 1;
    mono.colors = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    const std::vector<std::uint32_t> pixels{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 1};
    mono.bits = PackBits(9, 2, 1, pixels);
    platform::RegisterBitmapResource("TestMono", BuildBmp(mono));

    const auto bitmap = platform::LoadBitmap("TestMono");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->IsMonochrome());
    std::vector<COLORREF> expected;
    for (const auto p : pixels)
        expected.push_back(p ? RGB(255, 255, 255) : kBlack);
    EXPECT_EQ(Pixels(*bitmap), expected);

    BmpLayout core;
    core.headerSize = 12;
    core.width = 2;
    core.bitCount = 4;
    core.colors = Palette16();
    core.bits = PackBits(2, 1, 4, {7, 11});
    platform::RegisterBitmapResource("TestCore", BuildBmp(core));
    const auto colour = platform::LoadBitmap("TestCore");
    ASSERT_NE(colour, nullptr);
    EXPECT_FALSE(colour->IsMonochrome());
    EXPECT_EQ(Pixels(*colour), (std::vector<COLORREF>{C(7), C(11)}));
}

TEST(LoadBitmap, GivesNothingForAMissingOrDamagedResource)
{
    EXPECT_EQ(platform::LoadBitmap("NoSuchBitmap"), nullptr);

    BmpLayout cut;
    cut.width = 4;
    cut.height = 4;
    cut.bits = PackBits(4, 4, 24, std::vector<std::uint32_t>(16, 0x336699));
    auto bytes = BuildBmp(cut);
    bytes.resize(bytes.size() - 1);
    platform::RegisterBitmapResource("TestCut", bytes);
    EXPECT_EQ(platform::LoadBitmap("TestCut"), nullptr);

    platform::RegisterBitmapResource("TestText", {'B', 'M', 'n', 'o', 't', ' ', 'b', 'm', 'p'});
    EXPECT_EQ(platform::LoadBitmap("TestText"), nullptr);
}

TEST(ParseBmpFile, TakesTheBitsAtTheirOffsetWhenItIsSound)
{
    BmpLayout layout;
    layout.width = 1;
    layout.bits = {1, 2, 3, 0};
    auto bytes = BuildBmp(layout);
    const std::size_t tableEnd = 14 + 40;
    struct Case {
        std::uint32_t offset;
        std::size_t bitsStart;
    };
    const Case cases[] = {{static_cast<std::uint32_t>(tableEnd + 2), tableEnd + 2},
                          {static_cast<std::uint32_t>(bytes.size()), bytes.size()},
                          {static_cast<std::uint32_t>(tableEnd - 1), tableEnd},
                          {static_cast<std::uint32_t>(bytes.size() + 1), tableEnd},
                          {0xFFFFFFFF, tableEnd}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        for (int i = 0; i < 4; ++i)
            bytes[10 + i] = static_cast<std::uint8_t>(c.offset >> (8 * i));
        const auto view = platform::ParseBmpFile(bytes.data(), bytes.size());
        ASSERT_TRUE(view.has_value());
        EXPECT_EQ(view->bits, bytes.data() + c.bitsStart);
        EXPECT_EQ(view->bitsSize, bytes.size() - c.bitsStart);
    }
}

}  // namespace
