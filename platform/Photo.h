// Photos as phones and screenshots make them, JPEG and PNG files, beside the
// Windows bitmaps: recognised by their signature, decoded by the system's
// image readers straight at the size they are shown at.
#pragma once

#include "platform/Gdi.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Whether the first bytes of a file are those of a JPEG or a PNG file.
bool IsPhotoSignature(const std::uint8_t* head, std::size_t size);

// What a photo's header says, read without decoding it: its size as stored,
// and whether the file runs to the picture's end marker.
struct PhotoHeader {
    int width = 0;
    int height = 0;
    bool whole = false;
};
// False when the file is no JPEG or PNG file or its header is broken.
bool ReadPhotoHeader(const std::string& path, PhotoHeader& header);

// The limits a photo's header is checked against before it is decoded.
struct PhotoLimits {
    int maxExtent;          // pixels either way
    std::int64_t maxBytes;  // the whole picture at 4 bytes a pixel
};

// Decodes the photo at path (UTF-8) turned upright as its EXIF
// orientation says, scaled down to fit within fit keeping its aspect ratio
// (never enlarged), transparent parts on white. nullptr with the message
// "Bitmap too large" when its header is past the limits, "Could not create
// bitmap" when it does not decode whole.
std::unique_ptr<Bitmap> DecodePhoto(const std::string& path, Size fit, PhotoLimits limits,
                                    std::string& message);

// Writes a picture of 0xRRGGBB pixels, rows from the top, as a JPEG file of
// the quality a phone gives; false when it could not be written.
bool WriteJpeg(const std::string& path, int width, int height, const std::uint32_t* pixels);

}  // namespace platform
