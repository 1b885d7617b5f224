/*
 * Lays out report pages and numbers them. Frame derives one whole-number scale from the page width
 * and resolution, and its fonts, logo, headings and wrapped text follow that scale. Pages stands
 * between the reports and the real device: it hides a strip at the bottom of the page from them,
 * swallows their drawing while pages are being counted, and fills the strip when a page ends. Both
 * change the font of a shared device, so each Frame puts back what it found when it goes.
 */
#include "printing/ReportFrame.h"

#include "shell/Drawing.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Size of the part of the bitmap that is copied; on paper both are multiplied by m_adjust.
constexpr int LogoWidth = 215;
constexpr int LogoHeight = 71;

}  // namespace

// Measures in the unscaled font, as the Frame constructor does, so a 0 here foretells a Frame with
// scale 0. The caller's font is put back.
int YardstickWidth(platform::Surface& hDC)
{
    const platform::Font* previous = hDC.SelectFont(hKidFont30);
    const int width = hDC.GetTextExtent(DateYardstick).cx;
    hDC.SelectFont(previous);
    return width;
}

const Personal& Kid()
{
    // An empty record stands in while KidInfo is null, so callers can read fields without a test
    // of their own.
    static const Personal none{};
    return KidInfo ? *KidInfo : none;
}

std::string CityAndState(std::string_view city, std::string_view st)
{
    return std::string(city) + ", " + std::string(st);
}

Frame::Frame(platform::Surface& hDC)
    : m_dc(hDC), m_maxX(hDC.GetDeviceCaps(platform::HORZRES)),
      m_maxY(hDC.GetDeviceCaps(platform::VERTRES)), m_oldBkMode(hDC.SetBkMode(platform::TRANSPARENT))
{
    constexpr int c0x = 10;
    const int cmaxX = m_maxX - 5;
    // The caller's font has to be remembered before Select puts in a scaled one, since the
    // destructor gives it back.
    m_oldFont = m_dc.SelectFont(hKidFont30);
    // Five yardsticks have to fit between the margins, and the division drops the rest. A page
    // 2400 wide with a yardstick of 100 gives (2395 - 10) / 500 = 4.
    const int w = m_dc.GetTextExtent(DateYardstick).cx;
    // A page narrower than the margins has no room for even one yardstick.
    m_adjust = w > 0 ? std::max(cmaxX - c0x, 0) / (5 * w) : 0;
    // Never smaller than can be read: the smallest frame font, 20 units
    // high, gives type of at least 7 points in a cell of 8.2 points. The
    // values that then need more room than the page has wrap.
    const int readable = static_cast<int>(std::ceil(8.2 * m_dc.GetDeviceCaps(platform::LOGPIXELSY) / 72 / 20));
    // At 300 dots per inch readable is 1.71 rounded up, 2, so a page whose width allows only 1 is
    // still set at 2. A device that measures no text keeps 0.
    if (w > 0)
        m_adjust = std::max(m_adjust, readable);
}

Frame::~Frame()
{
    // The old font goes back before the members are destroyed, so the device is not left pointing
    // at the scaled font this Frame owns.
    m_dc.SelectFont(m_oldFont);
    m_dc.SetBkMode(m_oldBkMode);
}

// Rounds to the nearest unit: 1.5 mm at 300 dots per inch is 17.7, so 18. The vertical resolution
// serves for both directions.
int Frame::Mm(double mm) const
{
    return static_cast<int>(mm * m_dc.GetDeviceCaps(platform::LOGPIXELSY) / 25.4 + 0.5);
}

// Half a millimetre, and never less than the 5 units the layout gives.
int Frame::Padding() const { return std::max(5, Mm(0.5)); }

