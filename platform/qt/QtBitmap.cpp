#include "platform/qt/QtBitmap.h"

#include "platform/DibDecode.h"
#include "platform/Resources.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

namespace qt {

namespace {

// A large picture fills thousands of fresh pages, each costing a page fault
// on first write; huge pages cut that to one fault per 2 MiB. Only the part
// of the block aligned to huge pages is advised, so nothing beyond it is
// touched.
void PreferHugePages(void* data, std::size_t bytes)
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

QImage NewImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    if (!image.isNull())
        PreferHugePages(image.bits(), static_cast<std::size_t>(image.sizeInBytes()));
    return image;
}

std::unique_ptr<Bitmap> MakeBitmap(QImage image, bool monochrome)
{
    return std::make_unique<Bitmap>(
        std::make_unique<Bitmap::Impl>(Bitmap::Impl{std::move(image), monochrome}));
}

}  // namespace qt

namespace {

std::uint32_t* Pixels(QImage& image)
{
    return reinterpret_cast<std::uint32_t*>(image.bits());
}

std::size_t PixelsPerRow(const QImage& image)
{
    return static_cast<std::size_t>(image.bytesPerLine()) / sizeof(std::uint32_t);
}

// Decodes straight into the image's own pixels.
QImage DecodeToImage(const BitmapInfoHeader& header, const RgbQuad* colors, std::size_t colorCount,
                     const std::uint8_t* bits, std::size_t bitsSize)
{
    const auto size = DecodableDibSize(header, bitsSize);
    if (!size)
        return {};
    QImage image = qt::NewImage(size->width, size->height);
    if (image.isNull() ||
        !DecodeDib(header, colors, colorCount, bits, bitsSize, Pixels(image), PixelsPerRow(image)))
        return {};
    return image;
}

}  // namespace

Bitmap::Bitmap(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Bitmap::~Bitmap() = default;

int Bitmap::Width() const
{
    return m_impl->image.width();
}

int Bitmap::Height() const
{
    return m_impl->image.height();
}

bool Bitmap::IsMonochrome() const
{
    return m_impl->monochrome;
}

// CLR_INVALID outside the bitmap, as GetPixel answers.
COLORREF Bitmap::Pixel(int x, int y) const
{
    if (!m_impl->image.valid(x, y))
        return 0xFFFFFFFF;
    const QRgb pixel = m_impl->image.pixel(x, y);
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

std::unique_ptr<Bitmap> CreateDIBitmap(const BitmapInfoHeader& header, const RgbQuad* colors,
                                       std::size_t colorCount, const std::uint8_t* bits,
                                       std::size_t bitsSize)
{
    QImage image = DecodeToImage(header, colors, colorCount, bits, bitsSize);
    if (image.isNull())
        return nullptr;
    // A bitmap made for the display is a colour bitmap, whatever the picture's colours.
    return qt::MakeBitmap(std::move(image), false);
}

std::unique_ptr<Bitmap> CreateDIBitmapFromRows(const BitmapInfoHeader& header, const RgbQuad* colors,
                                               std::size_t colorCount, const DibRowSource& rows)
{
    const auto size = DibRowsSize(header);
    if (!size)
        return nullptr;
    QImage image = qt::NewImage(size->width, size->height);
    if (image.isNull() || !DecodeDibRows(header, colors, colorCount, rows, Pixels(image),
                                         PixelsPerRow(image), DibDecodeThreads(*size)))
        return nullptr;
    return qt::MakeBitmap(std::move(image), false);
}

std::unique_ptr<Bitmap> LoadBitmap(std::string_view name)
{
    const std::vector<std::uint8_t>* file = FindBitmapResource(name);
    if (!file)
        return nullptr;
    const auto bmp = ParseBmpFile(file->data(), file->size());
    if (!bmp)
        return nullptr;
    QImage image = DecodeToImage(bmp->header, bmp->colors.data(), bmp->colors.size(), bmp->bits,
                                 bmp->bitsSize);
    if (image.isNull())
        return nullptr;
    // A two-colour resource loads as a monochrome bitmap.
    return qt::MakeBitmap(std::move(image), bmp->header.biBitCount == 1);
}

}  // namespace platform
