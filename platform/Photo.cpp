/*
 * Recognises JPEG and PNG files by their first bytes and reads a picture's size from its header
 * without decoding it. ReadPhotoHeader opens the file, picks the format's reader by signature and
 * closes the file whatever the reader returns. The readers return false for a broken header, but
 * true with whole left false when the size is known and the file ends too soon.
 */
#include "platform/Photo.h"

#include "platform/File.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

constexpr std::array<std::uint8_t, 3> kJpeg = {0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 8> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

template <std::size_t N>
bool StartsWith(const std::uint8_t* head, std::size_t size, const std::array<std::uint8_t, N>& signature)
{
    // The size test comes first, so that a short head is not read past its end.
    return size >= N && std::equal(signature.begin(), signature.end(), head);
}

std::uint32_t BigEndian(const std::uint8_t* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Seeks from the file's start, so callers need not track the position; a short read counts as
// failure.
bool ReadAt(HFILE file, long offset, std::uint8_t* buffer, long count)
{
    return llseek(file, offset, FILE_BEGIN) == offset && lread(file, buffer, count) == count;
}

// C4, C8 and CC lie within the range but start no frame, so they carry no picture size.
bool IsFrameMarker(std::uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The segments up to the first scan give the size; the picture is whole
// when an end marker follows the scan (scan data never holds FF D9).
bool ReadJpegHeader(HFILE file, PhotoHeader& header)
{
    long at = 2;
    bool sized = false;
    std::uint8_t segment[9];
    for (;;) {
        if (!ReadAt(file, at, segment, 4) || segment[0] != 0xFF)
            return false;
        const std::uint8_t marker = segment[1];
        const long length = static_cast<long>(BigEndian(segment + 2, 2));
        if (length < 2)
            return false;
        if (IsFrameMarker(marker)) {
            // The length counts its own 2 bytes; precision, height and width take 5 more, hence at
            // least 7.
            if (length < 7 || !ReadAt(file, at + 4, segment, 5))
                return false;
            header.height = static_cast<int>(BigEndian(segment + 1, 2));
            header.width = static_cast<int>(BigEndian(segment + 3, 2));
            sized = true;
        }
        // The length leaves out the 2 marker bytes: a segment at 2 of length 16 puts the next at
        // 20.
        at += 2 + length;
        if (marker == 0xDA)
            break;
    }
    if (!sized || llseek(file, at, FILE_BEGIN) != at)
        return false;
    std::uint8_t buffer[1 << 16];
    // Kept across reads, so that an end marker split between two buffers is still found.
    bool afterFF = false;
    for (long got; (got = lread(file, buffer, sizeof buffer)) > 0;) {
        for (long i = 0; i < got; ++i) {
            if (afterFF && buffer[i] == 0xD9) {
                header.whole = true;
                return true;
            }
            afterFF = buffer[i] == 0xFF;
        }
    }
    return true;
}

// The first chunk gives the size; the picture is whole when the chunks
// lead to the end chunk within the file.
bool ReadPngHeader(HFILE file, PhotoHeader& header)
{
    std::uint8_t chunk[16];
    if (!ReadAt(file, 8, chunk, 16) || !std::equal(chunk + 4, chunk + 8, "IHDR"))
        return false;
    // Capped at 1073741824, so that a huge unsigned value does not turn negative as an int.
    header.width = static_cast<int>(std::min<std::uint32_t>(BigEndian(chunk + 8, 4), 1u << 30));
    header.height = static_cast<int>(std::min<std::uint32_t>(BigEndian(chunk + 12, 4), 1u << 30));
    const long end = llseek(file, 0, FILE_END);
    for (long at = 8; at + 12 <= end;) {
        if (!ReadAt(file, at, chunk, 8))
            return true;
        if (std::equal(chunk + 4, chunk + 8, "IEND")) {
            header.whole = true;
            return true;
        }
        // Length, type and checksum take 12 bytes besides the data: the 13-byte IHDR at 8 leads to
        // 33.
        at += 12 + static_cast<long>(BigEndian(chunk, 4));
    }
    return true;
}

}  // namespace

bool IsPhotoSignature(const std::uint8_t* head, std::size_t size)
{
    return StartsWith(head, size, kJpeg) || StartsWith(head, size, kPng);
}

bool ReadPhotoHeader(const std::string& path, PhotoHeader& header)
{
    header = {};
    const HFILE file = lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return false;
    std::uint8_t head[8];
    const long got = lread(file, head, sizeof head);
    // A failed or empty read gives size 0, which matches no signature.
    const std::size_t size = got > 0 ? static_cast<std::size_t>(got) : 0;
    bool read = false;
    if (StartsWith(head, size, kPng))
        read = ReadPngHeader(file, header);
    else if (StartsWith(head, size, kJpeg))
        read = ReadJpegHeader(file, header);
    lclose(file);
    return read;
}

}  // namespace platform
