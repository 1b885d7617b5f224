// The personal information sheet and the portrait sheet. Neither prints a
// photo: the logo of the heading is the only picture on paper.
#include "medical/HistoryWindow.h"
#include "printing/ReportFrame.h"
#include "shell/Drawing.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

struct Feature {
    const char* label;
    std::string_view value;
};

// A note's label in the scaled 40 font at (left, y), its text under it in
// the scaled 30 font, wrapped within left to right. Where the edit box
// wrapped a line the text holds CR CR LF: that is one line break, as the
// user saw it, not a break and an empty line. Returns the text's bottom.
int Note(report::Frame& frame, platform::Surface& hDC, const char* label, std::string_view stored,
         int left, int right, int y, int h40)
{
    frame.Select(hKidFont40);
    hDC.TextOut(left, y, label);
    frame.Select(hKidFont30);
    std::string text(stored);
    RemoveWordWrap(text);
    platform::Rect rect{left, y + h40, right, y + h40};
    hDC.DrawText(text, rect, platform::DT_CALCRECT | platform::DT_WORDBREAK);
    hDC.DrawText(text, rect, platform::DT_WORDBREAK);
    return rect.bottom;
}

}  // namespace

// The heading with the child's address, four rows of features in two
// columns, then allergies and identifying marks side by side and the
// history under the longer of the two.
int TKidFrame::PrintKidInfo(platform::Surface& hDC, int ypos)
{
    report::Frame frame(hDC);
    const int a = frame.adjust();
    const int MaxX = frame.MaxX();
    const report::Frame::Shifted heading = frame.ShiftedHeading("Description", ypos);
    const report::Frame::Address address = frame.AddressBlock(heading, ypos);
    const int yinc = address.yinc;

    const Personal& kid = report::Kid();
    const Feature Left[] = {{"Age:", FieldText(kid.Age)}, {"Race:", FieldText(kid.Race)},
                            {"Sex:", FieldText(kid.Gender)}, {"Born:", FieldText(kid.BirthDate)}};
    const Feature Right[] = {{"Height:", FieldText(kid.Height)}, {"Weight:", FieldText(kid.Weight)},
                             {"Hair:", FieldText(kid.Hair)}, {"Eyes:", FieldText(kid.Eyes)}};
    // The values stand right of their labels by 1.05 widths of "Race:" at
    // the left and of "Weight:" at the right.
    const int y0 = address.phoneY + 2 * yinc;
    const int leftX = 100 * a;
    const int leftValueX = leftX + draw::Scaled(hDC.GetTextExtent("Race:").cx, 1.05);
    const int rightX = MaxX / 2;
    const int rightValueX = rightX + draw::Scaled(hDC.GetTextExtent("Weight:").cx, 1.05);
    for (int r = 0; r < 4; ++r) {
        const int y = y0 + r * yinc;
        hDC.TextOut(leftX, y, Left[r].label);
        hDC.TextOut(leftValueX, y, Left[r].value);
        hDC.TextOut(rightX, y, Right[r].label);
        hDC.TextOut(rightValueX, y, Right[r].value);
    }

    const int c0y = y0 + 5 * yinc;
    const int h40 = heading.h40;
    const int allergyBottom =
        Note(frame, hDC, "Allergies:", FieldText(AllergyTxt), leftX, MaxX / 2 - 50 * a, c0y, h40);
    const int markBottom =
        Note(frame, hDC, "Identifying Marks:", FieldText(MarkTxt), MaxX / 2, MaxX - 50 * a, c0y, h40);
    const int y = std::max(allergyBottom, markBottom) + 2 * yinc;
    Note(frame, hDC, "History:", FieldText(HistTxt), leftX, MaxX - 50 * a, y, h40);
    return y + h40;
}

// The texts of the selected portrait, in the unscaled frame fonts at fixed
// places: title lines at the top, a blank photo area with the date under
// it at the left, the features at the right.
int TKidFrame::PrintPortrait(platform::Surface& hDC, int ypos)
{
    if (SelPortrait < 0 || SelPortrait >= NumPortrait)
        return ypos;
    const Portrait& portrait = *Portraits[SelPortrait];
    const int MaxX = hDC.GetDeviceCaps(platform::HORZRES);
    const platform::Font* hOldFont = hDC.SelectFont(hKidFont40);
    const int titlex = 2 * (MaxX / 3);
    const int y = ypos;

    draw::TextOutCentred(hDC, titlex, y, "Portrait");
    const int h40 = draw::TextOutCentred(hDC, titlex, y + 35, FieldText(portrait.Name));
    draw::TextOutCentred(hDC, titlex, y + 35 + h40, FieldText(portrait.Title));

    constexpr int xsize = 240;
    constexpr int ysize = 300;
    constexpr int photoX = 25;
    constexpr int photoY = 87;
    const int dateWidth = hDC.GetTextExtent(FieldText(portrait.Date)).cx;
    hDC.TextOut(photoX + (xsize - dateWidth) / 2, photoY + ysize, FieldText(portrait.Date));

    hDC.SelectFont(hKidFont30);
    const Feature rows[] = {
        {"Age:", FieldText(portrait.Age)},       {"Race:", FieldText(portrait.Race)},
        {"Sex:", FieldText(portrait.Gender)},    {"Height:", FieldText(portrait.Height)},
        {"Weight:", FieldText(portrait.Weight)}, {"Hair:", FieldText(portrait.Hair)},
        {"Eyes:", FieldText(portrait.Eyes)},     {"Born:", FieldText(portrait.BirthDate)},
    };
    const platform::Size weight = hDC.GetTextExtent("Weight:");
    const int labelX = MaxX / 2 - 30;
    const int valueX = labelX + draw::Scaled(weight.cx, 1.05);
    int rowY = 110;
    for (const Feature& row : rows) {
        hDC.TextOut(labelX, rowY, row.label);
        hDC.TextOut(valueX, rowY, row.value);
        rowY += weight.cy;
    }
    hDC.SelectFont(hOldFont);
    return rowY - weight.cy;
}
