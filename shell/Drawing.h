// Drawing steps that the windows share: the logo, centred texts, the blue
// of their values, and the layout's scaled numbers.
#pragma once

#include "platform/Gdi.h"

#include <string_view>

namespace draw {

constexpr platform::COLORREF Blue = platform::RGB(0, 0, 255);
constexpr platform::COLORREF Black = platform::RGB(0, 0, 0);

// Layout factors are applied in extended precision to the nearest doubles
// and truncated: 1.2 x 30 gives 35 and 480 x 0.15 gives 71, because those
// doubles lie just below their decimal values.
inline int Scaled(int value, double factor)
{
    return static_cast<int>(static_cast<long double>(value) * factor);
}

// Draws the text with its x centred on centreX (half its width, rounded
// down) and returns its height.
int TextOutCentred(platform::Surface& dc, int centreX, int y, std::string_view text);

// The logo "Nurvel", its 215 x 71 pixels copied to (x, y).
void PaintLogo(platform::Surface& dc, int x, int y);

}  // namespace draw
