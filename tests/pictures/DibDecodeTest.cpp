/*
 * Runs the bitmap decoder on pictures whose pixels are known in advance and compares the outcome,
 * top row first. A picture is described by Header, its bits are written by hand or packed from
 * pixel values, and many tests share one table of 16 colours. Buffers for the raw decoders are
 * often filled with a marker first, so words missed or wrongly touched show up. The threaded row
 * decoder is judged against the one-piece decoder. The last tests go through registered resources
 * and the file parser.
 */
#include "platform/DibDecode.h"
#include "platform/Gdi.h"
#include "platform/Resources.h"
#include "tests/pictures/BmpBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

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

// The stream in bits starts with the bottom row and topFirst with the top one, so what a stream
// draws first is found in the last three entries.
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
    // In the first case 5, 1 is a run of five pixels of colour 1, cut to the three of the bottom
    // row; 0, 0 goes to the next line up, 2, 2 draws two pixels of colour 2 there, and 0, 1 ends
    // the bitmap, leaving one pixel black. A zero followed by 2 is a move whose two steps come
    // next; a zero followed by 3 or more is an absolute run of that length.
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
    // Its top byte is 0x12 where a decoded pixel has 0xFF, so a pixel that was skipped without
    // being written is caught by that byte.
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
    // Four rows of 4 bytes need 16, so the first case is one byte short. The other pictures get 64
    // bytes, enough for them, and must be refused for their headers.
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
    // The picture is 2 wide but its rows are 3 words apart, which leaves words 2 and 5 as a gap
    // the decoder must not touch.
    std::vector<std::uint32_t> pixels(3 * 2, kUntouched);
    ASSERT_TRUE(platform::DecodeDib(header, Palette16().data(), Palette16().size(), bits.data(),
                                    bits.size(), pixels.data(), 3));
    EXPECT_EQ(pixels[2], kUntouched);
    EXPECT_EQ(pixels[5], kUntouched);
    // Word 4 is row 1, column 1, as 1 * 3 + 1 = 4, and was packed from the last value, which is
    // also 4. kDibBlack supplies the top byte.
    EXPECT_EQ(pixels[4], platform::kDibBlack | Palette16()[4].rgbRed << 16 |
                             Palette16()[4].rgbGreen << 8 | Palette16()[4].rgbBlue);
    EXPECT_FALSE(platform::DecodeDib(header, Palette16().data(), Palette16().size(), bits.data(),
                                     bits.size(), pixels.data(), 1));
}

// Pixel values that differ from row to row and column to column.
std::vector<std::uint32_t> Scrambled(int width, int height, int bitCount)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    const std::uint32_t mask = bitCount == 24 ? 0xFFFFFF : (1u << bitCount) - 1;
    // The shift matters at 1 bit: the factor is odd, so the lowest bit of the product would merely
    // alternate with i. For i = 1 at 8 bits the shifted value is 20737779, whose low byte is 243.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(i * 2654435761u >> 7) & mask;
    return pixels;
}

// Rows from a copy of the bits in memory; refuses rows beyond them, as a
// file would, and from failAt on.
platform::DibRowSource RowsOf(const std::vector<std::uint8_t>& bits, std::size_t rowBytes,
                              std::size_t failAt = SIZE_MAX)
{
    // Holds bits by reference, so the vector must outlive the returned source. A call changes no
    // captured state, so several threads can read through it into their own buffers at once.
    return [&bits, rowBytes, failAt](std::size_t first, std::size_t count, std::uint8_t* buffer) {
        // The last row of a read decides: with failAt 1, row 0 can be read alone, but a read of
        // rows 0 and 1 together fails and copies nothing.
        if ((first + count) * rowBytes > bits.size() || first + count > failAt)
            return false;
        std::memcpy(buffer, bits.data() + first * rowBytes, count * rowBytes);
        return true;
    };
}

struct RowsCase {
    int bitCount;
    int width;
    int height;  // negative for a top-down picture
};

// Any number of threads decodes the pixels of the one-piece decoder, whether
// the picture is one band, bands of a row, bands of four rows with a part
// band at the end, or has fewer bands than threads.
TEST(DecodeDibRows, GivesThePixelsOfOnePieceOnAnyNumberOfThreads)
{
    // The narrow pictures have rows that need padding, such as 13 pixels at 1 bit, 2 bytes stored
    // as 4. Nine rows taken in fours leave a last band of one row.
    const RowsCase cases[] = {
        {1, 13, 7}, {4, 5, 7}, {8, 7, -7}, {24, 6, 7}, {24, 5, -3},
        {24, 70000, 7}, {8, 16000, 9}, {1, 16000, -9},
    };
    const auto palette = DistinctColors(256);
    constexpr std::uint32_t kPoison = 0x12345678;
    for (const auto& c : cases) {
        const int rows = std::abs(c.height);
        const auto header = Header(c.width, c.height, c.bitCount, BI_RGB);
        const auto bits = PackBits(c.width, rows, c.bitCount, Scrambled(c.width, rows, c.bitCount));
        const auto rowBytes = static_cast<std::size_t>(platform::DibRowBytes(
            static_cast<std::uint64_t>(c.width), static_cast<std::uint64_t>(c.bitCount)));
        // One word more than the width, so a thread that writes past the end of its row changes a
        // word that should still hold kPoison.
        const std::size_t pixelsPerRow = static_cast<std::size_t>(c.width) + 1;
        std::vector<std::uint32_t> expected(pixelsPerRow * rows, kPoison);
        ASSERT_TRUE(platform::DecodeDib(header, palette.data(), palette.size(), bits.data(),
                                        bits.size(), expected.data(), pixelsPerRow));
        for (const int threads : {1, 2, 3, rows + 5}) {
            SCOPED_TRACE(testing::Message() << c.bitCount << " bits, " << c.width << " x "
                                            << c.height << ", " << threads << " threads");
            std::vector<std::uint32_t> pixels(expected.size(), kPoison);
            ASSERT_TRUE(platform::DecodeDibRows(header, palette.data(), palette.size(),
                                                RowsOf(bits, rowBytes), pixels.data(),
                                                pixelsPerRow, threads));
            EXPECT_TRUE(pixels == expected);
        }
    }
}

