// The heading that the medical windows share.
#pragma once

#include "platform/Gdi.h"

#include <string_view>

namespace medical {

// The title in hKidFont40 and entry colour, the child's name below it in
// hKidFont30 and blue, both centred on titleX. Leaves the font and colour
// changed.
void PaintTitleAndName(platform::Surface& dc, int titleX, std::string_view title);

}  // namespace medical
