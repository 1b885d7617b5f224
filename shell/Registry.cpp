/*
 * Defines the shared window, dialog and font pointers, each null until other code sets it, and
 * finds or closes an open window through such a pointer. Closing goes through the lookup, so a
 * method is called only on a window found among the frame's children.
 */
#include "shell/Registry.h"

#include "shell/KidFrame.h"

TPortraitWindow* PPortWin = nullptr;
TPrintWindow* PPrntWin = nullptr;
TContactWindow* PCntcWin = nullptr;
TContactsWindow* PContWin = nullptr;
TImmunizeWindow* PImmWin = nullptr;
TMedicalWindow* PMedWin = nullptr;
TGrowthWindow* PGrowthWin = nullptr;
THistoryWindow* PHistWin = nullptr;
TWelcomeWindow* PWelcomeWin = nullptr;

TKidInfoUpdtDlg* PUpKidDlg = nullptr;
TUpPortraitDlg* PUpPortDlg = nullptr;
TUpPortNarrDlg* PUpNarrDlg = nullptr;
TPortModSelDlg* PPortModSelDlg = nullptr;
TUpPrintDlg* PUpPrntDlg = nullptr;
TUpPrntNarrDlg* PUpPrntNarrDlg = nullptr;
TPrntModSelDlg* PPrntModSelDlg = nullptr;
TUpContactDlg* PUpCntcDlg = nullptr;
TUpCntcNarrDlg* PUpCntcNarrDlg = nullptr;
TCntcModSelDlg* PCntcModSelDlg = nullptr;

const platform::Font* hKidFont20 = nullptr;
const platform::Font* hKidFont30 = nullptr;
const platform::Font* hKidFont40 = nullptr;
const platform::Font* hKidFixed = nullptr;

// A registry entry points to the whole window object, which is where a
// child's most derived object starts.
platform::Window* RegisteredWindow(const void* entry)
{
    const platform::MDIFrame* frame = Frame();
    if (!entry || !frame)
        return nullptr;
    // The cast to const void* gives the start of the whole object, which matches the entry even
    // where the Window base lies further in. The entry is compared and never dereferenced.
    for (platform::Window* child : frame->Children())
        if (dynamic_cast<const void*>(child) == entry)
            return child;
    return nullptr;
}

void CloseRegisteredWindow(const void* entry)
{
    if (platform::Window* window = RegisteredWindow(entry))
        window->CloseWindow();
}
