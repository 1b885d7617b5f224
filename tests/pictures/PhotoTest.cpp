// JPEG and PNG photos beside the bitmaps: found by their signature, turned
// upright, scaled to the box and refused when broken or too large.
#include "pictures/DibReader.h"
#include "platform/Photo.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The box given to each load here; pictures within it keep their size, larger ones are shrunk.
constexpr platform::Size kBox{240, 300};

// A picture whose left half is red and right half blue.
QImage Halves(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    // Everything is blue first and the columns below width / 2 are painted over, so with an odd
    // width the blue part is one column wider.
    QImage image(width, height, format);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

// The transformation is written as metadata beside pixels that stay as they are, so a reader has
// to apply it. Quality 95 keeps the JPEG colours close enough for Reddish and Bluish. A failed
// ASSERT leaves only this helper, not the calling test.
void Save(const QImage& image, const char* path, const char* format,
          QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone)
{
    QImageWriter writer(QString::fromLatin1(path), format);
    writer.setQuality(95);
    writer.setTransformation(transformation);
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
}

// Binary mode keeps the bytes as they are; a file that cannot be opened gives an empty string.
std::string Bytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// Load follows.
void WriteBytes(const char* path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Thresholds instead of exact colours, because JPEG compression and scaling shift the values a
// little.
bool Reddish(platform::COLORREF c) { return platform::GetRValue(c) > 200 && platform::GetBValue(c) < 60; }
bool Bluish(platform::COLORREF c) { return platform::GetBValue(c) > 200 && platform::GetRValue(c) < 60; }

// The checksum PNG uses, computed bit by bit. 0u - (crc & 1) is all ones when the low bit is set
// and zero otherwise, so the polynomial is applied only then.
std::uint32_t Crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        // The cast stops a negative char from being sign-extended, which would flip the upper 24
        // bits too.
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// PNG stores numbers with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20. Four
// bytes come out even when the leading ones are zero.
std::string BigEndian(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

struct Loaded {
    int result;
    LoadedPicture picture;
    std::string message;
};

// Starts from an empty picture; the test of broken photos calls LoadBitmapFile itself to load over
// an existing one.
Loaded Load(const char* path)
{
    Loaded loaded;
    loaded.result = LoadBitmapFile(path, loaded.picture, loaded.message, kBox);
    return loaded;
}

TEST(Photo, JpegTurnedByItsOrientationShowsUpright)
{
    // Stored lying on its side, with orientation 6: turn it clockwise.
    Save(Halves(60, 40), "turned.jpg", "jpeg", QImageIOHandler::TransformationRotate90);
    const Loaded loaded = Load("turned.jpg");
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    EXPECT_EQ(loaded.picture.PixelWidth, 40);
    EXPECT_EQ(loaded.picture.PixelHeight, 60);
    // A decoded photo brings no colour table, hence no colours and no palette.
    EXPECT_EQ(loaded.picture.Colors, 0);
    EXPECT_EQ(loaded.picture.Pal, nullptr);
    // The left half, turned clockwise, lies on top.
    EXPECT_TRUE(Reddish(loaded.picture.Bitmap->Pixel(20, 10)));
    EXPECT_TRUE(Bluish(loaded.picture.Bitmap->Pixel(20, 50)));
}

// The smaller of the two ratios decides. For 1200 x 900 they are 240/1200 = 0.2 and 300/900 =
// 0.33, giving 240 x 180; for 300 x 1500 they are 0.8 and 0.2, giving 60 x 300. A picture that
// already fits is not enlarged.
TEST(Photo, LargePhotoIsScaledToFitTheBoxKeepingItsShape)
{
    Save(Halves(1200, 900), "wide.jpg", "jpeg");
    Save(Halves(300, 1500), "tall.png", "png");
    Save(Halves(100, 80), "small.png", "png");
    struct Case {
        const char* path;
        int width, height;
    };
    for (const Case& c : {Case{"wide.jpg", 240, 180}, Case{"tall.png", 60, 300}, Case{"small.png", 100, 80}}) {
        const Loaded loaded = Load(c.path);
        ASSERT_EQ(loaded.result, 1) << c.path << ": " << loaded.message;
        EXPECT_EQ(loaded.picture.PixelWidth, c.width) << c.path;
        EXPECT_EQ(loaded.picture.PixelHeight, c.height) << c.path;
        EXPECT_TRUE(Reddish(loaded.picture.Bitmap->Pixel(2, 2))) << c.path;
        EXPECT_TRUE(Bluish(loaded.picture.Bitmap->Pixel(c.width - 3, c.height - 3))) << c.path;
    }
}

TEST(Photo, TransparentPartsOfAPngShowWhite)
{
    QImage image = Halves(20, 20, QImage::Format_ARGB32);
    // Column 15 lies in the blue half and is transparent black, so ignoring the alpha value would
    // show black there, not white.
    for (int y = 0; y < 20; ++y)
        image.setPixelColor(15, y, QColor(0, 0, 0, 0));
    Save(image, "alpha.png", "png");
    const Loaded loaded = Load("alpha.png");
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    EXPECT_EQ(loaded.picture.Bitmap->Pixel(15, 5), platform::RGB(255, 255, 255));
    EXPECT_TRUE(Bluish(loaded.picture.Bitmap->Pixel(18, 5)));
}

TEST(Photo, BrokenPhotosAreRefusedAndTheOldPictureStays)
{
    Save(Halves(200, 160), "whole.jpg", "jpeg");
    Save(Halves(200, 160), "whole.png", "png");
    const std::string jpeg = Bytes("whole.jpg");
    const std::string png = Bytes("whole.png");
    // Two thirds of a file keep its header intact, so the failure comes only while the pixels are
    // decoded.
    WriteBytes("cut.jpg", jpeg.substr(0, jpeg.size() * 2 / 3));
    WriteBytes("cut.png", png.substr(0, png.size() * 2 / 3));
    // Three bytes are enough to be taken for a JPEG: the expected message is that of a failed
    // photo, not "Not a Windows 3.x bitmap file".
    WriteBytes("header.jpg", jpeg.substr(0, 3));
    // A PNG whose header claims 20000 x 20000 pixels and holds nothing more.
    const std::string header = "IHDR" + BigEndian(20000) + BigEndian(20000) + std::string("\x08\x02\0\0\0", 5);
    // The length 13 counts the data alone, 4 + 4 + 5 bytes, while the checksum covers the type
    // "IHDR" as well. With no pixel data present, "Bitmap too large" can only come from the size
    // in the header.
    WriteBytes("huge.png", std::string("\x89PNG\r\n\x1A\n", 8) + BigEndian(13) + header + BigEndian(Crc32(header)));

    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"cut.jpg", "Could not create bitmap"},
        {"cut.png", "Could not create bitmap"},
        {"header.jpg", "Could not create bitmap"},
        {"huge.png", "Bitmap too large"},
    };
    for (const Case& c : cases) {
        Loaded loaded = Load("whole.png");
        ASSERT_EQ(loaded.result, 1);
        // Kept only to compare addresses: a refused load must leave the very same bitmap object in
        // place.
        const platform::Bitmap* before = loaded.picture.Bitmap.get();
        EXPECT_EQ(LoadBitmapFile(c.path, loaded.picture, loaded.message, kBox), 0) << c.path;
        EXPECT_EQ(loaded.message, c.message) << c.path;
        EXPECT_EQ(loaded.picture.Bitmap.get(), before) << c.path;
        EXPECT_EQ(loaded.picture.PixelWidth, 200) << c.path;
    }
}

// A PNG named .bmp loads, while words named .jpg fall through to the bitmap reader and get its
// message.
TEST(Photo, SignatureNotNameDecides)
{
    Save(Halves(30, 20), "photo.bmp", "png");
    WriteBytes("text.jpg", "just some words, no picture at all");
    const Loaded photo = Load("photo.bmp");
    EXPECT_EQ(photo.result, 1) << photo.message;
    const Loaded text = Load("text.jpg");
    EXPECT_EQ(text.result, 0);
    EXPECT_EQ(text.message, "Not a Windows 3.x bitmap file");
}

}  // namespace