TEST(DecodeDibRows, FailsWhenARowCannotBeRead)
{
    // Rows of 70000 pixels make a band each.
    const auto header = Header(70000, 6, 24, BI_RGB);
    const auto bits = PackBits(70000, 6, 24, Scrambled(70000, 6, 24));
    // Of six rows in stored order, 0 refuses the very first, 1 refuses from the second on, and 5
    // refuses just the last.
    for (const std::size_t failAt : {0, 1, 5}) {
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "rows from " << failAt << ", " << threads
                                            << " threads");
            std::vector<std::uint32_t> pixels(70000 * 6);
            // A row is 70000 * 3 = 210000 bytes, a multiple of 4 without padding. One unreadable
            // row must fail the whole call.
            EXPECT_FALSE(platform::DecodeDibRows(header, nullptr, 0, RowsOf(bits, 210000, failAt),
                                                 pixels.data(), 70000, threads));
        }
    }
}

TEST(DecodeDibRows, RefusesAllButUncompressedPicturesWithoutReading)
{
    const BitmapInfoHeader cases[] = {
        Header(4, 4, 8, BI_RLE8), Header(4, 4, 4, BI_RLE4), Header(0, 4, 8, BI_RGB),
        Header(4, 0, 8, BI_RGB),  Header(2, 2, 16, BI_RGB), Header(2, 2, 32, BI_RGB),
    };
    int reads = 0;
    // Claims success without filling the buffer, so a refusal cannot come from a failed read. The
    // count must stay 0 because the header has to be turned down before a row is asked for.
    const platform::DibRowSource counting = [&reads](std::size_t, std::size_t, std::uint8_t*) {
        ++reads;
        return true;
    };
    for (const auto& header : cases) {
        std::vector<std::uint32_t> pixels(16);
        EXPECT_FALSE(platform::DecodeDibRows(header, Palette16().data(), Palette16().size(),
                                             counting, pixels.data(), 4, 2));
    }
    EXPECT_EQ(reads, 0);
    std::vector<std::uint32_t> pixels(16);
    EXPECT_FALSE(platform::DecodeDibRows(Header(4, 4, 8, BI_RGB), Palette16().data(),
                                         Palette16().size(), counting, pixels.data(), 3, 1))
        << "rows narrower than the picture";
    EXPECT_EQ(reads, 0);
}

TEST(DibDecodeThreads, OneForASmallPictureAndUpToOneACoreForALargeOne)
{
    // hardware_concurrency may return 0 when the number is not known; one core is assumed then.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(platform::DibDecodeThreads({240, 300}), 1);
    EXPECT_EQ(platform::DibDecodeThreads({640, 480}), 1);
    EXPECT_EQ(platform::DibDecodeThreads({16384, 1}), 1);
    EXPECT_EQ(platform::DibDecodeThreads({2000, 1500}), 1);
    // 3 million pixels still stay on one thread, while these 12 million must be shared. On a
    // single core both sides of the equality below are false, and 1 is the right answer.
    const int large = platform::DibDecodeThreads({4000, 3000});
    EXPECT_LE(large, cores);
    EXPECT_EQ(large > 1, cores > 1) << "a large picture is shared among the cores";
}

TEST(DibDecode, ADisplayBitmapOfTwoColoursIsInColour)
{
    // A 1-bit picture made this way must keep the two colours of its table, unlike the black and
    // white resource below, which becomes monochrome.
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
    // Nine pixels a row put the last one alone in a second byte: 0 in the top row and 1 in the
    // bottom row.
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
    // Four rows of 12 bytes make 48. The resize below takes one away, and the loader must then
    // give nothing instead of a partial picture.
    cut.bits = PackBits(4, 4, 24, std::vector<std::uint32_t>(16, 0x336699));
    auto bytes = BuildBmp(cut);
    bytes.resize(bytes.size() - 1);
    platform::RegisterBitmapResource("TestCut", bytes);
    EXPECT_EQ(platform::LoadBitmap("TestCut"), nullptr);

    // Begins with the right two letters but has 9 bytes, fewer than the 14 of a file header.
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
    // The file is 54 + 4 = 58 bytes long. Offsets 56 and 58 lie between the end of the table and
    // the end of the file and are taken, even though 58 leaves no bits. 53 points into the header,
    // and 59 and the largest value point past the file, so the bits then start at 54.
    const Case cases[] = {{static_cast<std::uint32_t>(tableEnd + 2), tableEnd + 2},
                          {static_cast<std::uint32_t>(bytes.size()), bytes.size()},
                          {static_cast<std::uint32_t>(tableEnd - 1), tableEnd},
                          {static_cast<std::uint32_t>(bytes.size() + 1), tableEnd},
                          {0xFFFFFFFF, tableEnd}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // The offset sits in bytes 10 to 13 of the file, lowest byte first, so 56 becomes 56, 0,
        // 0, 0.
        for (int i = 0; i < 4; ++i)
            bytes[10 + i] = static_cast<std::uint8_t>(c.offset >> (8 * i));
        const auto view = platform::ParseBmpFile(bytes.data(), bytes.size());
        ASSERT_TRUE(view.has_value());
        EXPECT_EQ(view->bits, bytes.data() + c.bitsStart);
        EXPECT_EQ(view->bitsSize, bytes.size() - c.bitsStart);
    }
}

}  // namespace
