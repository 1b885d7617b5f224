/*
 * Parses BMP files and decodes their bits to 32-bit pixels, top row first in memory whichever way
 * the picture is stored. ParseBmpFile gives the header, colours and bits; DecodeDib then decodes
 * bits held in memory, plain or run-length encoded, while DecodeDibRows fetches plain rows through
 * a callback and can share them among threads. Both check the header first and turn the colours
 * into lookup tables. Plain rows go through a decoder chosen by bit count, and run-length data
 * goes through RleCursor, which keeps writes inside the picture and blackens what the data skips.
 */
#include "platform/DibDecode.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// Built byte by byte, so the result depends neither on the machine's byte order nor on the
// alignment of p.
std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t S32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(U32(p));
}

bool IsSupportedBitCount(std::uint16_t bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

using ColorTable = std::array<std::uint32_t, 256>;

// Entries the picture does not supply stay black, and the table has 256 of them, so the decoders
// can look up any byte value without a range check. A null colors gives an all-black table.
ColorTable MakeColorTable(const RgbQuad* colors, std::size_t colorCount)
{
    ColorTable table;
    table.fill(kDibBlack);
    const std::size_t used = colors ? std::min(colorCount, table.size()) : 0;
    for (std::size_t i = 0; i < used; ++i)
        table[i] = kDibBlack | (std::uint32_t{colors[i].rgbRed} << 16) |
                   (std::uint32_t{colors[i].rgbGreen} << 8) | colors[i].rgbBlue;
    return table;
}

// The eight pixels of each byte of a two-colour picture.
using ByteTable = std::array<std::array<std::uint32_t, 8>, 256>;

void FillByteTable(const ColorTable& colors, ByteTable& bytes)
{
    // The highest bit is the leftmost pixel: byte 0x80 gives one pixel of colour 1 followed by
    // seven of colour 0.
    for (unsigned byte = 0; byte < 256; ++byte)
        for (unsigned bit = 0; bit < 8; ++bit)
            bytes[byte][bit] = colors[(byte >> (7 - bit)) & 1];
}

struct Tables {
    ColorTable colors;
    ByteTable bytes;  // filled for two-colour pictures only
};

// Each uncompressed row decoder reads exactly the row's DibRowBytes bytes
// (without the padding) and writes width pixels.

void Row1(const std::uint8_t* src, std::uint32_t* dst, int width, const Tables& tables)
{
    int x = 0;
    for (; x + 8 <= width; x += 8)
        std::memcpy(dst + x, tables.bytes[*src++].data(), 8 * sizeof(std::uint32_t));
    // The last byte may be used in part: at width 10, one whole byte gives eight pixels and the
    // next byte's first two entries give the rest.
    if (x < width)
        std::memcpy(dst + x, tables.bytes[*src].data(),
                    static_cast<std::size_t>(width - x) * sizeof(std::uint32_t));
}

void Row4(const std::uint8_t* src, std::uint32_t* dst, int width, const Tables& tables)
{
    const ColorTable& table = tables.colors;
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        const unsigned byte = *src++;
        dst[x] = table[byte >> 4];
        dst[x + 1] = table[byte & 0x0F];
    }
    // An odd width leaves one pixel, held in the high nibble of the last byte.
    if (x < width)
        dst[x] = table[*src >> 4];
}

void Row8(const std::uint8_t* src, std::uint32_t* dst, int width, const Tables& tables)
{
    const ColorTable& table = tables.colors;
    for (int x = 0; x < width; ++x)
        dst[x] = table[src[x]];
}

