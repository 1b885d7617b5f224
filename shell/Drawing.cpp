/*
 * Draws centred text and the logo on a surface the caller supplies; a logo that fails to load
 * draws nothing.
 */
#include "shell/Drawing.h"

namespace draw {

int TextOutCentred(platform::Surface& dc, int centreX, int y, std::string_view text)
{
    const platform::Size extent = dc.GetTextExtent(text);
    dc.TextOut(centreX - extent.cx / 2, y, text);
    return extent.cy;
}

void PaintLogo(platform::Surface& dc, int x, int y)
{
    if (const auto logo = platform::LoadBitmap("Nurvel"))
        dc.BitBlt(x, y, 215, 71, *logo, 0, 0, platform::SRCCOPY);
}

}  // namespace draw
