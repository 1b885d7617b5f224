// The child identification sheet: the one page a family hands over when a
// child is missing. It is laid out in millimetres of the page, taken from
// the device's size and resolution, so that it reads alike on A4 and Letter
// at any resolution; its photos are decoded at the size they are printed.
#include "pictures/DibReader.h"
#include "pictures/PhotoPath.h"
#include "printing/ReportFrame.h"
#include "shell/KidFrame.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int LogoWidth = 215;
constexpr int LogoHeight = 71;

constexpr const char* MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};

// The date where the sheet is printed.
std::string Today()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local)
        return {};
    return std::string(MonthNames[local->tm_mon]) + ' ' + std::to_string(local->tm_mday) + ", " +
           std::to_string(local->tm_year + 1900);
}

// Drawing in millimetres of the page, with fonts in points.
class Sheet {
public:
    explicit Sheet(platform::Surface& dc)
        : m_dc(dc), m_dpiX(dc.GetDeviceCaps(platform::LOGPIXELSX)),
          m_dpiY(dc.GetDeviceCaps(platform::LOGPIXELSY)), m_oldFont(dc.CurrentFont())
    {
    }
    ~Sheet() { m_dc.SelectFont(m_oldFont); }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    int X(double mm) const { return static_cast<int>(std::lround(mm * m_dpiX / 25.4)); }
    int Y(double mm) const { return static_cast<int>(std::lround(mm * m_dpiY / 25.4)); }
    double Width() const { return m_dc.GetDeviceCaps(platform::HORZRES) * 25.4 / m_dpiX; }
    double Height() const { return m_dc.GetDeviceCaps(platform::VERTRES) * 25.4 / m_dpiY; }
    double ToMm(int y) const { return y * 25.4 / m_dpiY; }

    // Selects the face of the frame fonts at that size; returns its line
    // height in millimetres.
    double Font(double points, bool bold)
    {
        platform::LogFont description = platform::GetStockLogFont(platform::StockFont::AnsiVar);
        description.height = static_cast<int>(std::lround(points * m_dpiY / 72.0));
        description.weight = bold ? platform::FW_BOLD : platform::FW_NORMAL;
        auto font = std::make_unique<platform::Font>(description);
        m_dc.SelectFont(font.get());
        m_font = std::move(font);
        return ToMm(m_dc.GetTextExtent("Ag").cy);
    }

    void Text(double x, double y, std::string_view text) { m_dc.TextOut(X(x), Y(y), text); }
    double TextWidth(std::string_view text) { return m_dc.GetTextExtent(text).cx * 25.4 / m_dpiX; }
    void Centred(double centre, double y, std::string_view text)
    {
        Text(centre - TextWidth(text) / 2, y, text);
    }
    void Line(double x0, double y0, double x1, double y1)
    {
        m_dc.MoveTo(X(x0), Y(y0));
        m_dc.LineTo(X(x1), Y(y1));
    }
    void Frame(double left, double top, double right, double bottom)
    {
        const platform::Brush old = m_dc.SelectBrush({.null = true});
        m_dc.Rectangle(X(left), Y(top), X(right), Y(bottom));
        m_dc.SelectBrush(old);
    }

    // Wrapped text within left to right from top; returns its bottom.
    double Wrapped(std::string_view text, double left, double top, double right)
    {
        platform::Rect rect{X(left), Y(top), X(right), Y(top)};
        m_dc.DrawText(text, rect, platform::DT_CALCRECT | platform::DT_WORDBREAK);
        m_dc.DrawText(text, rect, platform::DT_WORDBREAK);
        return ToMm(rect.bottom);
    }

    // As much of the text as fits above bottom, cut at a word with "..."
    // when it does not all fit; returns its bottom.
    double Fitted(std::string text, double left, double top, double right, double bottom)
    {
        const auto height = [&](std::string_view shown) {
            platform::Rect rect{X(left), Y(top), X(right), Y(top)};
            m_dc.DrawText(shown, rect, platform::DT_CALCRECT | platform::DT_WORDBREAK);
            return ToMm(rect.bottom);
        };
        bool cut = false;
        while (!text.empty() && height(cut ? text + "..." : text) > bottom) {
            const std::size_t space = text.find_last_of(" \r\n");
            text.resize(space == std::string::npos ? 0 : space);
            cut = true;
        }
        if (text.empty())
            return top;
        return Wrapped(cut ? text + "..." : text, left, top, right);
    }

