// The bitmap-file reader: a Windows 3.x device-independent bitmap file (or
// one with the older 12-byte core header) into a device bitmap and a
// logical palette. It shows nothing itself: the picture windows show its
// messages, the command line prints them.
#pragma once

#include "platform/File.h"
#include "platform/Gdi.h"
#include "platform/Memory.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Size of the message buffer of ReadDIB and the functions it calls.
constexpr std::size_t ErrorMsgSize = 50;

// Larger pictures are refused before anything is allocated for their bits.
#ifndef NURVEL_FUZZ_PICTURE_LIMITS
constexpr std::int32_t MaxPixelExtent = 16384;
constexpr std::int64_t MaxBitsBytes = std::int64_t{256} << 20;
#else
// The fuzz build's limits (fuzz/CMakeLists.txt). Each check still refuses
// on its own (a picture within both extents can be too large in area, and
// the bits may span several pieces), but no picture of millions of pixels,
// filled and checked under the sanitizers, takes the search's time. The
// limits above are the program's; the unit tests hold them.
constexpr std::int32_t MaxPixelExtent = 1024;
constexpr std::int64_t MaxBitsBytes = std::int64_t{256} << 10;
#endif
// The device bitmap takes 4 bytes a pixel: a few bytes of RLE or a 1-bit
// picture must not make it take more than the bits may.
constexpr std::int64_t MaxImageBytes = MaxBitsBytes;

// What a picture window shows: the device bitmap, the palette made from the
// colour table (none for a picture without one), the size and the number
// of colours of the header.
struct LoadedPicture {
    std::unique_ptr<platform::Bitmap> Bitmap;
    std::unique_ptr<platform::Palette> Pal;
    std::uint16_t PixelWidth = 0;
    std::uint16_t PixelHeight = 0;
    int Colors = 0;
};

// Opens the file Name, skips its 14-byte file header and reads the bitmap
// with ReadDIB. A JPEG or PNG photo is decoded instead, scaled down to fit
// within fit and without a palette. 1 when out holds the new picture; 0 with
// the text to show in message, out unchanged.
int LoadBitmapFile(const std::string& Name, LoadedPicture& out, std::string& message,
                   platform::Size fit);

// Reads the bitmap at the file's position (its information header). 1 when
// out holds the new picture; 0 with a message in ErrorMsg (ErrorMsgSize
// characters), out unchanged. Everything obtained on the way is released.
int ReadDIB(platform::HFILE TheFile, char* ErrorMsg, LoadedPicture& out);

// ReadDIB for a 40-byte information header, and for a 12-byte core header.
int ReadWin3DIB(platform::HFILE TheFile, char* ErrorMsg, LoadedPicture& out);
int ReadCoreDIB(platform::HFILE TheFile, char* ErrorMsg, LoadedPicture& out);

// Colour-table entries a bit count implies: 2, 16, 256, 0 for 24 bits, -1
// for any other.
int GetDInColors(std::uint16_t BitCount);

// Reads at most MaxSize bytes of bits into the block, in pieces of 32768.
// A piece cut short ends the read: 1 when BitsByteSize bytes had already
// come in full pieces before it, else 0. BytesRead tells how many bytes the
// block holds.
int GetBitmapData(platform::HFILE TheFile, platform::HGLOBAL BitsHandle, std::int32_t BitsByteSize,
                  std::int32_t MaxSize, std::size_t& BytesRead);

// The palette of a colour table of the header's colours-used entries (the
// bit count's number when that field is 0); nullptr when there are none.
std::unique_ptr<platform::Palette> PaletteFromW3DIB(const platform::BitmapInfoHeader& header,
                                                    const platform::RgbQuad* colors);
