// The contact address list: the child's address and every contact's on one
// scrollable page, two contacts side by side. It only displays.
#pragma once

#include "shell/ChildWindow.h"

#include <string>

class TKidFrame;

// Layout of the page, before scrolling.
namespace contacts {
constexpr int MaxX = 640;
constexpr int MaxY = 480;
constexpr int c0x = 20;                    // left column of contacts
constexpr double RowFactor = 0.29;         // c0y is MaxY times this: 139
constexpr int horizsize = MaxX / 2 - 20;   // from the left column to the right one
constexpr int titlex = (MaxX / 3) * 2;     // the child's block is centred on it
constexpr double LineFactor = 0.95;        // yinc is the font height times this
constexpr int LinesPerContact = 7;         // six lines and an empty one
constexpr int ScrollUnitX = 100, ScrollRangeX = 2;
constexpr int ScrollUnitY = 20, ScrollRangeY = 20;
}  // namespace contacts

class TContactsWindow : public TKidChildWindow {
public:
    explicit TContactsWindow(TKidFrame* parent);
    ~TContactsWindow() override;

    std::string GetClassName() const override { return "TContactsWindow"; }
    std::string GetIconName() const override { return "ContactIcon"; }
    // A new scroller at every activation change: the page shows from its
    // top left again.
    void WMMDIActivate(bool activated) override;
    void Paint(platform::Surface& dc) override;
    // The child's block and each contact's, in the order drawn, whatever
    // part of the page is scrolled into view.
    platform::Readable Describe() const override;
};
