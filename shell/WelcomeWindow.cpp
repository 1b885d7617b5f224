/*
 * Paints the title page and gives the same content as readable text. Both work from one table of
 * hints: Paint draws each line and then its menu name over the blanks, while Describe splices the
 * name into the sentence.
 */
#include "shell/WelcomeWindow.h"

#include "shell/Drawing.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"

#include <string_view>

namespace {

// The page is laid out on a fixed width of 640, whatever the window's width.
constexpr int kCentreX = 320;

struct MenuHint {
    std::string_view line;  // the blanks leave room for the menu name
    std::string_view menuName;
};

constexpr MenuHint kHints[] = {
    {"Select                       from menu for Nurvel Introduction.", "'Readme'"},
    {"Select                       from menu for Windows color setup information.", "'Setup'"},
    {"Select                       from menu to check Windows color setup.", "'Examples'"},
    {"Select                       from menu to start using Nurvel.", "'Begin'"},
    {"Select                       from menu for general Nurvel help.", "'Help'"},
};

}  // namespace

TWelcomeWindow::TWelcomeWindow(TKidFrame* parent) : TKidChildWindow(parent, "Welcome", "WelcomeMenu")
{
}

// Clearing the registry entry here means that no path to destruction leaves it pointing to a dead
// window.
TWelcomeWindow::~TWelcomeWindow() { PWelcomeWin = nullptr; }

// A hint is read with its menu name in the blanks left for it.
platform::Readable TWelcomeWindow::Describe() const
{
    platform::Readable readable;
    readable.Text("Halvergo Presents");
    readable.Picture("Nurvel");
    readable.Text("The complete data control system for your family");
    for (const MenuHint& hint : kHints) {
        // For the first hint blanks is 6, just behind "Select", and rest is where "from" begins,
        // so the run of blanks shrinks to one on each side of 'Readme'.
        const std::size_t blanks = hint.line.find(' ');
        const std::size_t rest = hint.line.find_first_not_of(' ', blanks);
        readable.Text(std::string(hint.line.substr(0, blanks + 1)) + std::string(hint.menuName) + " " +
                      std::string(hint.line.substr(rest)));
    }
    return readable;
}

void TWelcomeWindow::Paint(platform::Surface& dc)
{
    const platform::Font* previousFont = dc.SelectFont(hKidFont30);
    const int h30 = draw::TextOutCentred(dc, kCentreX, 0, "Halvergo Presents");

    draw::PaintLogo(dc, kCentreX - 107, h30 + 10);

    dc.SelectFont(hKidFont20);
    const int h = draw::TextOutCentred(dc, kCentreX, h30 + 80, "The complete data control system for your family");

    // With h30 at 30 and h at 16 the hints start at 174 and follow every 32.
    const int y1 = h30 + 80 + 4 * h;
    const platform::COLORREF previousColor = dc.SetTextColor(draw::Blue);
    // Both loops count to 5, the number of entries in kHints, and must change with that table.
    for (int i = 0; i < 5; ++i)
        dc.TextOut(50, y1 + 2 * h * i, kHints[i].line);
    dc.SetTextColor(platform::RGB(255, 0, 0));
    for (int i = 0; i < 5; ++i)
        dc.TextOut(115, y1 + 2 * h * i, kHints[i].menuName);

    // The surface gets back the font and text colour it came with.
    dc.SelectFont(previousFont);
    dc.SetTextColor(previousColor);
}
