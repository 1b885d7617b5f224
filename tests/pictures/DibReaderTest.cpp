/*
 * Loads bitmap files from disk and checks the picture, its palette, its recorded sizes and the
 * message given on failure. Most tests describe a file as a BmpLayout, change a field or two, have
 * BuildBmp turn it into bytes and pass them through the fixture, which writes picture.bmp and
 * loads it. The fixture also compares the number of live global blocks before and after a test, so
 * a path that forgets to release one fails. The last tests call ReadDIB, GetDInColors and
 * GetBitmapData directly, below the level of a whole file load.
 */
#include "pictures/DibReader.h"

#include "platform/DibDecode.h"
#include "platform/Memory.h"
#include "platform/qt/QtBitmap.h"
#include "platform/testing/Script.h"
#include "tests/pictures/BmpBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using platform::COLORREF;
using platform::RGB;
using platform::RgbQuad;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

COLORREF Color(const RgbQuad& quad)
{
    return RGB(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
}

// The starting point for many altered layouts: indexes 0, 1 on top and 2, 3 below. ExpectRefused
// checks for its 2 x 2 size and 4 colours as plain numbers, so they have to change together.
BmpLayout Valid8()
{
    BmpLayout layout;
    layout.width = 2;
    layout.height = 2;
    layout.bitCount = 8;
    layout.colorsUsed = 4;
    layout.colors = DistinctColors(4);
    layout.bits = PackBits(2, 2, 8, {0, 1, 2, 3});
    return layout;
}

std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> FirstBytes(const BmpLayout& layout, std::size_t count)
{
    auto bytes = BuildBmp(layout);
    bytes.resize(count);
    return bytes;
}

class DibReaderTest : public ::testing::Test {
protected:
    void SetUp() override { m_liveBlocks = platform::GlobalLiveBlocks(); }
    // The locals of a test body are gone by now, so blocks still counted were left behind by the
    // loader or the test. Disarming the allocation failure here also covers a test that an ASSERT
    // ended early, and keeps the failure out of the next test.
    void TearDown() override
    {
        platform::testing::FailAllocation(0);
        EXPECT_EQ(platform::GlobalLiveBlocks(), m_liveBlocks) << "a block was not released";
    }

    int Load(const std::vector<std::uint8_t>& bytes, LoadedPicture& out, std::string& message)
    {
        EXPECT_TRUE(WriteFileBytes("picture.bmp", bytes));
        return LoadBitmapFile("picture.bmp", out, message, {240, 300});
    }

    // Loads a picture that must load.
    LoadedPicture Loaded(const BmpLayout& layout)
    {
        // Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value.
        // After a failed load the caller still gets out as it is, so tests check Bitmap before
        // using it.
        LoadedPicture out;
        std::string message;
        EXPECT_EQ(Load(BuildBmp(layout), out, message), 1) << message;
        EXPECT_EQ(message, "");
        return out;
    }

    // Loads a picture that must be refused with the message, leaving the
    // picture loaded before in place.
    void ExpectRefused(const std::vector<std::uint8_t>& bytes, const std::string& expected)
    {
        LoadedPicture out = Loaded(Valid8());
        // These addresses serve for comparison only. A refused load must leave the very same
        // objects in place, not equal copies of them.
        const platform::Bitmap* before = out.Bitmap.get();
        const platform::Palette* palette = out.Pal.get();
        std::string message;
        EXPECT_EQ(Load(bytes, out, message), 0);
        EXPECT_EQ(message, expected);
        EXPECT_EQ(out.Bitmap.get(), before);
        EXPECT_EQ(out.Pal.get(), palette);
        EXPECT_EQ(out.PixelWidth, 2);
        EXPECT_EQ(out.PixelHeight, 2);
        EXPECT_EQ(out.Colors, 4);
    }

private:
    std::size_t m_liveBlocks = 0;
};

TEST_F(DibReaderTest, MissingFileCannotBeOpened)
{
    LoadedPicture out;
    std::string message;
    EXPECT_EQ(LoadBitmapFile("no such picture.bmp", out, message, {240, 300}), 0);
    EXPECT_EQ(message, "Cannot open bitmap file");
    EXPECT_EQ(out.Bitmap, nullptr);
}

struct RefusalCase {
    const char* what;
    std::vector<std::uint8_t> file;
    const char* message;
};

std::vector<RefusalCase> RefusalCases()
{
    const BmpLayout valid = Valid8();
    // Starts from a fresh copy of the valid layout on each call, so a change made for one case
    // does not carry over to the next.
    auto with = [&](auto change) {
        BmpLayout layout = valid;
        change(layout);
        return BuildBmp(layout);
    };
    auto headerSize108 = BuildBmp(valid);
    // Byte 14 is the first after the file header and the low byte of the information header's
    // size, which turns from 40 into 108.
    headerSize108[14] = 108;
    auto cutShort = BuildBmp(valid);
    // Rows of 2 bytes are padded to 4, so the byte dropped here is mere padding. The file must be
    // refused even so, as rows are read whole.
    cutShort.pop_back();

    BmpLayout core;
    core.headerSize = 12;
    core.width = 2;
    core.bitCount = 1;
    core.colors = DistinctColors(2);
    core.bits = PackBits(2, 1, 1, {0, 1});
    BmpLayout coreNoPlanes = core;
    coreNoPlanes.planes = 0;

    // Cutting at 16 bytes leaves half of the 4-byte header size, so the file is not recognised; 44
    // bytes hold the size but not the 40 bytes it promises, which gives a different message. With
    // colorsUsed 0 at 8 bits the table is taken as 256 entries, 1024 bytes, far more than this
    // small file has after its header.
    return {
        {"fewer than 14 bytes", std::vector<std::uint8_t>(10, 'B'),
         "Not a Windows 3.x bitmap file"},
        {"file header only", FirstBytes(valid, 16), "Not a Windows 3.x bitmap file"},
        {"a text file", Bytes("Dear diary, today I learned to ride a bike.\n"),
         "Not a Windows 3.x bitmap file"},
        {"a header of 108 bytes", headerSize108, "Not a Windows 3.x bitmap file"},
        {"header cut short", FirstBytes(valid, 14 + 30), "Invalid Windows 3 DIB Header"},
        {"core header cut short", FirstBytes(core, 14 + 8), "Invalid Windows 3 DIB Header"},
        {"two planes", with([](BmpLayout& s) { s.planes = 2; }), "Invalid number of planes"},
        {"core header with no planes", BuildBmp(coreNoPlanes), "Invalid number of planes"},
        {"16 bits per pixel", with([](BmpLayout& s) { s.bitCount = 16; }),
         "Unsupported bitmap format"},
        {"32 bits per pixel", with([](BmpLayout& s) { s.bitCount = 32; }),
         "Unsupported bitmap format"},
        {"257 colours used", with([](BmpLayout& s) { s.colorsUsed = 257; }),
         "Unsupported bitmap format"},
        {"colour table cut short", with([](BmpLayout& s) { s.colorsUsed = 0; }),
         "Could not read color table"},
        {"bits cut short", cutShort, "Could not read bits"},
        {"no width", with([](BmpLayout& s) { s.width = 0; }), "Could not create bitmap"},
        {"negative width", with([](BmpLayout& s) { s.width = -2; }), "Could not create bitmap"},
        {"no height", with([](BmpLayout& s) { s.height = 0; }), "Could not create bitmap"},
        {"bit-field compression",
         with([](BmpLayout& s) {
             // The size given matches the 8 bytes of bits, so reading succeeds and the refusal
             // comes from creating the bitmap.
             s.compression = 3;
             s.imageSize = 8;
         }),
         "Could not create bitmap"},
        {"RLE8 at 4 bits",
         with([](BmpLayout& s) {
             s.bitCount = 4;
             s.compression = 1;
             s.imageSize = 2;
             s.bits = {0, 1};
         }),
         "Could not create bitmap"},
        {"wider than 16384", with([](BmpLayout& s) { s.width = 16385; }), "Bitmap too large"},
        {"higher than 16384, top-down", with([](BmpLayout& s) { s.height = -16385; }),
         "Bitmap too large"},
        {"more than 256 MiB of bits",
         with([](BmpLayout& s) {
             // Both sides are just at their limit, so it is the size of the bits, 16384 * 16384 *
             // 3 bytes or 768 MiB, that is too large.
             s.width = 16384;
             s.height = 16384;
             s.bitCount = 24;
             s.colorsUsed = 0;
             s.colors.clear();
         }),
         "Bitmap too large"},
        {"a 1 GiB picture from a few bytes of RLE",
         with([](BmpLayout& s) {
             // The two bytes of bits are harmlessly small; decoded at 4 bytes a pixel, the picture
             // would take 16384 * 16384 * 4 bytes. The limit must therefore cover the image as
             // well as the bits.
             s.width = 16384;
             s.height = 16384;
             s.compression = 1;
             s.imageSize = 2;
             s.bits = {0, 1};
         }),
         "Bitmap too large"},
        {"a 1-bit picture of more than 256 MiB as an image",
         with([](BmpLayout& s) {
             // The bits take 2048 * 4097 bytes, about 8 MiB. As an image a row takes 65536 bytes,
             // and 4096 rows make exactly 256 MiB, so the 4097th goes over the limit.
             s.width = 16384;
             s.height = 4097;
             s.bitCount = 1;
             s.colorsUsed = 2;
             s.colors = DistinctColors(2);
         }),
         "Bitmap too large"},
        {"image size above 256 MiB",
         with([](BmpLayout& s) {
             // One byte over the limit. The picture itself is still 2 x 2, so the claimed size
             // alone must cause the refusal.
             s.compression = 1;
             s.imageSize = (256u << 20) + 1;
         }),
         "Bitmap too large"},
    };
}

TEST_F(DibReaderTest, RefusesDamagedAndUnsupportedFilesKeepingThePicture)
{
    for (const auto& refusal : RefusalCases()) {
        SCOPED_TRACE(refusal.what);
        ExpectRefused(refusal.file, refusal.message);
    }
}

BmpLayout ValidRle8()
{
    // The stream draws two pixels of colour 1 in the bottom row and two of colour 3 in the top
    // row. imageSize has to be filled in, as the length of compressed bits does not follow from
    // the width and height.
    BmpLayout layout = Valid8();
    layout.compression = 1;
    layout.bits = {2, 1, 0, 0, 2, 3, 0, 1};
    layout.imageSize = static_cast<std::uint32_t>(layout.bits.size());
    return layout;
}

TEST_F(DibReaderTest, ReportsEachBlockThatCannotBeHad)
{
    // Only compressed bits are held in a block; uncompressed rows go
    // straight into the bitmap.
    const std::pair<int, const char*> cases[] = {
        {1, "Could not allocate memory for BITMAPINFOHEADER"},
        {2, "Could not get memory for BITMAPINFO"},
        {3, "Could get memory for bits"},
    };
    for (const auto& [nth, expected] : cases) {
        SCOPED_TRACE(expected);
        LoadedPicture out;
        std::string message;
        // Makes the allocation with this number fail, counted from here. The numbers follow the
        // order in which a load takes its blocks: header, header with colour table, compressed
        // bits.
        platform::testing::FailAllocation(nth);
        EXPECT_EQ(Load(BuildBmp(ValidRle8()), out, message), 0);
        EXPECT_EQ(message, expected);
        EXPECT_EQ(out.Bitmap, nullptr);
        platform::testing::FailAllocation(0);
    }
    // The third allocation is set to fail again, but an uncompressed picture takes no third block
    // and must load. The setting stays armed until TearDown clears it.
    platform::testing::FailAllocation(3);
    EXPECT_EQ(Loaded(Valid8()).Bitmap->Pixel(1, 1), Color(Valid8().colors[3]));
}

// A picture large enough to be read on several threads, on a machine of
// several cores, has the pixels of the same bits decoded in one piece.
TEST_F(DibReaderTest, ALargePictureReadOnSeveralThreadsIsThePictureReadWhole)
{
    BmpLayout s;
    s.width = 4099;
    s.height = 2049;
    s.bitCount = 8;
    s.colors = DistinctColors(256);
    // With one core the load runs on a single thread and the comparison below still holds. With
    // more, a picture too small to be shared would leave the threads untested, so that is a fatal
    // failure.
    if (std::thread::hardware_concurrency() > 1) {
        ASSERT_GT(platform::DibDecodeThreads({s.width, s.height}), 1);
    }
    const std::size_t rowBytes = 4100;
    s.bits.resize(rowBytes * static_cast<std::size_t>(s.height));
    // Fills the stored rows directly, including the padding byte that rounds 4099 up to 4100, so
    // the bits are the same for both decoders without being packed.
    for (std::size_t i = 0; i < s.bits.size(); ++i)
        s.bits[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    const LoadedPicture out = Loaded(s);
    ASSERT_NE(out.Bitmap, nullptr);

    platform::BitmapInfoHeader header;
    header.biWidth = s.width;
    header.biHeight = s.height;
    header.biBitCount = 8;
    QImage whole(s.width, s.height, QImage::Format_RGB32);
    // DecodeDib counts the distance between rows in 32-bit pixels, while QImage gives it in bytes,
    // hence the division by 4.
    ASSERT_TRUE(platform::DecodeDib(header, s.colors.data(), s.colors.size(), s.bits.data(),
                                    s.bits.size(), reinterpret_cast<std::uint32_t*>(whole.bits()),
                                    static_cast<std::size_t>(whole.bytesPerLine()) / 4));
    EXPECT_TRUE(out.Bitmap->impl().image == whole);
}

TEST_F(DibReaderTest, TakesNoBlockForBitsTheFileDoesNotHold)
{
    // 8000 x 8000 stays within the limits, 64,000,000 bytes of bits and 256,000,000 as an image,
    // so the refusal must come from the 100 bytes being too few and not from the size.
    BmpLayout s = Valid8();
    s.width = 8000;
    s.height = 8000;
    s.bits.assign(100, 0);
    ExpectRefused(BuildBmp(s), "Could not read bits");

    // Compressed bits claiming 64 MB: their block would be the third one
    // taken; it is never asked for.
    s.compression = 1;
    s.imageSize = 8000 * 8000;
    ExpectRefused(BuildBmp(s), "Could not read bits");
    LoadedPicture out;
    std::string message;
    // If the third block were asked for, its failure would give the message about memory for bits.
    // Getting the message about reading them instead shows that the file length is checked first.
    platform::testing::FailAllocation(3);
    EXPECT_EQ(Load(BuildBmp(s), out, message), 0);
    EXPECT_EQ(message, "Could not read bits");
}

// Width and height are those expected of the loaded bitmap. They differ from the layout for a
// top-down picture, which has height -2 in the file and 2 here.
struct PixelCase {
    const char* what;
    BmpLayout layout;
    int width;
    int height;
    std::vector<COLORREF> topFirst;
};

std::vector<PixelCase> PixelCases()
{
    const auto palette = DistinctColors(256);
    // Expected colours come from the table of 256 even where a layout uses 16 or 20. This relies
    // on DistinctColors giving the same first colours whatever number is asked for.
    auto c = [&](int i) { return Color(palette[static_cast<std::size_t>(i)]); };
    std::vector<PixelCase> cases;

    {
        BmpLayout s;
        s.width = 10;
        s.height = 2;
        s.bitCount = 1;
        s.colors = {palette[0], palette[1]};
        const std::vector<std::uint32_t> pixels{1, 0, 1, 1, 0, 0, 1, 0, 1, 1,
                                                0, 1, 0, 0, 1, 1, 0, 1, 0, 0};
        s.bits = PackBits(10, 2, 1, pixels);
        std::vector<COLORREF> expected;
        for (const auto p : pixels)
            expected.push_back(c(static_cast<int>(p)));
        cases.push_back({"1 bit, 10 wide", s, 10, 2, expected});
    }
    {
        BmpLayout s;
        s.width = 3;
        s.height = 2;
        s.bitCount = 4;
        s.colors = DistinctColors(16);
        s.bits = PackBits(3, 2, 4, {15, 1, 2, 3, 14, 5});
        cases.push_back({"4 bits, 3 wide", s, 3, 2, {c(15), c(1), c(2), c(3), c(14), c(5)}});
    }
    {
        BmpLayout s;
        s.width = 3;
        s.height = 2;
        s.bitCount = 8;
        // Just 20 entries exist, 0 to 19, so the values 20 and 255 below are valid bytes without a
        // colour and must come out black.
        s.colorsUsed = 20;
        s.colors = DistinctColors(20);
        s.bits = PackBits(3, 2, 8, {0, 19, 20, 255, 7, 1});
        cases.push_back({"8 bits, indexes beyond 20 colours are black", s, 3, 2,
                         {c(0), c(19), kBlack, kBlack, c(7), c(1)}});
    }
    {
        BmpLayout s;
        s.width = 3;
        s.height = 2;
        s.bits = PackBits(3, 2, 24, {0x112233, 0x445566, 0xFF0080, 0x000001, 0xFFFFFF, 0x7F0000});
        cases.push_back({"24 bits", s, 3, 2,
                         {RGB(0x11, 0x22, 0x33), RGB(0x44, 0x55, 0x66), RGB(0xFF, 0x00, 0x80),
                          RGB(0, 0, 1), RGB(255, 255, 255), RGB(0x7F, 0, 0)}});
    }
    {
        BmpLayout s;
        s.width = 2;
        s.height = -2;
        // PackBits stores its last row first, which a top-down picture shows on top.
        s.bits = PackBits(2, 2, 24, {0x0000FF, 0x00FF00, 0xFF0000, 0x808080});
        cases.push_back({"24 bits top-down", s, 2, 2,
                         {RGB(255, 0, 0), RGB(128, 128, 128), RGB(0, 0, 255), RGB(0, 255, 0)}});
    }
    {
        BmpLayout s;
        s.headerSize = 12;
        s.width = 3;
        s.height = 1;
        s.bitCount = 8;
        s.colors = palette;
        s.bits = PackBits(3, 1, 8, {200, 0, 9});
        cases.push_back({"core header, 8 bits", s, 3, 1, {c(200), c(0), c(9)}});
    }
    {
        BmpLayout s;
        s.width = 4;
        s.height = 3;
        s.bitCount = 8;
        s.compression = 1;
        s.colorsUsed = 8;
        s.colors = DistinctColors(8);
        // The absolute run has 3 bytes of pixels and takes one zero to reach an even length. In
        // the top row the move goes one pixel right and none up, so the run of two starts at x = 1
        // and leaves both ends black.
        s.bits = {3, 1, 0, 0,              // bottom row: a run
                  0, 3, 2, 3, 4, 0, 0, 0,  // middle row: absolute, padded
                  0, 2, 1, 0, 2, 5, 0, 1}; // top row: a move, a run, the end
        s.imageSize = static_cast<std::uint32_t>(s.bits.size());
        cases.push_back({"RLE8", s, 4, 3,
                         {kBlack, c(5), c(5), kBlack, c(2), c(3), c(4), kBlack, c(1), c(1), c(1),
                          kBlack}});
    }
    {
        BmpLayout s;
        s.width = 5;
        s.height = 2;
        s.bitCount = 4;
        s.compression = 2;
        s.colors = DistinctColors(16);
        // The byte 0x12 holds colours 1 and 2, so a run of five gives 1, 2, 1, 2, 1. The absolute
        // run takes three half bytes from 0x12, 0x30 and ignores the last; its two bytes need no
        // padding.
        s.bits = {5, 0x12, 0, 0,        // bottom row: a run of two alternating colours
                  0, 3, 0x12, 0x30, 0, 1}; // top row: absolute, then the end
        s.imageSize = static_cast<std::uint32_t>(s.bits.size());
        cases.push_back({"RLE4", s, 5, 2,
                         {c(1), c(2), c(3), kBlack, kBlack, c(1), c(2), c(1), c(2), c(1)}});
    }
    return cases;
}

TEST_F(DibReaderTest, DecodesEveryFormatToItsPixels)
{
    for (const auto& pixelCase : PixelCases()) {
        SCOPED_TRACE(pixelCase.what);
        const LoadedPicture out = Loaded(pixelCase.layout);
        ASSERT_NE(out.Bitmap, nullptr);
        EXPECT_EQ(out.PixelWidth, pixelCase.width);
        EXPECT_EQ(out.PixelHeight, pixelCase.height);
        // The sizes are fatal checks because the loops below read pixels and index topFirst by
        // them.
        ASSERT_EQ(out.Bitmap->Width(), pixelCase.width);
        ASSERT_EQ(out.Bitmap->Height(), pixelCase.height);
        EXPECT_FALSE(out.Bitmap->IsMonochrome());
        for (int y = 0; y < pixelCase.height; ++y)
            for (int x = 0; x < pixelCase.width; ++x)
                EXPECT_EQ(out.Bitmap->Pixel(x, y),
                          pixelCase.topFirst[static_cast<std::size_t>(y * pixelCase.width + x)])
                    << "at " << x << ", " << y;
    }
}

TEST_F(DibReaderTest, ColourTableAndPaletteFollowTheColoursUsed)
{
    struct Case {
        std::uint16_t bitCount;
        std::uint32_t colorsUsed;
        std::size_t entries;  // of the table and the palette
        int colors;
    };
    // With 0 colours used the table has the full number for the bit count: 2, 16 or 256. At 24
    // bits none are needed and there is no palette, but a table that the header does announce,
    // such as 16 entries, still becomes one.
    const Case cases[] = {
        {1, 0, 2, 2},   {4, 0, 16, 16}, {8, 0, 256, 256},
        {8, 20, 20, 20}, {24, 0, 0, 0}, {24, 16, 16, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits, colours used " << c.colorsUsed);
        BmpLayout s;
        s.width = 2;
        s.height = 1;
        s.bitCount = c.bitCount;
        s.colorsUsed = c.colorsUsed;
        s.colors = DistinctColors(static_cast<int>(c.entries));
        s.bits = PackBits(2, 1, c.bitCount, {1, 0});
        const LoadedPicture out = Loaded(s);
        ASSERT_NE(out.Bitmap, nullptr);
        EXPECT_EQ(out.Colors, c.colors);
        if (c.entries == 0) {
            EXPECT_EQ(out.Pal, nullptr);
            continue;
        }
        ASSERT_NE(out.Pal, nullptr);
        const auto& entries = out.Pal->Entries();
        ASSERT_EQ(entries.size(), c.entries);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].peRed, s.colors[i].rgbRed);
            EXPECT_EQ(entries[i].peGreen, s.colors[i].rgbGreen);
            EXPECT_EQ(entries[i].peBlue, s.colors[i].rgbBlue);
            EXPECT_EQ(entries[i].peFlags, 0);
        }
    }
}

