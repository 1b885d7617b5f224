// Portraits: the child's photo with the description at the time, or its
// narrative; the dialogs that describe, narrate and choose portraits.
#pragma once

#include "pictures/BmpTxtWindow.h"
#include "pictures/RecordDialogs.h"

extern const PictureKind PortraitKind;

class TPortraitWindow : public TBmpTxtWindow {
public:
    explicit TPortraitWindow(TKidFrame* parent);
    ~TPortraitWindow() override;

    static int MakeEmptyPortrait();
    static void DeletePortrait();
};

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

// The album, from which a portrait is picked to be shown or deleted.
class TAlbumDlg : public TPictureSelDlg {
public:
    TAlbumDlg(platform::Window* parent, const char* name);
};
