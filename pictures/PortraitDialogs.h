// The dialogs of the portraits: description, narrative, the choice of what
// to change, and the album from which a portrait is picked.
#pragma once

#include "pictures/RecordDialogs.h"

#include <string>

// The line of a portrait in the modification list and the album:
// "date - title".
std::string PortraitLine(int index);

class TUpPortraitDlg : public TRecordFieldsDlg {
public:
    TUpPortraitDlg(platform::Window* parent, const char* name);
    ~TUpPortraitDlg() override;
};

class TUpPortNarrDlg : public TNarrativeDlg {
public:
    TUpPortNarrDlg(platform::Window* parent, const char* name);
    ~TUpPortNarrDlg() override;
};

class TPortModSelDlg : public TModSelDlg {
public:
    TPortModSelDlg(platform::Window* parent, const char* name);
    ~TPortModSelDlg() override;
};

// Every click in the list selects that portrait at once; OK and Cancel
// only end the dialog, and the callers act on OK.
class TAlbumDlg : public platform::Dialog {
public:
    TAlbumDlg(platform::Window* parent, const char* name);

    void SetupWindow() override;
    void OnControl(int id, int code) override;
    void IDDAlbmSelList();

    platform::ListBox* AlbmSelList = nullptr;
};
