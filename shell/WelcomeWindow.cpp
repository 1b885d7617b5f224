#include "shell/WelcomeWindow.h"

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

// Draws a line centred on the page and returns its height.
int DrawCentred(platform::Surface& dc, int y, std::string_view text)
{
    const platform::Size extent = dc.GetTextExtent(text);
    dc.TextOut(kCentreX - extent.cx / 2, y, text);
    return extent.cy;
}

}  // namespace

TWelcomeWindow::TWelcomeWindow(TKidFrame* parent) : platform::Window(parent, "Welcome")
{
    parent->ChildBirth();
}

TWelcomeWindow::~TWelcomeWindow()
{
    if (TKidFrame::IsValid())
        Frame()->ChildDeath();
    PWelcomeWin = nullptr;
}

void TWelcomeWindow::WMMDIActivate(bool activated)
{
    if (activated && Frame()->GetMenuName() != "WelcomeMenu")
        Frame()->SetMenu("WelcomeMenu", 0);
}

void TWelcomeWindow::Paint(platform::Surface& dc)
{
    const platform::Font* previousFont = dc.SelectFont(hKidFont30);
    const int h30 = DrawCentred(dc, 0, "Halvergo Presents");

    if (const auto logo = platform::LoadBitmap("Nurvel"))
        dc.BitBlt(kCentreX - 107, h30 + 10, 215, 71, *logo, 0, 0, platform::SRCCOPY);

    dc.SelectFont(hKidFont20);
    const int h = DrawCentred(dc, h30 + 80, "The complete data control system for your family");

    const int y1 = h30 + 80 + 4 * h;
    const platform::COLORREF previousColor = dc.SetTextColor(platform::RGB(0, 0, 255));
    for (int i = 0; i < 5; ++i)
        dc.TextOut(50, y1 + 2 * h * i, kHints[i].line);
    dc.SetTextColor(platform::RGB(255, 0, 0));
    for (int i = 0; i < 5; ++i)
        dc.TextOut(115, y1 + 2 * h * i, kHints[i].menuName);

    dc.SelectFont(previousFont);
    dc.SetTextColor(previousColor);
}
