// Allergies, identifying marks and history: the window that shows the three
// free texts on one page and the dialogs that edit them.
#pragma once

#include "store/Text.h"

#include "shell/ChildWindow.h"
#include "platform/Dialog.h"

#include <cstddef>
#include <string>

// Turns the stored line breaks back into the ones the edit box showed: a
// CR that directly follows a kept character is dropped, so a wrap mark
// CR CR LF becomes CR LF and a typed CR LF becomes LF.
void RemoveWordWrap(std::string& text);

class THistoryWindow : public TKidChildWindow {
public:
    explicit THistoryWindow(TKidFrame* frame);
    ~THistoryWindow() override;

    std::string GetClassName() const override { return "THistoryWindow"; }
    // The history window has no icon of its own.
    std::string GetIconName() const override { return "ContactIcon"; }
    void Paint(platform::Surface& dc) override;
    // Each heading followed by its text.
    platform::Readable Describe() const override;
};

// A dialog with one multi-line edit box for one of the three texts.
class TTextUpdateDlg : public platform::Dialog {
public:
    TTextUpdateDlg(platform::Window* parent, const char* templateName, int editId, TextField text);

    void SetupWindow() override;
    void Ok() override;

    platform::Edit* TextBox = nullptr;

private:
    TextField m_text;
};

class TUpAllergyDlg : public TTextUpdateDlg {
public:
    TUpAllergyDlg(platform::Window* parent, const char* templateName);
};

class TUpMarksDlg : public TTextUpdateDlg {
public:
    TUpMarksDlg(platform::Window* parent, const char* templateName);
};

class TUpHistoryDlg : public TTextUpdateDlg {
public:
    TUpHistoryDlg(platform::Window* parent, const char* templateName);
};
