// Any bytes as a picture file, read the way a picture window reads one, and
// as a bitmap resource decoded straight into a buffer.
#include "pictures/DibReader.h"
#include "platform/DibDecode.h"
#include "platform/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One memory file for the whole run, rewritten for each input; the reader
// opens it by name as it opens any picture file.
int PictureFile()
{
    static const int fd = memfd_create("picture.bmp", MFD_CLOEXEC);
    if (fd < 0)
        std::abort();
    return fd;
}

void Write(int fd, const std::uint8_t* data, std::size_t size)
{
    if (ftruncate(fd, 0) != 0)
        std::abort();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (written <= 0)
            std::abort();
        done += static_cast<std::size_t>(written);
    }
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void ReadAsFile(const std::uint8_t* data, std::size_t size)
{
    const int fd = PictureFile();
    Write(fd, data, size);
    const std::size_t blocks = platform::GlobalLiveBlocks();
    LoadedPicture out;
    std::string message;
    const int result = LoadBitmapFile("/proc/self/fd/" + std::to_string(fd), out, message, {240, 300});
    Check(platform::GlobalLiveBlocks() == blocks);
    if (result == 1) {
        Check(message.empty() && out.Bitmap);
        Check(out.Bitmap->Width() == out.PixelWidth && out.Bitmap->Height() == out.PixelHeight);
        Check(out.Bitmap->Width() <= MaxPixelExtent && out.Bitmap->Height() <= MaxPixelExtent);
        Check(out.Bitmap->Pixel(out.PixelWidth - 1, out.PixelHeight - 1) != 0xFFFFFFFF);
    } else {
        Check(result == 0 && !message.empty() && message.size() < ErrorMsgSize && !out.Bitmap);
    }
}

// Resources are the program's own and have no limit; larger pictures than
// a file may hold only slow the search down.
constexpr std::uint64_t kMostResourcePixels = MaxImageBytes / 4;

void DecodeAsResource(const std::uint8_t* data, std::size_t size)
{
    const auto view = platform::ParseBmpFile(data, size);
    if (!view)
        return;
    Check(view->bits >= data && view->bits + view->bitsSize == data + size);
    const auto picture = platform::DecodableDibSize(view->header, view->bitsSize);
    if (!picture)
        return;
    const auto pixels =
        static_cast<std::uint64_t>(picture->width) * static_cast<std::uint64_t>(picture->height);
    if (pixels > kMostResourcePixels)
        return;
    std::vector<std::uint32_t> buffer(pixels);
    Check(platform::DecodeDib(view->header, view->colors.data(), view->colors.size(), view->bits,
                              view->bitsSize, buffer.data(),
                              static_cast<std::size_t>(picture->width)));
    for (const std::uint32_t pixel : buffer)
        Check((pixel & 0xFF000000) == 0xFF000000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadAsFile(data, size);
    DecodeAsResource(data, size);
    return 0;
}
