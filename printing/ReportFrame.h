// The page frame that the reports share: page size, scale factor, scaled
// fonts, the report heading and the continuation test. A report measures a
// date in a fixed font and scales its fonts, logo and most offsets by how
// often five such dates fit across the page, so that it comes out alike on
// printers of any resolution.
#pragma once

#include "platform/Gdi.h"
#include "store/Records.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace report {

// The yardstick of the scale factor, measured in the unscaled hKidFont30.
inline constexpr char DateYardstick[] = "November 24, 1999";

// The yardstick's width on the device; 0 on a device that measures no text,
// on which no report can be laid out.
int YardstickWidth(platform::Surface& hDC);

// The start of a report and what it owns until its end: the scaled font it
// selected last. Its end selects the device context's font and background
// mode from before the report again and releases that scaled font.
//
// The frame also keeps the rules of the paper, once for every report: texts
// are drawn on a transparent background, so that nothing drawn later hides
// part of a value; a value wider than its room wraps within it; nothing is
// drawn below the printable height: a row or line that would fall below it
// starts the next page.
class Frame {
public:
    // Reads MaxX and MaxY, selects the unscaled hKidFont30 and measures the
    // scale factor.
    explicit Frame(platform::Surface& hDC);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // The continuation test: a report that continues a page (ypos not 0)
    // and needs height units from ypos on ends the page first when it would
    // not fit on the rest of it, and starts at the top of the next (ypos 0).
    // The height is measured in the scaled fonts the report draws with, so
    // that no line of it falls below the page whatever the scale factor.
    void Continue(int& ypos, int height);

    int MaxX() const { return m_maxX; }
    int MaxY() const { return m_maxY; }
    // The device units of a length in millimetres.
    int Mm(double mm) const;
    // The room between a rule and the text beside it.
    int Padding() const;

    // The text in lines no wider than width in the selected font: broken at
    // LF and CR LF, at blanks where it can, inside a word only where the
    // word alone is wider. At least one line, perhaps empty.
    std::vector<std::string> Wrap(std::string_view text, int width);
    // Whether height more units fit on the page from y on.
    bool Fits(int y, int height) const { return y + height <= m_maxY; }
    // Ends the page; what follows starts at its top, y 0.
    void NewPage(int& y);
    // Draws the text wrapped within x to x + width from y on, a line that
    // would fall below the page at the top of the next one. Returns the y
    // under the last line.
    int Paragraph(int x, int width, int y, std::string_view text);
    // Draws the text centred on centre, moved as little as needed to stay
    // right of left and within the page. Returns its height.
    int Centred(int centre, int y, std::string_view text, int left = 0);
    // Draws a text that keeps one line, a title or a name, at (x, y): in
    // the selected font where it fits in room, else in a smaller copy of
    // it that fits.
    void TextOutWithin(int x, int y, std::string_view text, int room);
    int adjust() const { return m_adjust; }
    // The x on which titles are centred.
    int titlex() const { return 2 * (m_maxX / 3); }

    // Makes a copy of a frame font with its height and width times adjust,
    // selects it and releases the scaled font selected before.
    void Select(const platform::Font* frameFont);
    // Selects the scaled copy of a frame font and returns its line height.
    int LineHeight(const platform::Font* frameFont);

    // The logo over the left third, the title and the child's name centred
    // on titlex in the scaled 40 font. Returns the line height h40.
    int CentredHeading(std::string_view title, int ypos);

    struct Shifted {
        int h40;
        int nameLeft;   // the left edge of the child's name
        int logoRight;  // the right edge of the logo and a gap
    };
    // The logo further left with the title under it, the child's name
    // centred on titlex at ypos, in the scaled 40 font.
    Shifted ShiftedHeading(std::string_view title, int ypos);

    struct Address {
        int phoneY;  // the y of its last line
        int yinc;    // the line height of the scaled 30 font
    };
    // Under the shifted heading's name, in the scaled 30 font: the child's
    // street, city and state, zip and phone, one line each, within the page.
    Address AddressBlock(const Shifted& heading, int ypos);

private:
    // Draws the logo; returns its right edge with a gap after it.
    int Logo(int x, int y);
    // The left edge of a text w wide centred on centre, moved as little as
    // needed to stay right of left and within the page.
    int Placed(int centre, int w, int left) const;

    platform::Surface& m_dc;
    const platform::Font* m_oldFont = nullptr;
    std::unique_ptr<platform::Font> m_scaled;
    int m_maxX = 0;
    int m_maxY = 0;
    int m_adjust = 0;
    int m_oldBkMode = 0;
};

// The pages of a printed document, between its reports and the device. A
// loose page must still say whose record it is: every page ends with a foot
// naming the child and the document and saying "Page N of M", in a band
// below the height the reports are given. The page count is known only once
// the document is laid out, so a document is drawn twice: first with
// nothing drawn, counting its pages, then onto the device.
class Pages : public platform::Surface {
public:
    // pages 0 counts them and draws nothing.
    Pages(platform::Surface& device, std::string_view document, int pages);
    // The pages ended so far.
    int Ended() const { return m_ended; }

    const platform::Font* SelectFont(const platform::Font* font) override { return m_device.SelectFont(font); }
    const platform::Font* CurrentFont() const override { return m_device.CurrentFont(); }
    platform::COLORREF SetTextColor(platform::COLORREF c) override { return m_device.SetTextColor(c); }
    platform::COLORREF GetTextColor() const override { return m_device.GetTextColor(); }
    platform::COLORREF SetBkColor(platform::COLORREF c) override { return m_device.SetBkColor(c); }
    platform::COLORREF GetBkColor() const override { return m_device.GetBkColor(); }
    int SetBkMode(int mode) override { return m_device.SetBkMode(mode); }
    platform::Pen SelectPen(const platform::Pen& pen) override { return m_device.SelectPen(pen); }
    platform::Brush SelectBrush(const platform::Brush& brush) override { return m_device.SelectBrush(brush); }
    const platform::Palette* SelectPalette(const platform::Palette* p) override { return m_device.SelectPalette(p); }
    platform::Size GetTextExtent(std::string_view text) override { return m_device.GetTextExtent(text); }
    int GetDeviceCaps(int index) const override;

    void TextOut(int x, int y, std::string_view text) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void BitBlt(int x, int y, int width, int height, const platform::Bitmap& source, int sourceX,
                int sourceY, unsigned long rop) override;
    void StretchBlt(int x, int y, int width, int height, const platform::Bitmap& source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, unsigned long rop) override;
    int DrawText(std::string_view text, platform::Rect& rect, unsigned format) override;
    // Draws the page's foot, then ends the page.
    bool NewFrame() override;

private:
    // The foot's right-hand text of a page: the document and its number.
    std::string Numbered(int page, int pages) const;
    // The child's name in lines within the room left of the numbered text.
    std::vector<std::string> NameLines(Frame& frame);

    platform::Surface& m_device;
    std::string m_document;
    int m_pages = 0;
    int m_ended = 0;
    int m_footHeight = 0;
};

// The personal record; an empty one when there is none.
const Personal& Kid();

// "%s, %s" of a city and a state.
std::string CityAndState(std::string_view city, std::string_view st);

}  // namespace report