    // A photo file stretched into the box keeping its shape, decoded at the
    // box's size in device pixels; the loader's message in the box when it
    // does not load.
    void Photo(const std::string& stored, double left, double top, double width, double height)
    {
        const int boxX = X(left), boxY = Y(top), boxW = X(width), boxH = Y(height);
        LoadedPicture picture;
        std::string message;
        if (!LoadBitmapFile(ResolvePhotoPath(stored, std::string(FieldText(FileName))), picture,
                            message, {boxW, boxH})) {
            Font(9, false);
            Wrapped(message, left + 2, top + height / 2 - 3, left + width - 2);
            return;
        }
        const platform::Bitmap& bitmap = *picture.Bitmap;
        const double scale = std::min(static_cast<double>(boxW) / bitmap.Width(),
                                      static_cast<double>(boxH) / bitmap.Height());
        const int w = static_cast<int>(bitmap.Width() * scale);
        const int h = static_cast<int>(bitmap.Height() * scale);
        m_dc.StretchBlt(boxX + (boxW - w) / 2, boxY + (boxH - h) / 2, w, h, bitmap, 0, 0,
                        bitmap.Width(), bitmap.Height(), platform::SRCCOPY);
    }

    void Logo(double left, double top, double height)
    {
        if (const auto logo = platform::LoadBitmap("Nurvel"))
            m_dc.StretchBlt(X(left), Y(top), X(height * LogoWidth / LogoHeight), Y(height), *logo, 0,
                            0, LogoWidth, LogoHeight, platform::SRCCOPY);
    }

private:
    platform::Surface& m_dc;
    int m_dpiX;
    int m_dpiY;
    const platform::Font* m_oldFont;
    std::unique_ptr<platform::Font> m_font;
};

struct Feature {
    const char* label;
    std::string_view value;
};

// A note's text without the breaks its edit box wrapped lines at (CR CR
// LF): the sheet's column is of another width and wraps it anew.
std::string Note(std::string_view stored)
{
    std::string text(stored);
    for (std::size_t at; (at = text.find("\r\r\n")) != std::string::npos;)
        text.erase(at, 3);
    return text;
}

const Portrait* SheetPortrait()
{
    if (SelPortrait >= 0 && SelPortrait < NumPortrait)
        return Portraits[SelPortrait];
    return NumPortrait > 0 ? Portraits[NumPortrait - 1] : nullptr;
}

}  // namespace

