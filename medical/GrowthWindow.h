// Growth records: the four-column table, its record dialog and selection list.
#pragma once

#include "medical/TableDialogs.h"
#include "medical/TableWindow.h"

class TGrowthWindow : public TTableWindow {
public:
    explicit TGrowthWindow(TKidFrame* frame);
    ~TGrowthWindow() override;

    static int MakeEmptyGrowth();
    static void DeleteGrowth();
};

class TGrowthDlg : public TTableRecordDlg {
public:
    TGrowthDlg(platform::Window* parent, const char* templateName);
};

class TSelGrowthDlg : public TTableSelDlg {
public:
    TSelGrowthDlg(platform::Window* parent, const char* templateName);
};
