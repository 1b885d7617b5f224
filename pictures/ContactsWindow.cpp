/*
 * Draws one page with the child's name and address at the top and the contacts in two columns
 * below, and gives the same content as readable text. Paint and Describe take their text from the
 * same helpers, ChildLines and ContactLines, but each works out the positions for itself, so a
 * layout change has to be made in both. The data comes from the globals KidInfo, Contacts and
 * NumContact, which are only read here. CMAddressWin opens the window through PContWin, which the
 * destructor clears.
 */
#include "pictures/ContactsWindow.h"

#include "platform/MessageBox.h"
#include "shell/Drawing.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <string>
#include <string_view>
#include <vector>

using namespace contacts;

namespace {

std::string CityLine(std::string_view city, std::string_view state)
{
    std::string line(city);
    line += ", ";
    line += state;
    return line;
}

// Gives four lines whatever the fields hold, an empty field staying as an empty line. Describe
// counts on four when it ends the child's block at 30 + 4 * yinc.
std::vector<std::string> ChildLines(const Personal& kid)
{
    return {std::string(FieldText(kid.Street)), CityLine(FieldText(kid.City), FieldText(kid.St)),
            std::string(FieldText(kid.Zip)), std::string(FieldText(kid.Phone))};
}

// Below the relationship.
std::vector<std::string> ContactLines(const Contact& contact)
{
    // Five lines, which with the relationship make six of the seven in LinesPerContact, so one
    // stays blank between contacts. Another line here needs that constant raised.
    return {std::string(FieldText(contact.Name)), std::string(FieldText(contact.Street)),
            CityLine(FieldText(contact.City), FieldText(contact.St)), std::string(FieldText(contact.Zip)),
            std::string(FieldText(contact.Phone))};
}

// A block read as one text, a line at a time.
std::string Block(std::string_view first, const std::vector<std::string>& lines)
{
    std::string block(first);
    for (const std::string& line : lines)
        block += "\n" + line;
    return block;
}

// The child's name above its address, both centred on titlex, the name 10
// further left.
void PaintChild(platform::Surface& dc, int yinc, platform::COLORREF foundColor)
{
    if (!KidInfo)
        return;
    const Personal& kid = *KidInfo;
    dc.SelectFont(hKidFont30);
    const std::string_view name = FieldText(kid.Name);
    // The width is measured in the font just selected, so SelectFont has to come first. A name 100
    // wide starts at 426 - 50 - 10 = 366.
    dc.TextOut(titlex - dc.GetTextExtent(name).cx / 2 - 10, 5, name);

    dc.SelectFont(hKidFont20);
    dc.SetTextColor(draw::Blue);
    int y = 30;
    for (const std::string& line : ChildLines(kid)) {
        draw::TextOutCentred(dc, titlex, y, line);
        y += yinc;
    }
    dc.SetTextColor(foundColor);
}

// A contact: its relationship at (x, y), its other lines below it and 10
// further right.
void PaintContact(platform::Surface& dc, const Contact& contact, int x, int y, int yinc,
                  platform::COLORREF foundColor)
{
    dc.SetTextColor(foundColor);
    dc.TextOut(x, y, FieldText(contact.Relationship));
    dc.SetTextColor(draw::Blue);
    for (const std::string& line : ContactLines(contact)) {
        y += yinc;
        dc.TextOut(x + 10, y, line);
    }
}

}  // namespace

TContactsWindow::TContactsWindow(TKidFrame* parent) : TKidChildWindow(parent, "Contacts", "AddressMenu") {}

TContactsWindow::~TContactsWindow() { PContWin = nullptr; }

void TContactsWindow::WMMDIActivate(bool activated)
{
    TKidChildWindow::WMMDIActivate(activated);
    SetScroller(ScrollUnitX, ScrollUnitY, ScrollRangeX, ScrollRangeY);
}

void TContactsWindow::Paint(platform::Surface& dc)
{
    const platform::Font* oldFont = dc.CurrentFont();
    const platform::COLORREF oldColor = dc.GetTextColor();

    draw::PaintLogo(dc, 25, 5);
    dc.SelectFont(hKidFont40);
    dc.TextOut(55, 75, "Contacts");

    const int h = hKidFont20 ? hKidFont20->Description().height : 0;
    const int yinc = draw::Scaled(h, LineFactor);
    PaintChild(dc, yinc, oldColor);

    dc.SelectFont(hKidFont20);
    // y is the top of the current row. With a yinc of 19 a block is 133 high: contact 0 is drawn
    // at 139 and moves y to 272, contact 1 steps back to 139, and contact 2 starts the next row at
    // 272.
    int y = draw::Scaled(MaxY, RowFactor);
    for (int i = 0; i < NumContact; ++i) {
        const bool right = i % 2 == 1;
        // The right-hand contact stands beside the one before it.
        if (right)
            y -= LinesPerContact * yinc;
        PaintContact(dc, *Contacts[i], right ? c0x + horizsize : c0x, y, yinc, oldColor);
        y += LinesPerContact * yinc;
    }

    dc.SelectFont(oldFont);
    dc.SetTextColor(oldColor);
}

platform::Readable TContactsWindow::Describe() const
{
    const int h = hKidFont20 ? hKidFont20->Description().height : 0;
    const int yinc = draw::Scaled(h, LineFactor);
    const int blockHeight = LinesPerContact * yinc;
    platform::Readable readable;
    readable.Heading("Contacts");
    if (KidInfo)
        readable.Text(Block(FieldText(KidInfo->Name), ChildLines(*KidInfo)),
                      {titlex - horizsize / 2, 5, titlex + horizsize / 2, 30 + 4 * yinc});
    const int top = draw::Scaled(MaxY, RowFactor);
    for (int i = 0; i < NumContact; ++i) {
        const int x = i % 2 == 1 ? c0x + horizsize : c0x;
        // The integer division gives both contacts of a pair the same row: 2 / 2 and 3 / 2 are
        // both 1, one block below the top, where Paint draws them.
        const int y = top + i / 2 * blockHeight;
        readable.Text(Block(FieldText(Contacts[i]->Relationship), ContactLines(*Contacts[i])),
                      {x, y, x + horizsize, y + blockHeight});
    }
    return readable;
}

void TKidFrame::CMAddressWin()
{
    // Either the child's information or a single contact is enough to open the page.
    if (NumContact == 0 && !KidInfo) {
        platform::MessageBox(this, "Use 'Updates' To Add Contact", "No Contacts Found", platform::MB_OK);
        return;
    }
    OpenChildWindow(this, PContWin);
}