void Row24(const std::uint8_t* src, std::uint32_t* dst, int width, const Tables&)
{
    // Four pixels are three little-endian words: blue, green, red of each
    // pixel in turn, so a pixel is the low three bytes of a word.
    int x = 0;
    // The second pixel has its blue in the top byte of the first word and its green and red in the
    // low half of the second; the third pixel straddles the next two words in the same way. memcpy
    // is used because src need not be aligned for a 32-bit read.
    for (; x + 4 <= width; x += 4, src += 12) {
        std::uint32_t w[3];
        std::memcpy(w, src, sizeof w);
        dst[x] = kDibBlack | (w[0] & 0x00FFFFFF);
        dst[x + 1] = kDibBlack | (w[0] >> 24) | ((w[1] & 0xFFFF) << 8);
        dst[x + 2] = kDibBlack | (w[1] >> 16) | ((w[2] & 0xFF) << 16);
        dst[x + 3] = kDibBlack | (w[2] >> 8);
    }
    // The last one to three pixels are read by bytes, as a 12-byte read could run past the end of
    // the row.
    for (; x < width; ++x, src += 3)
        dst[x] = kDibBlack | (std::uint32_t{src[2]} << 16) | (std::uint32_t{src[1]} << 8) | src[0];
}

using RowDecoder = void (*)(const std::uint8_t*, std::uint32_t*, int, const Tables&);

RowDecoder RowDecoderFor(std::uint16_t bitCount)
{
    switch (bitCount) {
    case 1:
        return Row1;
    case 4:
        return Row4;
    case 8:
        return Row8;
    // Callers have already refused unsupported bit counts, so only 24 gets here.
    default:
        return Row24;
    }
}

// Where an RLE picture is being written. Every pixel is written once: the
// ones the bits skip (moves, ends of lines, the end of the picture) are
// filled black as the position passes them.
class RleCursor {
public:
    RleCursor(std::uint32_t* pixels, std::size_t pixelsPerRow, std::int64_t width,
              std::int64_t height, bool topDown)
        : m_pixels(pixels), m_pixelsPerRow(pixelsPerRow), m_width(width), m_height(height),
          m_topDown(topDown), m_line(Row(0))
    {
    }

    bool Done() const { return m_row >= m_height; }

    // Room for up to count pixels at the position, which moves past them;
    // pixels beyond the right edge are cut off. Only while not Done.
    std::uint32_t* Take(std::int64_t& count)
    {
        // At the right edge this gives 0, and the position stays there until an end of line or a
        // move. A full line followed by its end-of-line escape therefore advances one row, not
        // two.
        count = std::min(count, m_width - m_x);
        std::uint32_t* at = m_line + m_x;
        m_x += count;
        return at;
    }

    void EndOfLine() { MoveTo(0, m_row + 1); }
    void Move(std::int64_t dx, std::int64_t dy) { MoveTo(m_x + dx, m_row + dy); }
    void Finish() { MoveTo(0, m_height); }

private:
    std::uint32_t* Row(std::int64_t row) const
    {
        // Rows are counted in stored order. In a bottom-up picture of height 10, stored row 0 is
        // memory row 9.
        const std::int64_t y = m_topDown ? row : m_height - 1 - row;
        return m_pixels + static_cast<std::size_t>(y) * m_pixelsPerRow;
    }

    void Blank(std::int64_t from, std::int64_t to)
    {
        std::fill(m_line + from, m_line + to, kDibBlack);
    }

    void MoveTo(std::int64_t x, std::int64_t row)
    {
        // Past the last row m_line no longer stands for a row to write, so nothing may be blanked;
        // this also makes Finish harmless once the picture is full.
        if (Done())
            return;
        x = std::min(x, m_width);
        row = std::min(row, m_height);
        // Within a row the position only goes forward, so pixels already written are not blanked.
        if (row == m_row) {
            Blank(m_x, std::max(x, m_x));
            m_x = std::max(x, m_x);
            return;
        }
        // Blanks the rest of this row, all rows between, and the new row up to x. Going from x 3
        // in row 2 to x 5 in row 4 blackens row 2 from 3 on, all of row 3 and the first five
        // pixels of row 4.
        Blank(m_x, m_width);
        while (++m_row < row)
            std::fill_n(Row(m_row), m_width, kDibBlack);
        m_x = 0;
        // A move to m_height ends the picture; there is no row there to point m_line at.
        if (m_row < m_height) {
            m_line = Row(m_row);
            Blank(0, x);
            m_x = x;
        }
    }

