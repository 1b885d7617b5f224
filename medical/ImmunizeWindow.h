// Immunizations: the five-column table, its record dialog and selection list.
#pragma once

#include "medical/TableDialogs.h"
#include "medical/TableWindow.h"

class TImmunizeWindow : public TTableWindow {
public:
    explicit TImmunizeWindow(TKidFrame* frame);
    ~TImmunizeWindow() override;

    static int MakeEmptyImmunize();
    static void DeleteImmunize();
};

class TImmunizeDlg : public TTableRecordDlg {
public:
    TImmunizeDlg(platform::Window* parent, const char* templateName);
};

class TSelImmunizeDlg : public TTableSelDlg {
public:
    TSelImmunizeDlg(platform::Window* parent, const char* templateName);
};
