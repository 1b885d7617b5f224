// The personal information dialog, the only editor of KidInfo.
#pragma once

#include "platform/Dialog.h"

class TKidInfoUpdtDlg : public platform::Dialog {
public:
    TKidInfoUpdtDlg(platform::Window* parent, const char* name);
    ~TKidInfoUpdtDlg() override;

    void SetupWindow() override;
    void Ok() override;

private:
    // One per field of the personal record, in the order of the field table.
    platform::Edit* m_edits[14] = {};
};