    std::uint32_t* m_pixels;
    std::size_t m_pixelsPerRow;
    std::int64_t m_width;
    std::int64_t m_height;
    bool m_topDown;
    std::int64_t m_x = 0;
    std::int64_t m_row = 0;
    std::uint32_t* m_line;
};

// Escapes after a zero count byte.
constexpr unsigned kEndOfLine = 0;
constexpr unsigned kEndOfBitmap = 1;
constexpr unsigned kDelta = 2;

// Decodes RLE4 when Four is true, else RLE8. Data that stops early or is cut off inside an escape
// is no error: the loop ends and Finish blackens the rest.
template <bool Four>
void DecodeRle(const std::uint8_t* bits, std::size_t size, const ColorTable& table,
               RleCursor& cursor)
{
    std::size_t pos = 0;
    // pos never passes size, so the subtraction cannot wrap around.
    while (!cursor.Done() && size - pos >= 2) {
        const unsigned count = bits[pos];
        const unsigned value = bits[pos + 1];
        pos += 2;
        if (count > 0) {
            // Take may lower n to what is left of the row; only n pixels may be written at dst.
            std::int64_t n = count;
            std::uint32_t* dst = cursor.Take(n);
            if constexpr (Four) {
                // The two nibbles alternate, starting with the high one.
                const std::uint32_t first = table[value >> 4];
                const std::uint32_t second = table[value & 0x0F];
                std::int64_t k = 0;
                for (; k + 2 <= n; k += 2) {
                    dst[k] = first;
                    dst[k + 1] = second;
                }
                // An odd run ends on the first colour: count 3 with value 0x12 gives colours 1, 2,
                // 1.
                if (k < n)
                    dst[k] = first;
            } else {
                std::fill_n(dst, n, table[value]);
            }
        } else if (value == kEndOfLine) {
            cursor.EndOfLine();
        } else if (value == kEndOfBitmap) {
            break;
        } else if (value == kDelta) {
            if (size - pos < 2)
                break;
            // Both offsets are unsigned bytes, so a delta goes only right and onward in stored row
            // order.
            cursor.Move(bits[pos], bits[pos + 1]);
            pos += 2;
        } else {
            // Absolute mode: value pixels given one by one, padded to a
            // 16-bit boundary.
            const std::size_t dataBytes = Four ? (value + 1) / 2 : value;
            // The whole run must be present, even the part that Take would cut off at the right
            // edge.
            if (size - pos < dataBytes)
                break;
            const std::uint8_t* data = bits + pos;
            std::int64_t n = value;
            std::uint32_t* dst = cursor.Take(n);
            if constexpr (Four) {
                std::int64_t k = 0;
                for (; k + 2 <= n; k += 2) {
                    const unsigned byte = data[k / 2];
                    dst[k] = table[byte >> 4];
                    dst[k + 1] = table[byte & 0x0F];
                }
                if (k < n)
                    dst[k] = table[data[k / 2] >> 4];
            } else {
                for (std::int64_t k = 0; k < n; ++k)
                    dst[k] = table[data[k]];
            }
            // Skips the full stored run, not just the n pixels written, so the next code is read
            // from the right place. Five RLE4 pixels take 3 bytes, padded to 4. The min covers
            // data that ends without its pad byte.
            pos += std::min(size - pos, (dataBytes + 1) & ~std::size_t{1});
        }
    }
    cursor.Finish();
}

std::optional<DibSize> PictureSize(const BitmapInfoHeader& header)
{
    // INT32_MIN is refused because negating it below would overflow. Any other negative height
    // marks a top-down picture.
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN)
        return std::nullopt;
    return DibSize{header.biWidth, header.biHeight < 0 ? -header.biHeight : header.biHeight};
}

// A band of rows is read and decoded at once: its pixels, and its bits,
// which take no more room, stay in the core's own cache; and bands are small
// enough to share a picture evenly among threads.
constexpr std::size_t kBandBytes = 256 * 1024;

