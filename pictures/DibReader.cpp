/*
 * Turns a picture file into a device bitmap, with a palette where the file has a colour table.
 * LoadBitmapFile reads the first 14 bytes and either hands the file to the photo decoder or goes
 * on to ReadDIB, which picks the header kind by its size; both kinds then run through
 * ReadInfoAndBits. That function depends on the file position: header, colour table and bits are
 * read one behind the other. Uncompressed bits go row by row into the bitmap, compressed ones
 * through a memory block. Failures return 0 with a message, and the caller's picture is replaced
 * only once everything has succeeded.
 */
#include "pictures/DibReader.h"

#include "platform/DibDecode.h"
#include "platform/Photo.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <vector>

using namespace platform;

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::int32_t kPieceBytes = 32768;

// ErrorMsg must have room for ErrorMsgSize characters; a longer text is cut to 49 and the
// terminating null.
void SetError(char* ErrorMsg, const char* text)
{
    std::snprintf(ErrorMsg, ErrorMsgSize, "%s", text);
}

// A block released on every path out of the reader.
class Block {
public:
    explicit Block(std::size_t bytes) : m_handle(GlobalAlloc(bytes)) {}
    ~Block()
    {
        if (m_handle)
            GlobalFree(m_handle);
    }
    // A copy would hold the same handle, and both destructors would free it.
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    HGLOBAL Handle() const { return m_handle; }
    std::uint8_t* Bytes() const { return static_cast<std::uint8_t*>(GlobalLock(m_handle)); }

private:
    HGLOBAL m_handle;
};

// What differs between the two header formats. parse turns either one into a BitmapInfoHeader, so
// that the code after it needs to know only the size of a colour-table entry.
struct HeaderKind {
    std::size_t headerBytes;
    std::size_t entryBytes;  // of one colour-table entry
    BitmapInfoHeader (*parse)(const std::uint8_t*);
};

constexpr HeaderKind kWin3Header{kInfoHeaderBytes, 4, InfoHeaderFromBytes};
constexpr HeaderKind kCoreHeader{kCoreHeaderBytes, 3, CoreHeaderFromBytes};

bool IsSupportedBitCount(std::uint16_t bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

// Reads the colour table behind the header in pBI; the core header's 3-byte
// entries are widened to the 4-byte ones of the information header.
bool ReadColorTable(HFILE TheFile, const HeaderKind& kind, RgbQuad* colors, std::size_t count)
{
    if (kind.entryBytes == sizeof(RgbQuad)) {
        const long bytes = static_cast<long>(count * sizeof(RgbQuad));
        return lread(TheFile, colors, bytes) == bytes;
    }
    // Room for the largest table, 256 entries of 3 bytes. ReadInfoAndBits refuses larger counts
    // before it calls this, and the loop below relies on that.
    std::array<std::uint8_t, 256 * 3> raw;
    const long bytes = static_cast<long>(count * kind.entryBytes);
    if (lread(TheFile, raw.data(), bytes) != bytes)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        colors[i] = RgbQuad{raw[3 * i], raw[3 * i + 1], raw[3 * i + 2], 0};
    return true;
}

// The size of the bits to read (the header's image size, worked out when
// it is 0) and of the block that takes them. Refuses pictures of no pixels
// and pictures too large to hold.
bool WorkOutSizes(BitmapInfoHeader& header, std::int32_t& MaxSize, char* ErrorMsg)
{
    // INT32_MIN is refused because it has no positive counterpart in 32 bits: ReadInfoAndBits
    // later negates a negative height to get the picture's height.
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN) {
        SetError(ErrorMsg, "Could not create bitmap");
        return false;
    }
    const std::int64_t width = header.biWidth;
    const std::int64_t height =
        header.biHeight < 0 ? -std::int64_t{header.biHeight} : header.biHeight;
    // The area counts as well as each side, at 4 bytes a pixel whatever the file's bit count. With
    // the program's limits 16384 by 4096 comes to exactly 256 MiB and passes, while one more row
    // is refused.
    if (width > MaxPixelExtent || height > MaxPixelExtent || width * height * 4 > MaxImageBytes) {
        SetError(ErrorMsg, "Bitmap too large");
        return false;
    }
    const auto computed = static_cast<std::int64_t>(
        DibRowBytes(static_cast<std::uint64_t>(width), header.biBitCount) *
        static_cast<std::uint64_t>(height));
    const bool compressed = header.biCompression != BI_RGB;
    std::int64_t imageSize = header.biSizeImage;
    std::int64_t maxSize = imageSize;
    // Say the rows work out at 1000 bytes. With no size in the header, an uncompressed picture
    // gets 1000 for both values, a compressed one 1000 to expect and a block of 2000. An
    // uncompressed picture that states 400 is raised to 1000; one that states 1002 keeps it.
    if (imageSize == 0) {
        imageSize = computed;
        maxSize = compressed ? 2 * computed : computed;
    } else if (!compressed && imageSize < computed) {
        // Uncompressed rows cannot take fewer bytes than they have.
        imageSize = computed;
        maxSize = computed;
    }
    // Checked while the sizes are still 64 bits wide, so that the narrowing below cannot lose
    // anything.
    if (maxSize > MaxBitsBytes) {
        SetError(ErrorMsg, "Bitmap too large");
        return false;
    }
    header.biSizeImage = static_cast<std::uint32_t>(imageSize);
    MaxSize = static_cast<std::int32_t>(maxSize);
    return true;
}

