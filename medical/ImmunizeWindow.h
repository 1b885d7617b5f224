// Immunizations: the five-column table, its record dialog and selection
// list, and what is due shown in the table's place.
#pragma once

#include "medical/TableDialogs.h"
#include "medical/TableWindow.h"

class TImmunizeWindow : public TTableWindow {
public:
    static constexpr int ShowDueId = 1508;
    static constexpr int DueListId = 1509;

    explicit TImmunizeWindow(TKidFrame* frame);
    ~TImmunizeWindow() override;

    void SetupWindow() override;
    void Paint(platform::Surface& dc) override;
    void OnControl(int id, int code) override;
    platform::Readable Describe() const override;
    std::vector<platform::ContextItem> ContextMenu() const override;
    void OnContextCommand(int id) override;

    platform::Button* ShowDue = nullptr;
    // The records not counted or not valid, with their reasons, under the
    // groups: it scrolls where they are many.
    platform::Edit* DueList = nullptr;
    bool DueShown = false;

    static int MakeEmptyImmunize();
    static void DeleteImmunize();

private:
    void PaintDue(platform::Surface& dc);
    void ShowControls();
};

class TImmunizeDlg : public TTableRecordDlg {
public:
    TImmunizeDlg(platform::Window* parent, const char* templateName);
};

class TSelImmunizeDlg : public TTableSelDlg {
public:
    TSelImmunizeDlg(platform::Window* parent, const char* templateName);
};