// Where the rows of an uncompressed picture go, how they are read, and the
// next band of rows to take.
struct RowJob {
    const DibRowSource& rows;
    RowDecoder decodeRow;
    const Tables& tables;
    DibSize size;
    std::size_t rowBytes;
    bool topDown;
    std::uint32_t* pixels;
    std::size_t pixelsPerRow;
    // At width 1000 a row of pixels takes 4000 bytes and a band has 65 rows. Where one row alone
    // exceeds kBandBytes the division gives 0, which the max raises to 1.
    std::size_t rowsPerBand =
        std::max<std::size_t>(1, kBandBytes / (static_cast<std::size_t>(size.width) * 4));
    std::atomic<std::size_t> nextBand{0};
    std::atomic<bool> failed{false};
};

// Takes bands of rows in turn, reading and decoding each, until none is
// left or a read fails.
void DecodeBands(RowJob& job)
{
    const auto height = static_cast<std::size_t>(job.size.height);
    std::vector<std::uint8_t> buffer;
    // Runs as a thread's main function, where an escaping exception would end the program, so lack
    // of memory is reported through failed instead.
    try {
        buffer.resize(std::min(job.rowsPerBand, height) * job.rowBytes);
    } catch (const std::bad_alloc&) {
        job.failed = true;
        return;
    }
    // A failure in one thread stops the others before their next band.
    while (!job.failed) {
        // The atomic increment gives each band to one thread only. Threads therefore write
        // different rows, and the pixels need no lock.
        const std::size_t first = job.nextBand++ * job.rowsPerBand;
        if (first >= height)
            return;
        // The last band may be shorter: 100 rows in bands of 65 leave 35 for the second.
        const std::size_t count = std::min(job.rowsPerBand, height - first);
        if (!job.rows(first, count, buffer.data())) {
            job.failed = true;
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t stored = first + i;
            const std::size_t y = job.topDown ? stored : height - 1 - stored;
            job.decodeRow(buffer.data() + i * job.rowBytes, job.pixels + y * job.pixelsPerRow,
                          job.size.width, job.tables);
        }
    }
}

}  // namespace

std::uint64_t DibRowBytes(std::uint64_t width, std::uint64_t bitCount)
{
    // Rounds the row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 words, so 16 bytes for 15 bytes of pixels.
    return (width * bitCount + 31) / 32 * 4;
}

std::optional<DibSize> DibRowsSize(const BitmapInfoHeader& header)
{
    // Only plain rows have a fixed length and can be fetched by number; run-length data has to go
    // through DecodeDib.
    if (header.biCompression != BI_RGB || !IsSupportedBitCount(header.biBitCount))
        return std::nullopt;
    return PictureSize(header);
}

std::optional<DibSize> DecodableDibSize(const BitmapInfoHeader& header, std::size_t bitsSize)
{
    const auto picture = PictureSize(header);
    if (!picture)
        return std::nullopt;
    const DibSize size = *picture;
    switch (header.biCompression) {
    case BI_RGB: {
        if (!IsSupportedBitCount(header.biBitCount))
            return std::nullopt;
        // Computed in 64 bits, where even the largest width and height at 24 bits do not overflow.
        // DecodeDib relies on this check, as its row decoders do not test the end of the bits.
        const std::uint64_t needed =
            DibRowBytes(static_cast<std::uint64_t>(size.width), header.biBitCount) *
            static_cast<std::uint64_t>(size.height);
        if (needed > bitsSize)
            return std::nullopt;
        return size;
    }
    case BI_RLE8:
        if (header.biBitCount != 8)
            return std::nullopt;
        // The size of run-length bits cannot be told from the header, so bitsSize is not checked;
        // DecodeRle copes with data that is too short.
        return size;
    case BI_RLE4:
        if (header.biBitCount != 4)
            return std::nullopt;
        return size;
    default:
        return std::nullopt;
    }
}