TEST_F(DibReaderTest, ImageSizeZeroIsWorkedOutFromWidthAndBitCount)
{
    // 33 pixels at 1 bit take 2 words, 8 bytes a row: 80 bytes for 10 rows.
    for (const auto& [bitsBytes, loads] : {std::pair{80, true}, std::pair{79, false}}) {
        SCOPED_TRACE(bitsBytes);
        BmpLayout s;
        s.width = 33;
        s.height = 10;
        s.bitCount = 1;
        s.colors = DistinctColors(2);
        // Set bits make the pixels colour 1, so the check of pixel (32, 9) shows that the second
        // word of a row was read. With 79 bytes the last row is one short and the load must fail.
        s.bits.assign(static_cast<std::size_t>(bitsBytes), 0xFF);
        LoadedPicture out;
        std::string message;
        EXPECT_EQ(Load(BuildBmp(s), out, message), loads ? 1 : 0);
        EXPECT_EQ(message, loads ? "" : "Could not read bits");
        if (loads) {
            EXPECT_EQ(out.Bitmap->Pixel(32, 9), Color(s.colors[1]));
        }
    }
}

TEST_F(DibReaderTest, ImageSizeTooSmallForTheRowsReadsTheWholeRows)
{
    BmpLayout s = Valid8();
    s.width = 4;
    s.bits = PackBits(4, 2, 8, {0, 1, 2, 3, 3, 2, 1, 0});
    // Claims a single row of 4 bytes where two rows need 8. The pixels of both rows must be right,
    // so the size worked out from the picture wins over the claim. The 6 bytes tried below cover
    // the claim but not the rows, and are refused.
    s.imageSize = 4;
    const LoadedPicture out = Loaded(s);
    ASSERT_NE(out.Bitmap, nullptr);
    EXPECT_EQ(out.Bitmap->Pixel(3, 0), Color(s.colors[3]));
    EXPECT_EQ(out.Bitmap->Pixel(3, 1), Color(s.colors[0]));

    s.bits.resize(6);
    ExpectRefused(BuildBmp(s), "Could not read bits");
}

