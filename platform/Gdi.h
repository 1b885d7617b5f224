// Drawing: fonts, bitmaps, palettes and the drawing surface (device context).
// Coordinates are logical pixels with the origin at the top left.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// A logical font. Height is the cell height in pixels (0: the face's
// default); width 0 keeps the face's own proportions.
struct LogFont {
    int height = 0;
    int width = 0;
    int weight = FW_NORMAL;
    bool fixedPitch = false;
    std::string faceName;
    friend bool operator==(const LogFont&, const LogFont&) = default;
};

enum class StockFont { AnsiVar, AnsiFixed, System };

// The description of a stock font, to be changed and made into a new font.
LogFont GetStockLogFont(StockFont font);

class Font {
public:
    explicit Font(const LogFont& description);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const LogFont& Description() const { return m_description; }

    struct Impl;
    Impl& impl() const { return *m_impl; }

private:
    LogFont m_description;
    std::unique_ptr<Impl> m_impl;
};

// The description of a Windows 3.x device-independent bitmap, as read from
// its 40-byte information header.
struct BitmapInfoHeader {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;

struct RgbQuad {
    std::uint8_t rgbBlue = 0;
    std::uint8_t rgbGreen = 0;
    std::uint8_t rgbRed = 0;
    std::uint8_t rgbReserved = 0;
};

struct PaletteEntry {
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;
};

// A logical palette. On the true-colour displays this runs on, selecting and
// realizing it changes nothing; it is kept for what reads its entries.
class Palette {
public:
    explicit Palette(std::vector<PaletteEntry> entries) : m_entries(std::move(entries)) {}
    const std::vector<PaletteEntry>& Entries() const { return m_entries; }

private:
    std::vector<PaletteEntry> m_entries;
};

// A device bitmap: a picture ready to be copied to a surface.
class Bitmap {
public:
    struct Impl;
    explicit Bitmap(std::unique_ptr<Impl> impl);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() const;
    int Height() const;
    // Two-colour bitmaps take the surface's text and background colours
    // when copied to a colour surface, as Windows did.
    bool IsMonochrome() const;
    // The colour of a pixel, for tests and checks.
    COLORREF Pixel(int x, int y) const;

    Impl& impl() const { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

// The stand-in for CreateDIBitmap: decodes uncompressed 1, 4, 8 and 24-bit
// pictures and RLE8 / RLE4 ones, rows bottom-up (top-down for a negative
// height). colors holds the colour table. Returns nullptr when the picture
// cannot be decoded. Never reads outside bits[0, bitsSize).
std::unique_ptr<Bitmap> CreateDIBitmap(const BitmapInfoHeader& header, const RgbQuad* colors,
                                       std::size_t colorCount, const std::uint8_t* bits,
                                       std::size_t bitsSize);

// Reads count rows of an uncompressed picture's bits, from row first in the
// order they are stored (rows padded to 32 bits), into buffer; false when
// they cannot all be had. A large picture calls it from several threads at
// once.
using DibRowSource = std::function<bool(std::size_t first, std::size_t count, std::uint8_t* buffer)>;

// CreateDIBitmap for an uncompressed picture whose rows are read as they are
// decoded, so that the bits are never held whole; the bands of rows of a
// large picture are shared among all cores. nullptr when the picture cannot
// be decoded or a read fails.
std::unique_ptr<Bitmap> CreateDIBitmapFromRows(const BitmapInfoHeader& header, const RgbQuad* colors,
                                               std::size_t colorCount, const DibRowSource& rows);

// A bitmap resource of the program (the logo "Nurvel"); nullptr when there
// is none of that name.
std::unique_ptr<Bitmap> LoadBitmap(std::string_view name);

// Raster operations
constexpr unsigned long SRCCOPY = 0x00CC0020;
constexpr unsigned long NOTSRCCOPY = 0x00330008;

// Background modes
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawText formats
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;

// GetDeviceCaps indexes
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

struct Pen {
    COLORREF color = RGB(0, 0, 0);
    int width = 1;
    bool null = false;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    COLORREF color = RGB(255, 255, 255);
    bool null = false;
    friend bool operator==(const Brush&, const Brush&) = default;
};

// A device context. Texts are UTF-8 in any script; a text is drawn with the
// top left of its cell at (x, y), its runs in reading order (right-to-left
// words read right to left) and as wide as GetTextExtent measures it. A line excludes its end point and a rectangle
// its right and bottom edges, as on Windows. A fresh surface has the system
// font, black text on an opaque white background, a black pen of width 1
// and a white brush.
class Surface {
public:
    virtual ~Surface() = default;

    virtual const Font* SelectFont(const Font* font) = 0;  // returns the previous font
    virtual const Font* CurrentFont() const = 0;
    virtual COLORREF SetTextColor(COLORREF color) = 0;      // returns the previous colour
    virtual COLORREF GetTextColor() const = 0;
    virtual COLORREF SetBkColor(COLORREF color) = 0;
    virtual COLORREF GetBkColor() const = 0;
    virtual int SetBkMode(int mode) = 0;
    virtual Pen SelectPen(const Pen& pen) = 0;
    virtual Brush SelectBrush(const Brush& brush) = 0;
    virtual const Palette* SelectPalette(const Palette* palette) = 0;

    virtual void TextOut(int x, int y, std::string_view text) = 0;
    virtual Size GetTextExtent(std::string_view text) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void BitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                        int sourceY, unsigned long rop) = 0;
    virtual void StretchBlt(int x, int y, int width, int height, const Bitmap& source,
                            int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                            unsigned long rop) = 0;
    // Lines break at LF and CR LF; with DT_WORDBREAK also at the right edge.
    // With DT_CALCRECT only measures: the rectangle's bottom (and with no
    // word break its right) becomes that of the text. Returns the height.
    virtual int DrawText(std::string_view text, Rect& rect, unsigned format) = 0;
    virtual int GetDeviceCaps(int index) const = 0;
    // NEWFRAME: ends the page of a printed document; what is drawn next
    // goes on a new page. Surfaces without pages ignore it and say false.
    virtual bool NewFrame() { return false; }
};

}  // namespace platform
