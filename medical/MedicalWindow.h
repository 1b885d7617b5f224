// Medical tests: the four-column table, its record dialog and selection list.
#pragma once

#include "medical/TableDialogs.h"
#include "medical/TableWindow.h"

class TMedicalWindow : public TTableWindow {
public:
    explicit TMedicalWindow(TKidFrame* frame);
    ~TMedicalWindow() override;

    static int MakeEmptyMedical();
    static void DeleteMedical();
};

class TMedicalDlg : public TTableRecordDlg {
public:
    TMedicalDlg(platform::Window* parent, const char* templateName);
};

class TSelMedicalDlg : public TTableSelDlg {
public:
    TSelMedicalDlg(platform::Window* parent, const char* templateName);
};