// The bytes from the file's position to its end; as many as can be asked
// for when the file cannot tell.
std::int64_t RemainingBytes(HFILE file)
{
    // The position is put back after the trip to the end, since ReadRows takes it as the start of
    // the bits. When seeking fails, the huge result lets the caller's size check pass and leaves
    // the verdict to the read itself.
    const long position = llseek(file, 0, FILE_CURRENT);
    const long end = position < 0 ? -1 : llseek(file, 0, FILE_END);
    if (end < 0 || llseek(file, position, FILE_BEGIN) != position)
        return INT64_MAX;
    return end - position;
}

// An uncompressed picture's rows are read straight into the device bitmap
// a few at a time, by all cores for a large picture: the bits are never
// held whole, which spares a block as large as they are and a pass over it.
// readFailed tells a read that failed from a bitmap that could not be made.
std::unique_ptr<Bitmap> ReadRows(HFILE TheFile, const BitmapInfoHeader& info, const RgbQuad* colors,
                                 std::size_t colorCount, bool& readFailed)
{
    const long bitsStart = llseek(TheFile, 0, FILE_CURRENT);
    const auto rowBytes = static_cast<long>(
        DibRowBytes(static_cast<std::uint64_t>(info.biWidth), info.biBitCount));
    // Atomic because rows may be asked for from several threads at once. For the same reason each
    // piece is read at its own offset, not at the shared file position: with rows of 400 bytes,
    // row 50 lies 20000 bytes behind bitsStart. After one failure the remaining pieces are no
    // longer read.
    std::atomic<bool> failed{bitsStart < 0};
    const DibRowSource rows = [&](std::size_t first, std::size_t count, std::uint8_t* buffer) {
        const long bytes = static_cast<long>(count) * rowBytes;
        if (!failed &&
            ReadAt(TheFile, buffer, bytes, bitsStart + static_cast<long>(first) * rowBytes) == bytes)
            return true;
        failed = true;
        return false;
    };
    std::unique_ptr<Bitmap> bitmap = CreateDIBitmapFromRows(info, colors, colorCount, rows);
    readFailed = failed;
    return bitmap;
}