// From the top: the heading, then what identifies the child in the order
// that matters most: the photo with the description, address and phone
// beside it, allergies and marks, the contacts, the fingerprint card, and
// the photo's narrative in the room left. Every value is printed whole; on
// a short page the narrative gives way first, then the card's size. On a
// landscape page the photo block takes the left column and the rest the
// right, the card going where there is more room.
int TKidFrame::PrintIdSheet(platform::Surface& hDC, int ypos)
{
    (void)ypos;  // always a page of its own
    Sheet sheet(hDC);
    constexpr double margin = 12;
    constexpr double gap = 6;
    const double right = sheet.Width() - margin;
    // The page's foot, below, names the child and the page.
    const double bottom = sheet.Height() - 2;
    const double left = margin;
    const bool landscape = sheet.Width() > sheet.Height();
    const Personal& kid = report::Kid();

    constexpr double logoHeight = 14;
    sheet.Logo(left, margin, logoHeight);
    const double titleX = left + logoHeight * LogoWidth / LogoHeight + gap;
    const double h20 = sheet.Font(20, true);
    sheet.Text(titleX, margin, "Child Identification");
    sheet.Font(16, true);
    sheet.Text(titleX, margin + h20 + 1, FieldText(kid.Name));
    double y = margin + logoHeight + 3;
    sheet.Line(left, y, right, y);
    y += gap;
    const double top = y;
    const double columnRight = landscape ? (left + right - gap) / 2 : right;

    // The photo box: 6 x 7.5 cm, the shape of the picture box on screen.
    constexpr double photoW = 60;
    constexpr double photoH = 75;
    sheet.Frame(left, y, left + photoW, y + photoH);
    const Portrait* portrait = SheetPortrait();
    const double h10 = sheet.Font(10, false);
    if (portrait) {
        sheet.Photo(std::string(FieldText(portrait->File)), left, y, photoW, photoH);
        sheet.Font(10, false);
        sheet.Centred(left + photoW / 2, y + photoH + 1, FieldText(portrait->Date));
    } else {
        sheet.Centred(left + photoW / 2, y + photoH / 2 - h10 / 2, "No portrait");
    }

    const double textX = left + photoW + gap;
    const double h12 = sheet.Font(12, false);
    const Feature features[] = {
        {"Age:", FieldText(kid.Age)},       {"Born:", FieldText(kid.BirthDate)},
        {"Sex:", FieldText(kid.Gender)},    {"Race:", FieldText(kid.Race)},
        {"Height:", FieldText(kid.Height)}, {"Weight:", FieldText(kid.Weight)},
        {"Hair:", FieldText(kid.Hair)},     {"Eyes:", FieldText(kid.Eyes)},
    };
    sheet.Font(12, true);
    const double valueX = textX + sheet.TextWidth("Address:") + 3;
    double rowY = y;
    // A value longer than the room to the column's edge goes on over more lines.
    const auto row = [&](const char* label, std::string_view value) {
        sheet.Font(12, true);
        if (label)
            sheet.Text(textX, rowY, label);
        sheet.Font(12, false);
        rowY = std::max(rowY + h12, sheet.Wrapped(value, valueX, rowY, columnRight)) + h12 * 0.15;
    };
    for (const Feature& feature : features)
        row(feature.label, feature.value);
    rowY += h12 * 0.6;
    row("Address:", FieldText(kid.Street));
    // No lone comma for a child whose city and state are not filled in.
    const bool place = !FieldText(kid.City).empty() || !FieldText(kid.St).empty();
    row(nullptr,
        (place ? report::CityAndState(FieldText(kid.City), FieldText(kid.St)) + " " : std::string()) +
            std::string(FieldText(kid.Zip)));
    row("Phone:", FieldText(kid.Phone));

    const double photoBottom = std::max(y + photoH + h10 + 2, rowY) + gap;
    const double restLeft = landscape ? columnRight + gap : left;
    y = landscape ? top : photoBottom;

    const double footY = bottom - sheet.Font(10, false);
    sheet.Text(left, footY, "Printed " + Today());

    const double middle = (restLeft + right) / 2;
    sheet.Font(12, true);
    sheet.Text(restLeft, y, "Allergies:");
    sheet.Text(middle, y, "Identifying Marks:");
    sheet.Font(11, false);
    y += h12 * 1.2;
    y = std::max({y, sheet.Wrapped(Note(FieldText(AllergyTxt)), restLeft, y, middle - gap),
                  sheet.Wrapped(Note(FieldText(MarkTxt)), middle, y, right)}) +
        gap;

    // Each column as wide as its widest entry, within a third of the room
    // for the relationship and two fifths for the name; what is wider wraps.
    const int contacts = std::min<int>(NumContact, 3);
    sheet.Font(12, true);
    sheet.Text(restLeft, y, "Contacts:");
    y += h12 * 1.2;
    const double h11 = sheet.Font(11, false);
    const double room = right - restLeft;
    double widestRelationship = 30 - gap;
    double widestName = 40;
    double widestPhone = 0;
    for (int i = 0; i < contacts; ++i) {
        widestRelationship = std::max(widestRelationship, sheet.TextWidth(FieldText(Contacts[i]->Relationship)));
        widestName = std::max(widestName, sheet.TextWidth(FieldText(Contacts[i]->Name)));
        widestPhone = std::max(widestPhone, sheet.TextWidth(FieldText(Contacts[i]->Phone)));
    }
    const double nameX = restLeft + std::min(widestRelationship + gap, room / 3);
    const double phoneX =
        std::max(std::min(nameX + widestName + gap, right - widestPhone), nameX + std::min(widestName + gap, room * 2 / 5));
    for (int i = 0; i < contacts; ++i) {
        const Contact& contact = *Contacts[i];
        const double rowTop = y;
        y = std::max(y + h11, sheet.Wrapped(FieldText(contact.Relationship), restLeft, rowTop, nameX - gap));
        y = std::max(y, sheet.Wrapped(FieldText(contact.Name), nameX, rowTop, phoneX - gap));
        y = std::max(y, sheet.Wrapped(FieldText(contact.Phone), phoneX, rowTop, right));
        y += h11 * 0.15;
    }
    y += gap;

    // The card and the narrative where there is more room: under the
    // contacts, or on a landscape page under the photo block.
    double cardLeft = restLeft;
    double cardTop = y;
    const double end = footY - 4;
    if (landscape && end - photoBottom > end - y) {
        cardLeft = left;
        cardTop = photoBottom;
    }
    const double areaRight = cardLeft == left && landscape ? columnRight : right;
    // The shape of the picture box the cards are shown in, smaller where
    // the page has less room, down to a card still worth printing.
    constexpr double cardW = 56;
    constexpr double cardH = 70;
    constexpr double smallestCard = 25;
    const double cardRoom = end - cardTop - h12 * 1.2;
    const double shownH = std::min(cardH, cardRoom);
    double narrativeLeft = cardLeft;
    if (NumPrint > 0 && shownH >= smallestCard) {
        const double shownW = cardW * shownH / cardH;
        sheet.Font(12, true);
        sheet.Text(cardLeft, cardTop, "Fingerprints:");
        const double boxY = cardTop + h12 * 1.2;
        sheet.Frame(cardLeft, boxY, cardLeft + shownW, boxY + shownH);
        sheet.Photo(std::string(FieldText(Prints[0]->File)), cardLeft, boxY, shownW, shownH);
        narrativeLeft = cardLeft + std::max(shownW, sheet.TextWidth("Fingerprints:")) + gap;
    }
    if (portrait && end - cardTop > h12 * 1.2 + h10) {
        sheet.Font(12, true);
        sheet.Text(narrativeLeft, cardTop, "About the photo:");
        sheet.Font(10, false);
        sheet.Fitted(Note(FieldText(portrait->Narrative)), narrativeLeft, cardTop + h12 * 1.2, areaRight, end);
    }
    return 0;
}
