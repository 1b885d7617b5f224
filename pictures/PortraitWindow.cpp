#include "pictures/PortraitWindow.h"

#include "shell/Drawing.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstring>
#include <string_view>

using namespace bmptxt;
using namespace portrait;

const PictureKind PortraitKind{"Portrait", "TPortraitWindow", "PortraitIcon", "PortMenu"};

namespace {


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
    draw::TextOutCentred(dc, TitleCentre, 0, "Portrait");
    const platform::COLORREF oldColor = dc.SetTextColor(draw::Blue);

    if (SelPortrait >= 0 && SelPortrait < NumPortrait) {
        const Portrait& p = *Portraits[SelPortrait];
        dc.SelectFont(hKidFont30);
        const int h = hKidFont30 ? hKidFont30->Description().height : 0;
        draw::TextOutCentred(dc, TitleCentre, NameY, FieldText(p.Name));
        draw::TextOutCentred(dc, TitleCentre, NameY + draw::Scaled(h, LineFactor), FieldText(p.Title));
        const std::string_view date = FieldText(p.Date);
        dc.TextOut(BoxX + (BoxWidth - dc.GetTextExtent(date).cx) / 2, DateY, date);

        if (ShowFeatures == 1) {
            if (NarrBuff)
                NarrBuff->Show(false);
            if (Features)
                Features->Show(false);
            if (Narrative)
                Narrative->Show(true);
            const int step = draw::Scaled(h, LineFactor);
            const int valueX = TextLeft + draw::Scaled(dc.GetTextExtent("Weight:").cx, ColumnFactor);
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