bool DecodeDib(const BitmapInfoHeader& header, const RgbQuad* colors, std::size_t colorCount,
               const std::uint8_t* bits, std::size_t bitsSize, std::uint32_t* pixels,
               std::size_t pixelsPerRow)
{
    // Every refusal comes before the first write, so a false result leaves pixels untouched.
    const auto size = DecodableDibSize(header, bitsSize);
    if (!size || pixelsPerRow < static_cast<std::size_t>(size->width))
        return false;
    Tables tables;
    tables.colors = MakeColorTable(colors, colorCount);
    const bool topDown = header.biHeight < 0;

    // The byte table is needed, and filled, for one-bit pictures only; Row1 is its only reader.
    if (header.biCompression == BI_RGB) {
        if (header.biBitCount == 1)
            FillByteTable(tables.colors, tables.bytes);
        const std::size_t rowBytes =
            static_cast<std::size_t>(DibRowBytes(static_cast<std::uint64_t>(size->width),
                                                 header.biBitCount));
        const RowDecoder decodeRow = RowDecoderFor(header.biBitCount);
        for (int row = 0; row < size->height; ++row) {
            const int y = topDown ? row : size->height - 1 - row;
            decodeRow(bits + static_cast<std::size_t>(row) * rowBytes,
                      pixels + static_cast<std::size_t>(y) * pixelsPerRow, size->width, tables);
        }
        return true;
    }

    RleCursor cursor(pixels, pixelsPerRow, size->width, size->height, topDown);
    if (header.biCompression == BI_RLE8)
        DecodeRle<false>(bits, bitsSize, tables.colors, cursor);
    else
        DecodeRle<true>(bits, bitsSize, tables.colors, cursor);
    return true;
}

// Reads 40 bytes; the caller must have checked that they are there.
BitmapInfoHeader InfoHeaderFromBytes(const std::uint8_t* bytes)
{
    BitmapInfoHeader header;
    header.biSize = U32(bytes);
    header.biWidth = S32(bytes + 4);
    header.biHeight = S32(bytes + 8);
    header.biPlanes = U16(bytes + 12);
    header.biBitCount = U16(bytes + 14);
    header.biCompression = U32(bytes + 16);
    header.biSizeImage = U32(bytes + 20);
    header.biXPelsPerMeter = S32(bytes + 24);
    header.biYPelsPerMeter = S32(bytes + 28);
    header.biClrUsed = U32(bytes + 32);
    header.biClrImportant = U32(bytes + 36);
    return header;
}

// The older, shorter header has 16-bit sizes, read as unsigned, so its pictures are never
// top-down. It is passed on as an info header, so the decoders know one form only; fields it lacks
// keep their defaults.
BitmapInfoHeader CoreHeaderFromBytes(const std::uint8_t* bytes)
{
    BitmapInfoHeader header;
    header.biSize = kInfoHeaderBytes;
    header.biWidth = U16(bytes + 4);
    header.biHeight = U16(bytes + 6);
    header.biPlanes = U16(bytes + 8);
    header.biBitCount = U16(bytes + 10);
    return header;
}

