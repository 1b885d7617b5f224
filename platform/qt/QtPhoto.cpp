#include "platform/qt/QtBitmap.h"

#include "platform/Photo.h"
#include "platform/qt/QtCommon.h"

#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace platform {
namespace {

constexpr char kTooLarge[] = "Bitmap too large";
constexpr char kNotDecoded[] = "Could not create bitmap";

// The size that fits a picture of that size within fit, keeping its shape;
// a picture that fits already keeps its own.
QSize Fitted(QSize size, Size fit)
{
    if (size.width() <= fit.cx && size.height() <= fit.cy)
        return size;
    return size.scaled(fit.cx, fit.cy, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool TurnsSideways(QImageIOHandler::Transformations transformation)
{
    return transformation & QImageIOHandler::TransformationRotate90;
}

}  // namespace

std::unique_ptr<Bitmap> DecodePhoto(const std::string& path, Size fit, PhotoLimits limits,
                                    std::string& message)
{
    // The header decides before anything is decoded; a file cut short would
    // decode with its missing part filled in grey.
    PhotoHeader header;
    if (!ReadPhotoHeader(path, header) || header.width <= 0 || header.height <= 0) {
        message = kNotDecoded;
        return nullptr;
    }
    if (header.width > limits.maxExtent || header.height > limits.maxExtent
        || std::int64_t{header.width} * header.height * 4 > limits.maxBytes) {
        message = kTooLarge;
        return nullptr;
    }
    if (!header.whole) {
        message = kNotDecoded;
        return nullptr;
    }
    QImageReader reader(qt::FromUtf8(path));
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored != QSize(header.width, header.height)) {
        message = kNotDecoded;
        return nullptr;
    }
    // The reader scales before it turns the picture: fit the upright shape,
    // then ask for it the way the file lies.
    const bool sideways = TurnsSideways(reader.transformation());
    const QSize upright = sideways ? stored.transposed() : stored;
    const QSize shown = Fitted(upright, fit);
    reader.setScaledSize(sideways ? shown.transposed() : shown);
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        message = kNotDecoded;
        return nullptr;
    }
    QImage image(decoded.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, decoded);
    return qt::MakeBitmap(std::move(image), false);
}

bool WriteJpeg(const std::string& path, int width, int height, const std::uint32_t* pixels)
{
    const QImage image(reinterpret_cast<const uchar*>(pixels), width, height, width * 4,
                       QImage::Format_RGB32);
    QImageWriter writer(qt::FromUtf8(path), "jpeg");
    writer.setQuality(90);
    return writer.write(image);
}

}  // namespace platform
