// Portraits: the child's photo with the description at the time, or its
// narrative; the dialogs that describe, narrate and choose portraits.
#pragma once

#include "pictures/BmpTxtWindow.h"
#include "pictures/RecordDialogs.h"

#include <vector>

extern const PictureKind PortraitKind;

class TPortraitWindow : public TBmpTxtWindow {
public:
    explicit TPortraitWindow(TKidFrame* parent);
    ~TPortraitWindow() override;

    // The identification sheet, printed or saved as a PDF; the menu bars
    // have no room for it.
    std::vector<platform::ContextItem> ContextMenu() const override;
    void OnContextCommand(int id) override;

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
