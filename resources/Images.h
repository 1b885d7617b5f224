// The logo and the icons, embedded at build time from resources/images/.
#pragma once

#include <cstddef>

struct EmbeddedImage {
    const char* name;
    bool icon;
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedImage EmbeddedImages[];
extern const std::size_t EmbeddedImageCount;
