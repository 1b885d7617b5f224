// Contacts: a person related to the child, with an optional photo, the
// person's description or narrative; the dialogs that choose, describe and
// narrate contacts.
#pragma once

#include "pictures/BmpTxtWindow.h"
#include "pictures/RecordDialogs.h"

extern const PictureKind ContactKind;

class TContactWindow : public TBmpTxtWindow {
public:
    explicit TContactWindow(TKidFrame* parent);
    ~TContactWindow() override;

    static int MakeEmptyContact();
    static void DeleteContact();
};

// "Contacts": the contact to show or delete, listed by relationship.
class TContactDlg : public TPictureSelDlg {
public:
    TContactDlg(platform::Window* parent, const char* name);
};

// "Contact Information": address, description and photo date.
class TUpContactDlg : public TRecordFieldsDlg {
public:
    TUpContactDlg(platform::Window* parent, const char* name);
    ~TUpContactDlg() override;
};

class TUpCntcNarrDlg : public TNarrativeDlg {
public:
    TUpCntcNarrDlg(platform::Window* parent, const char* name);
    ~TUpCntcNarrDlg() override;
};

class TCntcModSelDlg : public TModSelDlg {
public:
    TCntcModSelDlg(platform::Window* parent, const char* name);
    ~TCntcModSelDlg() override;
};
