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
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Feature {
    const char* label;
    std::string_view value;
};

// A note's text as the user saw it in its edit box: where the box wrapped a
// line the text holds CR CR LF, which is one line break, not a break and an
// empty line.
std::string NoteText(std::string_view stored)
{
    std::string text(stored);
    RemoveWordWrap(text);
    return text;
}

// The features in rows of two: a label, then its value from valueX on,
// wrapped before the next column. Returns the y under the last row.
int Features(report::Frame& frame, platform::Surface& hDC, std::span<const Feature> left,
             std::span<const Feature> right, int y)
{
    const int MaxX = frame.MaxX();
    const int a = frame.adjust();
    const int yinc = hDC.GetTextExtent("Ag").cy;
    const int gap = hDC.GetTextExtent(" ").cx;
    // The values stand right of their labels by 1.05 widths of "Race:" at
    // the left and of "Weight:" at the right, and a blank more.
    const int leftX = 100 * a;
    const int leftValueX = leftX + draw::Scaled(hDC.GetTextExtent("Race:").cx, 1.05) + gap;
    const int rightX = MaxX / 2;
    const int rightValueX = rightX + draw::Scaled(hDC.GetTextExtent("Weight:").cx, 1.05) + gap;
    for (std::size_t r = 0; r < left.size(); ++r) {
        const std::vector<std::string> values[] = {
            frame.Wrap(left[r].value, rightX - frame.Padding() - leftValueX),
            frame.Wrap(right[r].value, MaxX - rightValueX)};
        const int lines = static_cast<int>(std::max(values[0].size(), values[1].size()));
        if (!frame.Fits(y, lines * yinc))
            frame.NewPage(y);
        const Feature* features[] = {&left[r], &right[r]};
        for (int side = 0; side < 2; ++side) {
            hDC.TextOut(side == 0 ? leftX : rightX, y, features[side]->label);
            for (std::size_t j = 0; j < values[side].size(); ++j)
                hDC.TextOut(side == 0 ? leftValueX : rightValueX, y + static_cast<int>(j) * yinc,
                            values[side][j]);
        }
        y += lines * yinc;
    }
    return y;
}

// Two notes side by side, each its label in the scaled 40 font and its
// text under it in the scaled 30 font, wrapped within its column. Both are
// short: they stand on one page together, the next one when they do not
// fit on this one. Returns the y under the longer.
int Notes(report::Frame& frame, platform::Surface& hDC, const Feature (&notes)[2],
          const int (&left)[2], const int (&right)[2], int y)
{
    const int h40 = frame.LineHeight(hKidFont40);
    const int yinc = frame.LineHeight(hKidFont30);
    // An empty note takes no line.
    const auto wrapped = [&](int k) {
        return notes[k].value.empty() ? std::vector<std::string>()
                                      : frame.Wrap(notes[k].value, right[k] - left[k]);
    };
    const std::vector<std::string> lines[] = {wrapped(0), wrapped(1)};
    const int height = h40 + static_cast<int>(std::max(lines[0].size(), lines[1].size())) * yinc;
    if (!frame.Fits(y, height))
        frame.NewPage(y);
    for (int k = 0; k < 2; ++k) {
        frame.Select(hKidFont40);
        hDC.TextOut(left[k], y, notes[k].label);
        frame.Select(hKidFont30);
        for (std::size_t j = 0; j < lines[k].size(); ++j)
            hDC.TextOut(left[k], y + h40 + static_cast<int>(j) * yinc, lines[k][j]);
    }
    return y + height;
}

}  // namespace

// The heading with the child's address, four rows of features in two
// columns, then allergies and identifying marks side by side and the
// history under the longer of the two. A long history goes on over the
// next page.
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
    const int featuresBottom = Features(frame, hDC, Left, Right, address.phoneY + 2 * yinc);

    const int leftX = 100 * a;
    const std::string allergies = NoteText(FieldText(AllergyTxt));
    const std::string marks = NoteText(FieldText(MarkTxt));
    const int notesBottom =
        Notes(frame, hDC, {{"Allergies:", allergies}, {"Identifying Marks:", marks}},
              {leftX, MaxX / 2}, {MaxX / 2 - 50 * a, MaxX - 50 * a}, featuresBottom + yinc);
    int y = notesBottom + 2 * yinc;
    const int h40 = frame.LineHeight(hKidFont40);
    if (!frame.Fits(y, h40 + yinc))
        frame.NewPage(y);
    hDC.TextOut(leftX, y, "History:");
    frame.Select(hKidFont30);
    return frame.Paragraph(leftX, MaxX - 50 * a - leftX, y + h40, NoteText(FieldText(HistTxt)));
}

// The texts of the selected portrait at places scaled like every report's:
// title lines at the top, a blank photo area with the date under it at the
// left, the features at the right, under the title lines.
int TKidFrame::PrintPortrait(platform::Surface& hDC, int ypos)
{
    if (SelPortrait < 0 || SelPortrait >= NumPortrait)
        return ypos;
    const Portrait& portrait = *Portraits[SelPortrait];
    report::Frame frame(hDC);
    const int a = frame.adjust();
    const int MaxX = frame.MaxX();
    const int y = ypos;

    const int h40 = frame.LineHeight(hKidFont40);
    frame.Centred(frame.titlex(), y, "Portrait");
    frame.Centred(frame.titlex(), y + h40, FieldText(portrait.Name));
    frame.Centred(frame.titlex(), y + 2 * h40, FieldText(portrait.Title));

    const int xsize = 240 * a;
    const int ysize = 300 * a;
    const int photoX = 25 * a;
    const int photoY = y + 87 * a;
    frame.Centred(photoX + xsize / 2, photoY + ysize, FieldText(portrait.Date));

    const int yinc = frame.LineHeight(hKidFont30);
    const Feature rows[] = {
        {"Age:", FieldText(portrait.Age)},       {"Race:", FieldText(portrait.Race)},
        {"Sex:", FieldText(portrait.Gender)},    {"Height:", FieldText(portrait.Height)},
        {"Weight:", FieldText(portrait.Weight)}, {"Hair:", FieldText(portrait.Hair)},
        {"Eyes:", FieldText(portrait.Eyes)},     {"Born:", FieldText(portrait.BirthDate)},
    };
    const int labelX = MaxX / 2 - 30 * a;
    const int valueX =
        labelX + draw::Scaled(hDC.GetTextExtent("Weight:").cx, 1.05) + hDC.GetTextExtent(" ").cx;
    int rowY = std::max(y + 110 * a, y + 3 * h40 + yinc);
    for (const Feature& row : rows) {
        hDC.TextOut(labelX, rowY, row.label);
        rowY = frame.Paragraph(valueX, MaxX - valueX, rowY, row.value);
    }
    return rowY - yinc;
}
