// The dialogs the picture kinds share in design: a record's fields, its
// narrative, the choice of a record, and the choice of a record and of what
// to change in it. The kind gives the data; the portrait, fingerprint and
// contact dialogs are thin kinds of these.
#pragma once

#include "pictures/PictureKind.h"
#include "platform/Dialog.h"

#include <cstddef>
#include <cstdint>

// One edit control per field of the selected record: filled from it, stored
// into it on OK (at most width - 1 characters each).
class TRecordFieldsDlg : public platform::Dialog {
public:
    TRecordFieldsDlg(platform::Window* parent, const char* name, const PictureKind& kind);

    void SetupWindow() override;
    void Ok() override;

private:
    const PictureKind& m_kind;
};

// The narrative dialogs' line under the edit control: "N characters left".
constexpr int CharsLeftId = 1527;

// The selected record's narrative in a word-wrapping edit control that takes
// no more than the field holds, its wraps counted as the CR CR LF they are
// stored as; the line under it says how much more it takes. OK stores it
// with the control's wraps made explicit (typed breaks stay CR LF).
class TNarrativeDlg : public platform::Dialog {
public:
    TNarrativeDlg(platform::Window* parent, const char* name, const PictureKind& kind);

    void SetupWindow() override;
    void OnControl(int id, int code) override;
    void Ok() override;

    platform::Edit* TextBox = nullptr;

private:
    void ShowCharactersLeft();

    const PictureKind& m_kind;
    std::size_t m_leftBefore = SIZE_MAX;  // the count shown before this one
};

// Lists the records. Every click in the list selects that record at once;
// OK and Cancel only end the dialog, and the callers act on OK.
class TPictureSelDlg : public platform::Dialog {
public:
    TPictureSelDlg(platform::Window* parent, const char* name, const PictureKind& kind);

    void SetupWindow() override;
    void OnControl(int id, int code) override;
    void Cancel() override;
    void IDDSelList();

    platform::ListBox* SelList = nullptr;

private:
    const PictureKind& m_kind;
    std::int16_t m_selectedBefore = -1;
};

// Lists the records; OK selects the one clicked (none clicked keeps the
// selection) and sets ModPhoto, ModFeature and ModNarrative from the boxes.
class TModSelDlg : public platform::Dialog {
public:
    TModSelDlg(platform::Window* parent, const char* name, const PictureKind& kind);

    void SetupWindow() override;
    void OnControl(int id, int code) override;
    void Ok() override;

    int Selection = -1;
    platform::ListBox* SelList = nullptr;
    platform::CheckBox* PhotoCheckBox = nullptr;
    platform::CheckBox* FeatureCheckBox = nullptr;
    platform::CheckBox* NarrativeCheckBox = nullptr;

private:
    const PictureKind& m_kind;
};
