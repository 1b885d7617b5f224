// Fingerprint cards: the scanned card with its narrative under the child's
// name; the dialogs that choose, describe and narrate cards.
#pragma once

#include "pictures/BmpTxtWindow.h"
#include "pictures/RecordDialogs.h"

extern const PictureKind PrintKind;

class TPrintWindow : public TBmpTxtWindow {
public:
    explicit TPrintWindow(TKidFrame* parent);
    ~TPrintWindow() override;

    static int MakeEmptyPrint();
    static void DeletePrint();
};

// "Finger Prints": the card to show or delete.
class TPrintDlg : public TPictureSelDlg {
public:
    TPrintDlg(platform::Window* parent, const char* name);
};

class TUpPrintDlg : public TRecordFieldsDlg {
public:
    TUpPrintDlg(platform::Window* parent, const char* name);
    ~TUpPrintDlg() override;
};

class TUpPrntNarrDlg : public TNarrativeDlg {
public:
    TUpPrntNarrDlg(platform::Window* parent, const char* name);
    ~TUpPrntNarrDlg() override;
};

class TPrntModSelDlg : public TModSelDlg {
public:
    TPrntModSelDlg(platform::Window* parent, const char* name);
    ~TPrntModSelDlg() override;
};