// The view's bits point into data, which must outlive it, while the colours are copied.
// Compression and picture size are not judged here but by DecodableDibSize or DibRowsSize.
std::optional<BmpFileView> ParseBmpFile(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kFileHeaderBytes = 14;
    // The 4 more bytes are the header's own size field, read next.
    if (size < kFileHeaderBytes + 4)
        return std::nullopt;
    const std::uint32_t headerSize = U32(data + kFileHeaderBytes);
    if (headerSize != kInfoHeaderBytes && headerSize != kCoreHeaderBytes)
        return std::nullopt;
    if (size - kFileHeaderBytes < headerSize)
        return std::nullopt;
    const std::uint8_t* headerBytes = data + kFileHeaderBytes;
    BmpFileView view;
    view.header = headerSize == kInfoHeaderBytes ? InfoHeaderFromBytes(headerBytes)
                                                 : CoreHeaderFromBytes(headerBytes);
    if (!IsSupportedBitCount(view.header.biBitCount) || view.header.biClrUsed > 256)
        return std::nullopt;

    // A count of 0 means the full table for the depth, 16 colours at 4 bits. A 24-bit picture may
    // still carry a table, which has to be stepped over to reach the bits.
    std::size_t entries = view.header.biClrUsed;
    if (entries == 0 && view.header.biBitCount <= 8)
        entries = std::size_t{1} << view.header.biBitCount;
    // Info headers are followed by four-byte colours, core headers by three-byte ones; both start
    // blue, green, red.
    const std::size_t entryBytes = headerSize == kInfoHeaderBytes ? 4 : 3;
    const std::size_t tableStart = kFileHeaderBytes + headerSize;
    if (size - tableStart < entries * entryBytes)
        return std::nullopt;
    view.colors.resize(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = data + tableStart + i * entryBytes;
        view.colors[i] = RgbQuad{entry[0], entry[1], entry[2], 0};
    }

    const std::size_t tableEnd = tableStart + entries * entryBytes;
    const std::uint32_t offset = U32(data + 10);
    // An offset that points into the headers or colours, or past the end of the file, is ignored,
    // and the bits are taken to follow the colour table directly.
    const std::size_t bitsStart = offset >= tableEnd && offset <= size ? offset : tableEnd;
    view.bits = data + bitsStart;
    view.bitsSize = size - bitsStart;
    return view;
}

int DibDecodeThreads(const DibSize& size)
{
    // Four million pixels take several milliseconds to decode; on a busy
    // machine a new thread can wait a millisecond or two for a core.
    constexpr std::uint64_t kPixelsPerThread = std::uint64_t{4} << 20;
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height);
    // hardware_concurrency may return 0 when the number is unknown; the max keeps the clamp's
    // upper bound from falling below its lower one.
    const std::uint64_t cores = std::max(1u, std::thread::hardware_concurrency());
    // One thread per full 4 Mi pixels: 4000 x 3000 is 12,000,000 pixels, which gives 2 where there
    // are that many cores.
    return static_cast<int>(std::clamp<std::uint64_t>(pixels / kPixelsPerThread, 1, cores));
}

// With more than one thread, rows is called from several at once and must allow it. After a failed
// read the result is false, but bands already decoded remain in pixels.
bool DecodeDibRows(const BitmapInfoHeader& header, const RgbQuad* colors, std::size_t colorCount,
                   const DibRowSource& rows, std::uint32_t* pixels, std::size_t pixelsPerRow,
                   int threads)
{
    const auto size = DibRowsSize(header);
    if (!size || pixelsPerRow < static_cast<std::size_t>(size->width))
        return false;
    Tables tables;
    tables.colors = MakeColorTable(colors, colorCount);
    if (header.biBitCount == 1)
        FillByteTable(tables.colors, tables.bytes);
    RowJob job{rows,
               RowDecoderFor(header.biBitCount),
               tables,
               *size,
               static_cast<std::size_t>(
                   DibRowBytes(static_cast<std::uint64_t>(size->width), header.biBitCount)),
               header.biHeight < 0,
               pixels,
               pixelsPerRow};

    const std::size_t bands =
        (static_cast<std::size_t>(size->height) + job.rowsPerBand - 1) / job.rowsPerBand;
    // This thread decodes too, so it is taken off the count; threads beyond the number of bands
    // would find nothing to do. A height of at least 1 makes at least one band, so the subtraction
    // cannot wrap.
    const auto helpers = std::min(static_cast<std::size_t>(std::max(threads, 1)), bands) - 1;
    std::vector<std::thread> helping;
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            // std::ref is needed because a thread copies its arguments, and the job must be shared
            // and, with its atomics, cannot be copied.
            helping.emplace_back(DecodeBands, std::ref(job));
        } catch (const std::system_error&) {
            // Fewer threads take the bands; this one takes all that are left.
            break;
        }
    }
    DecodeBands(job);
    // The helpers use job and tables, which live on this stack, so all must be joined before
    // returning, also after a failure.
    for (std::thread& thread : helping)
        thread.join();
    return !job.failed;
}

}  // namespace platform
