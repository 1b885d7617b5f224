#include "medical/Paint.h"

#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

namespace medical {

void TextOutCentred(platform::Surface& dc, int centreX, int y, std::string_view text)
{
    dc.TextOut(centreX - dc.GetTextExtent(text).cx / 2, y, text);
}

void PaintBanner(platform::Surface& dc, int x, int y)
{
    if (const auto logo = platform::LoadBitmap("Nurvel"))
        dc.BitBlt(x, y, 215, 71, *logo, 0, 0, platform::SRCCOPY);
}

void PaintTitleAndName(platform::Surface& dc, int titleX, std::string_view title)
{
    dc.SelectFont(hKidFont40);
    TextOutCentred(dc, titleX, 0, title);
    dc.SelectFont(hKidFont30);
    dc.SetTextColor(Blue);
    if (KidInfo)
        TextOutCentred(dc, titleX, 35, FieldText(KidInfo->Name));
}

}  // namespace medical
