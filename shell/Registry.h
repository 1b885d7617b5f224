// The window registry, the dialog pointers and the shared fonts: at most
// one window of each kind exists, named here while it lives.
#pragma once

namespace platform {
class Font;
class Window;
}

class TPortraitWindow;
class TPrintWindow;
class TContactWindow;
class TContactsWindow;
class TImmunizeWindow;
class TMedicalWindow;
class TGrowthWindow;
class THistoryWindow;
class TWelcomeWindow;

extern TPortraitWindow* PPortWin;
extern TPrintWindow* PPrntWin;
extern TContactWindow* PCntcWin;
extern TContactsWindow* PContWin;
extern TImmunizeWindow* PImmWin;
extern TMedicalWindow* PMedWin;
extern TGrowthWindow* PGrowthWin;
extern THistoryWindow* PHistWin;
extern TWelcomeWindow* PWelcomeWin;

class TKidInfoUpdtDlg;
class TUpPortraitDlg;
class TUpPortNarrDlg;
class TPortModSelDlg;
class TUpPrintDlg;
class TUpPrntNarrDlg;
class TPrntModSelDlg;
class TUpContactDlg;
class TUpCntcNarrDlg;
class TCntcModSelDlg;

extern TKidInfoUpdtDlg* PUpKidDlg;
extern TUpPortraitDlg* PUpPortDlg;
extern TUpPortNarrDlg* PUpNarrDlg;
extern TPortModSelDlg* PPortModSelDlg;
extern TUpPrintDlg* PUpPrntDlg;
extern TUpPrntNarrDlg* PUpPrntNarrDlg;
extern TPrntModSelDlg* PPrntModSelDlg;
extern TUpContactDlg* PUpCntcDlg;
extern TUpCntcNarrDlg* PUpCntcNarrDlg;
extern TCntcModSelDlg* PCntcModSelDlg;

// Made once at start-up, alive for the whole run.
extern const platform::Font* hKidFont20;
extern const platform::Font* hKidFont30;
extern const platform::Font* hKidFont40;
extern const platform::Font* hKidFixed;

// The open window that a registry entry names, found among the frame's
// children; nullptr when there is none. The registry's classes need not be
// complete where a window is only found or closed.
platform::Window* RegisteredWindow(const void* entry);

// Closes the window a registry entry names, when open, and clears the entry.
void CloseRegisteredWindow(const void* entry);
template <class T>
void CloseRegistered(T*& entry)
{
    CloseRegisteredWindow(entry);
    entry = nullptr;
}