int ReadInfoAndBits(HFILE TheFile, char* ErrorMsg, LoadedPicture& out, const HeaderKind& kind)
{
    const Block headerBlock(kind.headerBytes);
    std::uint8_t* pBIH = headerBlock.Bytes();
    if (!pBIH) {
        SetError(ErrorMsg, "Could not allocate memory for BITMAPINFOHEADER");
        return 0;
    }
    const long headerBytes = static_cast<long>(kind.headerBytes);
    if (lread(TheFile, pBIH, headerBytes) != headerBytes) {
        SetError(ErrorMsg, "Invalid Windows 3 DIB Header");
        return 0;
    }
    BitmapInfoHeader header = kind.parse(pBIH);
    if (header.biPlanes != 1) {
        SetError(ErrorMsg, "Invalid number of planes");
        return 0;
    }
    // Other formats have no colour-table size defined, so nothing more is read.
    if (!IsSupportedBitCount(header.biBitCount) || header.biClrUsed > 256) {
        SetError(ErrorMsg, "Unsupported bitmap format");
        return 0;
    }
    // The bit count is known to be supported here, so GetDInColors cannot give -1, which would
    // become a huge count. For 24 bits the count stays 0 and the table is empty.
    if (header.biClrUsed == 0)
        header.biClrUsed = static_cast<std::uint32_t>(GetDInColors(header.biBitCount));

    const std::size_t colorCount = header.biClrUsed;
    const Block infoBlock(sizeof(BitmapInfoHeader) + colorCount * sizeof(RgbQuad));
    std::uint8_t* pBI = infoBlock.Bytes();
    if (!pBI) {
        SetError(ErrorMsg, "Could not get memory for BITMAPINFO");
        return 0;
    }
    // The header and the colour table lie back to back in one block. WorkOutSizes later changes
    // biSizeImage in this copy, and the checks and reads after it use the changed value.
    auto* info = reinterpret_cast<BitmapInfoHeader*>(pBI);
    auto* colors = reinterpret_cast<RgbQuad*>(pBI + sizeof(BitmapInfoHeader));
    *info = header;
    if (!ReadColorTable(TheFile, kind, colors, colorCount)) {
        SetError(ErrorMsg, "Could not read color table");
        return 0;
    }

    std::unique_ptr<Palette> hNewPal = PaletteFromW3DIB(*info, colors);

    std::int32_t MaxSize = 0;
    if (!WorkOutSizes(*info, MaxSize, ErrorMsg))
        return 0;
    // A file shorter than its image size cannot deliver the bits: no block
    // is taken for them, however large the header claims they are.
    if (RemainingBytes(TheFile) < info->biSizeImage) {
        SetError(ErrorMsg, "Could not read bits");
        return 0;
    }
    std::unique_ptr<Bitmap> bitmap;
    if (info->biCompression == BI_RGB) {
        bool readFailed = false;
        bitmap = ReadRows(TheFile, *info, colors, colorCount, readFailed);
        if (readFailed) {
            SetError(ErrorMsg, "Could not read bits");
            return 0;
        }
    } else {
        // The block may be larger than the bits that arrive, so bytesRead goes along to tell how
        // much of it is filled.
        const Block bitsBlock(static_cast<std::size_t>(MaxSize));
        if (!bitsBlock.Handle()) {
            SetError(ErrorMsg, "Could get memory for bits");
            return 0;
        }
        std::size_t bytesRead = 0;
        if (!GetBitmapData(TheFile, bitsBlock.Handle(),
                           static_cast<std::int32_t>(info->biSizeImage), MaxSize, bytesRead)) {
            SetError(ErrorMsg, "Could not read bits");
            return 0;
        }
        bitmap = CreateDIBitmap(*info, colors, colorCount, bitsBlock.Bytes(), bytesRead);
    }
    if (!bitmap) {
        SetError(ErrorMsg, "Could not create bitmap");
        return 0;
    }

    // Nothing before this point touches out, so a failed load leaves the earlier picture whole.
    // The narrowing below fits: WorkOutSizes has held both sides to MaxPixelExtent, and the
    // colours number at most 256.
    out.Bitmap = std::move(bitmap);
    out.Pal = std::move(hNewPal);
    out.PixelWidth = static_cast<std::uint16_t>(info->biWidth);
    // A top-down picture is as high as a bottom-up one.
    out.PixelHeight =
        static_cast<std::uint16_t>(info->biHeight < 0 ? -info->biHeight : info->biHeight);
    out.Colors = static_cast<std::uint16_t>(info->biClrUsed);
    return 1;
}

// Sets every field of out, dropping an old palette too, so that a reused picture does not keep the
// colours of its earlier bitmap. The size is taken before the bitmap is moved away.
int LoadPhoto(const std::string& Name, LoadedPicture& out, std::string& message, platform::Size fit)
{
    std::unique_ptr<platform::Bitmap> bitmap =
        platform::DecodePhoto(Name, fit, {MaxPixelExtent, MaxImageBytes}, message);
    if (!bitmap)
        return 0;
    out.PixelWidth = static_cast<std::uint16_t>(bitmap->Width());
    out.PixelHeight = static_cast<std::uint16_t>(bitmap->Height());
    out.Colors = 0;
    out.Pal.reset();
    out.Bitmap = std::move(bitmap);
    message.clear();
    return 1;
}

}  // namespace