// The outer loop takes one paragraph at a time, the inner one cuts it into lines that fit the
// current font. At least one line comes back, an empty one for empty text.
std::vector<std::string> Frame::Wrap(std::string_view text, int width)
{
    std::vector<std::string> lines;
    const auto fits = [&](std::string_view line) { return m_dc.GetTextExtent(line).cx <= width; };
    for (;;) {
        const std::size_t end = text.find('\n');
        std::string_view paragraph = text.substr(0, end);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.remove_suffix(1);
        // The body runs once even for an empty paragraph, so blank lines in a text keep their
        // place.
        do {
            std::size_t take = paragraph.size();
            // A room of no width, on a page too narrow for any layout, is
            // not worth breaking the text for.
            while (width > 0 && take > 1 && !fits(paragraph.substr(0, take))) {
                // A line ends before a blank, or after a slash or a hyphen:
                // "Diphtheria/" over "Tetanus".
                const std::size_t blank = paragraph.rfind(' ', take - 1);
                // The search starts one character before the last, so a mark that already ends the
                // piece is not found again and take shrinks on each turn. In "Diphtheria/Tetanus"
                // the slash at index 10 gives take 11. The loop's take > 1 keeps take - 2 from
                // wrapping round.
                const std::size_t mark = paragraph.find_last_of("/-", take - 2);
                std::size_t end = blank != std::string_view::npos ? blank : 0;
                if (mark != std::string_view::npos)
                    end = std::max(end, mark + 1);
                // A word wider than the room is broken where it must be.
                take = end > 0 ? end : take - 1;
            }
            // A paragraph with text gives up at least one character here, even if that is wider
            // than the room, so the loop ends.
            lines.emplace_back(paragraph.substr(0, take));
            paragraph.remove_prefix(take);
            // Blanks at a break are dropped so that the next line starts flush; those at the start
            // of a paragraph stay.
            while (!paragraph.empty() && paragraph.front() == ' ' && take > 0)
                paragraph.remove_prefix(1);
        } while (!paragraph.empty());
        // A text ending in a line break has an empty paragraph after it, so "a\n" gives two lines.
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
}

// When m_dc is a Pages object this also draws the foot, whose own Frame puts the font back, so the
// report goes on in the font it had.
void Frame::NewPage(int& y)
{
    m_dc.NewFrame();
    y = 0;
}

int Frame::Paragraph(int x, int width, int y, std::string_view text)
{
    // The caller selects the font beforehand; it sets both the line height and the wrapping.
    const int lineHeight = m_dc.GetTextExtent("Ag").cy;
    for (const std::string& line : Wrap(text, width)) {
        // At the top of a page a line is drawn even if it does not fit, as a further page would
        // have no more room.
        if (y > 0 && !Fits(y, lineHeight))
            NewPage(y);
        // An empty line draws nothing but still takes its height.
        if (!line.empty())
            m_dc.TextOut(x, y, line);
        y += lineHeight;
    }
    return y;
}

// The right edge is applied first and left last, so left wins. With m_maxX 1000, centre 900 and w
// 300, 750 is pulled back to 700; a text 1100 wide starts at left and runs over.
int Frame::Placed(int centre, int w, int left) const
{
    return std::max(left, std::min(centre - w / 2, m_maxX - w));
}

int Frame::Centred(int centre, int y, std::string_view text, int left)
{
    const platform::Size size = m_dc.GetTextExtent(text);
    const int x = Placed(centre, size.cx, left);
    TextOutWithin(x, y, text, m_maxX - x);
    // The height is that of the full-size text even when it was drawn smaller, so line spacing
    // does not depend on the text's length.
    return size.cy;
}

void Frame::TextOutWithin(int x, int y, std::string_view text, int room)
{
    const int width = m_dc.GetTextExtent(text).cx;
    // With no room at all there is no size to shrink to, so the text is drawn as it is.
    if (width <= room || room <= 0) {
        m_dc.TextOut(x, y, text);
        return;
    }
    platform::LogFont smaller = m_dc.CurrentFont()->Description();
    // Height and width shrink in the same proportion: a text 1200 wide in a room of 900 takes a
    // font of height 80 down to 60. The product is formed in long long so that it cannot overflow
    // an int.
    smaller.height = static_cast<int>(static_cast<long long>(smaller.height) * room / width);
    smaller.width = static_cast<int>(static_cast<long long>(smaller.width) * room / width);
    const platform::Font font(smaller);
    const platform::Font* previous = m_dc.SelectFont(&font);
    m_dc.TextOut(x, y, text);
    // The smaller font is a local, so it has to leave the device before the function returns.
    m_dc.SelectFont(previous);
}

void Frame::Select(const platform::Font* frameFont)
{
    platform::LogFont scaled = frameFont->Description();
    scaled.height *= m_adjust;
    scaled.width *= m_adjust;
    auto font = std::make_unique<platform::Font>(scaled);
    // The new font is selected before the assignment below destroys the previous scaled one, which
    // the device may still be using.
    m_dc.SelectFont(font.get());
    m_scaled = std::move(font);
}

// The font stays selected afterwards, and callers count on that to draw in it without a further
// Select.
int Frame::LineHeight(const platform::Font* frameFont)
{
    Select(frameFont);
    return m_dc.GetTextExtent("TEST").cy;
}

void Frame::Continue(int& ypos, int height)
{
    // A block too tall for any page stays where it is at ypos 0 instead of leaving an empty page.
    // With m_maxY 3000, a block of 250 at 2800 moves to the next page and one of 150 stays.
    if (ypos != 0 && ypos + height > m_maxY) {
        m_dc.NewFrame();
        ypos = 0;
    }
}

int Frame::Logo(int x, int y)
{
    if (const auto logo = platform::LoadBitmap("Nurvel"))
        m_dc.StretchBlt(x, y, LogoWidth * m_adjust, LogoHeight * m_adjust, *logo, 0, 0, LogoWidth,
                        LogoHeight, platform::SRCCOPY);
    // The first x free for text, 2 mm right of the logo's place. That place is kept even when the
    // bitmap does not load.
    return x + LogoWidth * m_adjust + Mm(2);
}

int Frame::CentredHeading(std::string_view title, int ypos)
{
    // A long name moves right of the logo rather than over it.
    const int logoRight = Logo(m_maxX / 3 - (LogoWidth * m_adjust) / 2, ypos);
    Select(hKidFont40);
    const int h40 = Centred(titlex(), ypos, title, logoRight);
    Centred(titlex(), ypos + h40, FieldText(Kid().Name), logoRight);
    // Only the height of the title line is returned; the name takes a second line below it.
    return h40;
}

Frame::Shifted Frame::ShiftedHeading(std::string_view title, int ypos)
{
    const int logoX = m_maxX / 3 - (LogoWidth * m_adjust) / 2;
    int logoRight = Logo(logoX - 100 * m_adjust, ypos);
    Select(hKidFont40);
    const int titleWidth = m_dc.GetTextExtent(title).cx;
    // The title stands 90 scaled units down, clear of the logo, which is 71 high. It is centred on
    // logoX, from which the logo itself was moved 100 units left.
    m_dc.TextOut(logoX - titleWidth / 2, ypos + 90 * m_adjust, title);
    // The title under the logo may stand out to its right.
    logoRight = std::max(logoRight, logoX - titleWidth / 2 + titleWidth + Mm(2));
    const platform::Size name = m_dc.GetTextExtent(FieldText(Kid().Name));
    const int nameLeft = Placed(titlex(), name.cx, logoRight);
    TextOutWithin(nameLeft, ypos, FieldText(Kid().Name), m_maxX - nameLeft);
    // AddressBlock starts below the name by this height, near its left edge, and keeps right of
    // logoRight.
    return {name.cy, nameLeft, logoRight};
}

Frame::Address Frame::AddressBlock(const Shifted& heading, int ypos)
{
    Select(hKidFont30);
    const Personal& kid = Kid();
    const std::string lines[] = {std::string(FieldText(kid.Street)),
                                 CityAndState(FieldText(kid.City), FieldText(kid.St)),
                                 std::string(FieldText(kid.Zip)), std::string(FieldText(kid.Phone))};
    // A line that would run off the page moves the block left, as far as
    // the logo; what is still too wide wraps.
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, m_dc.GetTextExtent(line).cx);
    // With scale 4, a name at 1500 asks for 1540; on a page 2400 wide a line of 1000 pulls that
    // back to 1400, and a logoRight of 1450 would push it to 1450.
    const int x = std::max(std::min(heading.nameLeft + 10 * m_adjust, m_maxX - widest), heading.logoRight);
    const int yinc = m_dc.GetTextExtent("Ag").cy;
    int y = ypos + heading.h40;
    for (const std::string& line : lines)
        y = Paragraph(x, m_maxX - x, y, line);
    // y has passed the last line, so one line back is where the phone number, or its last wrapped
    // line, stands.
    return {y - yinc, yinc};
}

}  // namespace report

