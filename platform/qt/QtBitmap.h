// The Qt side of platform::Bitmap, for the drawing surface.
#pragma once

#include "platform/Gdi.h"

#include <QImage>

#include <memory>

// image is always QImage::Format_RGB32, of the bitmap's size. A monochrome
// bitmap copied to a colour surface takes the surface's text colour for its
// dark pixels and the background colour for its light ones.
struct platform::Bitmap::Impl {
    QImage image;
    bool monochrome = false;
};

namespace platform::qt {

std::unique_ptr<Bitmap> MakeBitmap(QImage image, bool monochrome);

// A new image of the bitmap format to decode a picture into, asking for huge
// pages where it is large; null when there is no memory for it.
QImage NewImage(int width, int height);

}  // namespace platform::qt