int LoadBitmapFile(const std::string& Name, LoadedPicture& out, std::string& message,
                   platform::Size fit)
{
    const HFILE file = lopen(Name, OF_READ);
    if (file == HFILE_ERROR) {
        message = "Cannot open bitmap file";
        return 0;
    }
    std::uint8_t fileHeader[kFileHeaderBytes];
    const long got = lread(file, fileHeader, kFileHeaderBytes);
    // Tested before the length check below, on as many bytes as came. The photo decoder takes the
    // file by name, so this handle is closed first.
    if (got > 0 && platform::IsPhotoSignature(fileHeader, static_cast<std::size_t>(got))) {
        lclose(file);
        return LoadPhoto(Name, out, message, fit);
    }
    char ErrorMsg[ErrorMsgSize] = "";
    int result = 0;
    if (got != static_cast<long>(kFileHeaderBytes))
        SetError(ErrorMsg, "Not a Windows 3.x bitmap file");
    else
        result = ReadDIB(file, ErrorMsg, out);
    lclose(file);
    message = result ? "" : ErrorMsg;
    return result;
}

int ReadDIB(HFILE TheFile, char* ErrorMsg, LoadedPicture& out)
{
    std::uint8_t sizeBytes[4];
    if (lread(TheFile, sizeBytes, sizeof sizeBytes) != sizeof sizeBytes) {
        SetError(ErrorMsg, "Not a Windows 3.x bitmap file");
        return 0;
    }
    // The size is stored low byte first: 28 00 00 00 in hexadecimal is 40. The top byte is widened
    // before its shift, as a value of 128 or more would otherwise run into the sign bit of an int.
    const std::uint32_t HeaderSize = sizeBytes[0] | (sizeBytes[1] << 8) | (sizeBytes[2] << 16) |
                                     (static_cast<std::uint32_t>(sizeBytes[3]) << 24);
    if ((HeaderSize != kInfoHeaderBytes && HeaderSize != kCoreHeaderBytes) ||
        llseek(TheFile, -static_cast<long>(sizeof sizeBytes), FILE_CURRENT) < 0) {
        SetError(ErrorMsg, "Not a Windows 3.x bitmap file");
        return 0;
    }
    // The seek above went back over the four size bytes, because both readers expect the file at
    // the first byte of the header.
    return HeaderSize == kInfoHeaderBytes ? ReadWin3DIB(TheFile, ErrorMsg, out)
                                          : ReadCoreDIB(TheFile, ErrorMsg, out);
}

int ReadWin3DIB(HFILE TheFile, char* ErrorMsg, LoadedPicture& out)
{
    return ReadInfoAndBits(TheFile, ErrorMsg, out, kWin3Header);
}

int ReadCoreDIB(HFILE TheFile, char* ErrorMsg, LoadedPicture& out)
{
    return ReadInfoAndBits(TheFile, ErrorMsg, out, kCoreHeader);
}

int GetDInColors(std::uint16_t BitCount)
{
    switch (BitCount) {
    case 1:
    case 4:
    case 8:
        return 1 << BitCount;
    case 24:
        return 0;
    default:
        return -1;
    }
}

int GetBitmapData(HFILE TheFile, HGLOBAL BitsHandle, std::int32_t BitsByteSize,
                  std::int32_t MaxSize, std::size_t& BytesRead)
{
    BytesRead = 0;
    auto* pos = static_cast<std::uint8_t*>(GlobalLock(BitsHandle));
    if (!pos)
        return 0;
    // With 40000 bytes expected, a block of 80000 and 70000 left in the file, two full pieces
    // bring 65536 and take BitsByteSize to -25536. The third asks for 14464 and gets 4464: the
    // read ends with 1, and BytesRead is 70000.
    while (MaxSize > 0) {
        const std::int32_t piece = MaxSize > kPieceBytes - 1 ? kPieceBytes : MaxSize;
        const long got = lread(TheFile, pos, piece);
        if (got < piece) {
            if (got > 0)
                BytesRead += static_cast<std::size_t>(got);
            GlobalUnlock(BitsHandle);
            return BitsByteSize <= 0 ? 1 : 0;
        }
        pos += piece;
        BytesRead += static_cast<std::size_t>(piece);
        BitsByteSize -= piece;
        MaxSize -= piece;
    }
    GlobalUnlock(BitsHandle);
    return 1;
}

std::unique_ptr<Palette> PaletteFromW3DIB(const BitmapInfoHeader& header, const RgbQuad* colors)
{
    const int n = header.biClrUsed != 0 ? static_cast<std::uint16_t>(header.biClrUsed)
                                        : GetDInColors(header.biBitCount);
    // Covers 24-bit pictures without a table (0) and unsupported bit counts (-1). Otherwise colors
    // must hold at least n entries.
    if (n <= 0)
        return nullptr;
    std::vector<PaletteEntry> entries(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = PaletteEntry{colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, 0};
    return std::make_unique<Palette>(std::move(entries));
}