// The program's limits; a fuzz build lowers them (NURVEL_FUZZ_PICTURE_LIMITS)
// and builds no tests.
static_assert(MaxPixelExtent == 16384 && MaxBitsBytes == std::int64_t{256} << 20
              && MaxImageBytes == MaxBitsBytes);

TEST_F(DibReaderTest, LoadsAPictureAtTheSizeLimit)
{
    BmpLayout s;
    s.width = MaxPixelExtent;
    s.height = -1;
    s.bitCount = 1;
    s.colors = DistinctColors(2);
    // 16384 pixels at 1 bit are 2048 bytes. In 0x0F the four left pixels of a byte are 0 and the
    // four right ones 1, so the last pixel of the row has colour 1 and the one four places before
    // it colour 0.
    s.bits.assign(MaxPixelExtent / 8, 0x0F);
    const LoadedPicture out = Loaded(s);
    ASSERT_NE(out.Bitmap, nullptr);
    EXPECT_EQ(out.PixelWidth, MaxPixelExtent);
    EXPECT_EQ(out.PixelHeight, 1);
    EXPECT_EQ(out.Bitmap->Pixel(MaxPixelExtent - 1, 0), Color(s.colors[1]));
    EXPECT_EQ(out.Bitmap->Pixel(MaxPixelExtent - 5, 0), Color(s.colors[0]));
}

