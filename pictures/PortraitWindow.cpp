#include "pictures/PortraitWindow.h"

#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstring>
#include <string_view>

using namespace bmptxt;
using namespace portrait;

const PictureKind PortraitKind{"Portrait", "TPortraitWindow", "PortraitIcon", "PortMenu"};

namespace {

constexpr platform::COLORREF kBlue = platform::RGB(0, 0, 255);

// The products of the layout are taken in extended precision from the
// double constants and truncated, which makes 1.2 x 30 come out at 35.
int Scaled(double factor, int value)
{
    return static_cast<int>(static_cast<long double>(factor) * value);
}

void TextCentred(platform::Surface& dc, int centre, int y, std::string_view text)
{
    dc.TextOut(centre - dc.GetTextExtent(text).cx / 2, y, text);
}

bool IsExampleFile()
{
    return std::strcmp(FileName, "ex16clr.kid") == 0 || std::strcmp(FileName, "ex256clr.kid") == 0;
}

struct DescriptionRow {
    const char* label;
    std::string_view (*value)(const Portrait&);
};

const DescriptionRow kDescription[] = {
    {"Age:", [](const Portrait& p) { return FieldText(p.Age); }},
    {"Race:", [](const Portrait& p) { return FieldText(p.Race); }},
    {"Sex:", [](const Portrait& p) { return FieldText(p.Gender); }},
    {"Height:", [](const Portrait& p) { return FieldText(p.Height); }},
    {"Weight:", [](const Portrait& p) { return FieldText(p.Weight); }},
    {"Hair:", [](const Portrait& p) { return FieldText(p.Hair); }},
    {"Eyes:", [](const Portrait& p) { return FieldText(p.Eyes); }},
    {"Born:", [](const Portrait& p) { return FieldText(p.BirthDate); }},
};

}  // namespace

TPortraitWindow::TPortraitWindow(TKidFrame* parent) : TBmpTxtWindow(parent, PortraitKind) {}

TPortraitWindow::~TPortraitWindow() { PPortWin = nullptr; }

void TPortraitWindow::SetupWindow()
{
    CreateControls(true);
    if (NarrBuff)
        NarrBuff->SetFont(hKidFixed, true);
    if (SelPortrait >= 0 && SelPortrait < NumPortrait)
        LoadBitmapFile(std::string(FieldText(Portraits[SelPortrait]->File)));
    // The example record files show off their narratives first.
    ShowFeatures = IsExampleFile() ? 0 : 1;
    TBmpTxtWindow::SetupWindow();
}

void TPortraitWindow::Paint(platform::Surface& dc)
{
    GeneralPaint(dc);

    const platform::Font* oldFont = dc.SelectFont(hKidFont40);
    TextCentred(dc, TitleCentre, 0, "Portrait");
    const platform::COLORREF oldColor = dc.SetTextColor(kBlue);

    if (SelPortrait >= 0 && SelPortrait < NumPortrait) {
        const Portrait& p = *Portraits[SelPortrait];
        dc.SelectFont(hKidFont30);
        const int h = hKidFont30 ? hKidFont30->Description().height : 0;
        TextCentred(dc, TitleCentre, NameY, FieldText(p.Name));
        TextCentred(dc, TitleCentre, NameY + Scaled(LineFactor, h), FieldText(p.Title));
        const std::string_view date = FieldText(p.Date);
        dc.TextOut(BoxX + (BoxWidth - dc.GetTextExtent(date).cx) / 2, DateY, date);

        if (ShowFeatures == 1) {
            if (NarrBuff)
                NarrBuff->Show(false);
            if (Features)
                Features->Show(false);
            if (Narrative)
                Narrative->Show(true);
            const int step = Scaled(LineFactor, h);
            const int valueX = static_cast<int>(TextLeft + static_cast<long double>(ColumnFactor) *
                                                               dc.GetTextExtent("Weight:").cx);
            int y = TextTop;
            for (const DescriptionRow& row : kDescription) {
                dc.TextOut(valueX, y, row.value(p));
                y += step;
            }
            dc.SetTextColor(oldColor);
            y = TextTop;
            for (const DescriptionRow& row : kDescription) {
                dc.TextOut(TextLeft, y, row.label);
                y += step;
            }
        } else {
            if (NarrBuff) {
                NarrBuff->SetText(FieldText(p.Narrative));
                NarrBuff->SetFont(hKidFont30, true);
            }
            if (Features)
                Features->Show(true);
            if (Narrative)
                Narrative->Show(false);
            if (NarrBuff)
                NarrBuff->Show(true);
        }
    }

    dc.SelectFont(oldFont);
    dc.SetTextColor(oldColor);
}
