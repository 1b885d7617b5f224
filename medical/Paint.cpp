/*
 * Draws the title in the colour the caller left set, as blue is chosen only after it, and omits
 * the name while KidInfo is null.
 */
#include "medical/Paint.h"

#include "shell/Drawing.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

namespace medical {

void PaintTitleAndName(platform::Surface& dc, int titleX, std::string_view title)
{
    dc.SelectFont(hKidFont40);
    draw::TextOutCentred(dc, titleX, 0, title);
    dc.SelectFont(hKidFont30);
    dc.SetTextColor(draw::Blue);
    if (KidInfo)
        draw::TextOutCentred(dc, titleX, 35, FieldText(KidInfo->Name));
}

}  // namespace medical