TEST_F(DibReaderTest, ReadDIBReadsFromTheInformationHeader)
{
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "colour table cut short");
        const auto bytes = complete ? BuildBmp(Valid8()) : FirstBytes(Valid8(), 14 + 40);
        ASSERT_TRUE(WriteFileBytes("picture.bmp", bytes));
        const platform::HFILE file = platform::lopen("picture.bmp", platform::OF_READ);
        ASSERT_NE(file, platform::HFILE_ERROR);
        // ReadDIB starts at the current position of the file, so the 14 bytes of the file header
        // have to be skipped first.
        ASSERT_EQ(platform::llseek(file, 14, platform::FILE_BEGIN), 14);
        char ErrorMsg[ErrorMsgSize];
        // Filled without a terminating zero, so the string comparison below holds only if ReadDIB
        // writes the terminator along with the message.
        std::memset(ErrorMsg, 'x', sizeof ErrorMsg);
        LoadedPicture out;
        EXPECT_EQ(ReadDIB(file, ErrorMsg, out), complete ? 1 : 0);
        platform::lclose(file);
        if (complete) {
            EXPECT_EQ(out.Bitmap->Pixel(1, 1), Color(Valid8().colors[3]));
        } else {
            EXPECT_STREQ(ErrorMsg, "Could not read color table");
        }
    }
}