namespace report {

namespace {

// The foot stands this far in from the printable area's sides, in mm,
// inside the margins of every report.
constexpr double FootInset = 1.5;
// Room for the page numbers of any document Nurvel prints.
constexpr int WidestPageNumber = 888;

}  // namespace

Pages::Pages(platform::Surface& device, std::string_view document, int pages)
    : m_device(device), m_document(document), m_pages(pages)
{
    // The Frame is built on the device itself, because the foot is measured against the whole page
    // and m_footHeight is not known yet.
    Frame frame(m_device);
    const int lineHeight = frame.LineHeight(hKidFont20);
    const int lines = static_cast<int>(NameLines(frame).size());
    // Name lines, the padding up to the rule and half a line of space above it: one line of 40
    // with padding 6 reserves 66.
    m_footHeight = lines * lineHeight + lineHeight / 2 + frame.Padding();
}

std::string Pages::Numbered(int page, int pages) const
{
    return m_document + "  \u00B7  Page " + std::to_string(page) + " of " + std::to_string(pages);
}

// The caller must have selected the foot's font through the same Frame, as the widths are measured
// in whatever font is current.
std::vector<std::string> Pages::NameLines(Frame& frame)
{
    // Reserving room for a fixed widest number, not the real one, keeps the name's wrapping and
    // the foot's height the same on each page and in both passes.
    const int numbered = m_device.GetTextExtent(Numbered(WidestPageNumber, WidestPageNumber)).cx;
    const int room = frame.MaxX() - 2 * frame.Mm(FootInset) - numbered - m_device.GetTextExtent("MM").cx;
    return frame.Wrap(FieldText(Kid().Name), room);
}

int Pages::GetDeviceCaps(int index) const
{
    const int value = m_device.GetDeviceCaps(index);
    // Only the page height is reduced, so a report's Frame breaks its pages above the foot: 3300
    // with a foot of 66 is reported as 3234.
    return index == platform::VERTRES ? std::max(value - m_footHeight, 0) : value;
}

void Pages::TextOut(int x, int y, std::string_view text)
{
    // m_pages is 0 during the counting pass, when this and the drawing calls below leave the
    // device untouched.
    if (m_pages)
        m_device.TextOut(x, y, text);
}

void Pages::MoveTo(int x, int y)
{
    if (m_pages)
        m_device.MoveTo(x, y);
}

void Pages::LineTo(int x, int y)
{
    if (m_pages)
        m_device.LineTo(x, y);
}

void Pages::Rectangle(int left, int top, int right, int bottom)
{
    if (m_pages)
        m_device.Rectangle(left, top, right, bottom);
}

void Pages::BitBlt(int x, int y, int width, int height, const platform::Bitmap& source, int sourceX,
                   int sourceY, unsigned long rop)
{
    if (m_pages)
        m_device.BitBlt(x, y, width, height, source, sourceX, sourceY, rop);
}

void Pages::StretchBlt(int x, int y, int width, int height, const platform::Bitmap& source, int sourceX,
                       int sourceY, int sourceWidth, int sourceHeight, unsigned long rop)
{
    if (m_pages)
        m_device.StretchBlt(x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
}

int Pages::DrawText(std::string_view text, platform::Rect& rect, unsigned format)
{
    // A request that only measures goes through in both passes with the caller's rect, which is to
    // receive the result.
    if (m_pages || (format & platform::DT_CALCRECT))
        return m_device.DrawText(text, rect, format);
    // While counting, the text is measured instead of drawn, so the returned height moves the
    // report on as drawing would. DT_CALCRECT writes to its rectangle, hence the copy: the
    // caller's must stay as it was.
    platform::Rect measured = rect;
    return m_device.DrawText(text, measured, format | platform::DT_CALCRECT);
}

bool Pages::NewFrame()
{
    // Counted before the foot is drawn, so the first page is number 1.
    ++m_ended;
    if (!m_pages)
        return true;
    {
        // Built on m_device, not on this object, whose height already lacks the foot. The
        // enclosing block ends its life before the device's own NewFrame, with font and background
        // mode put back.
        Frame frame(m_device);
        const int lineHeight = frame.LineHeight(hKidFont20);
        const std::vector<std::string> name = NameLines(frame);
        const int left = frame.Mm(FootInset);
        const int right = frame.MaxX() - left;
        // The name's last line ends at the bottom of the page, so a longer name grows upwards into
        // the height the constructor reserved.
        int y = frame.MaxY() - static_cast<int>(name.size()) * lineHeight;
        // A report may have left another text colour or pen selected; the foot is drawn in black
        // and both are put back for the next page.
        const platform::COLORREF colour = m_device.SetTextColor(platform::RGB(0, 0, 0));
        const platform::Pen pen = m_device.SelectPen({platform::RGB(0, 0, 0), std::max(1, frame.Padding() / 5)});
        m_device.MoveTo(left, y - frame.Padding());
        m_device.LineTo(right, y - frame.Padding());
        m_device.SelectPen(pen);
        const std::string numbered = Numbered(m_ended, m_pages);
        // The page number shares the first line of the name, ending at the right inset.
        m_device.TextOut(right - m_device.GetTextExtent(numbered).cx, y, numbered);
        for (const std::string& line : name) {
            m_device.TextOut(left, y, line);
            y += lineHeight;
        }
        m_device.SetTextColor(colour);
    }
    return m_device.NewFrame();
}

}  // namespace report
