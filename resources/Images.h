// The logo and the icons, embedded at build time by resources/Embed.cmake.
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