TEST(GetDInColors, GivesTheEntriesOfEachBitCount)
{
    // 0 and -1 mean different things: 24 bits is a supported format that needs no colour table,
    // while -1 marks a bit count that is not supported.
    const std::pair<std::uint16_t, int> cases[] = {{1, 2}, {4, 16}, {8, 256}, {24, 0},
                                                   {0, -1}, {2, -1}, {16, -1}, {32, -1}};
    for (const auto& [bitCount, entries] : cases)
        EXPECT_EQ(GetDInColors(bitCount), entries) << bitCount;
}

TEST_F(DibReaderTest, GetBitmapDataAcceptsAShortReadOnlyOnceTheImageSizeHasCome)
{
    struct Case {
        std::int32_t bitsByteSize;
        std::int32_t maxSize;
        std::size_t fileBytes;
        int result;
        std::size_t bytesRead;
    };
    // A file that ends before maxSize passes only under conditions. Having bitsByteSize bytes in
    // total is not enough: 40000 wanted from a file of 40000 is refused, and so is 8 from 10,
    // though the bytes were read. 65541 bytes for the same 40000 are accepted. bytesRead reports
    // what came in on failure as well, so it cannot be taken as a sign of success.
    const Case cases[] = {
        {80, 80, 80, 1, 80},
        {80, 80, 79, 0, 79},
        {80, 80, 200, 1, 80},
        {8, 16, 10, 0, 10},  // a small compressed picture shorter than twice its size
        {40000, 80000, 40000, 0, 40000},
        {40000, 80000, 65541, 1, 65541},
        {32768, 65536, 32768, 1, 32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitsByteSize << " of " << c.maxSize << " from "
                                        << c.fileBytes);
        std::vector<std::uint8_t> bytes(c.fileBytes);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
        ASSERT_TRUE(WriteFileBytes("bits.bin", bytes));
        const platform::HFILE file = platform::lopen("bits.bin", platform::OF_READ);
        ASSERT_NE(file, platform::HFILE_ERROR);
        // The block has to hold maxSize and not bitsByteSize, because a longer file is read up to
        // maxSize: 80 of the 200 bytes in the third case.
        const platform::HGLOBAL block = platform::GlobalAlloc(static_cast<std::size_t>(c.maxSize));
        std::size_t bytesRead = 0;
        EXPECT_EQ(GetBitmapData(file, block, c.bitsByteSize, c.maxSize, bytesRead), c.result);
        EXPECT_EQ(bytesRead, c.bytesRead);
        const auto* held = static_cast<const std::uint8_t*>(platform::GlobalLock(block));
        EXPECT_EQ(std::memcmp(held, bytes.data(), bytesRead), 0);
        // The checks since the allocation are not fatal, so a failed one still gets here and the
        // block is released before the fixture counts.
        platform::GlobalFree(block);
        platform::lclose(file);
    }
}

}  // namespace
