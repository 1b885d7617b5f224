// Drawing steps shared by the medical windows.
#pragma once

#include "platform/Gdi.h"

#include <string_view>

namespace medical {

constexpr platform::COLORREF Blue = platform::RGB(0, 0, 255);
constexpr platform::COLORREF Black = platform::RGB(0, 0, 0);

// Layout factors are applied in extended precision and truncated: the
// stored doubles lie just below 0.15, 0.85, 0.95 and 0.97, and the layout
// depends on the products falling below the whole numbers.
inline int Scaled(int value, double factor)
{
    return static_cast<int>(static_cast<long double>(value) * factor);
}

// The text with its x centred on centreX, half its width rounded down.
void TextOutCentred(platform::Surface& dc, int centreX, int y, std::string_view text);

// The logo "Nurvel", its top-left 215 x 71 pixels at (x, y).
void PaintBanner(platform::Surface& dc, int x, int y);

// The title in hKidFont40 and entry colour, the child's name below it in
// hKidFont30 and blue, both centred on titleX. Leaves the font and colour
// changed.
void PaintTitleAndName(platform::Surface& dc, int titleX, std::string_view title);

}  // namespace medical
