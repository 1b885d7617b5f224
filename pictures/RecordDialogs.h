// The dialogs the picture kinds share in design: a record's fields, its
// narrative, and the choice of a record and of what to change in it. A
// kind gives the data; the portrait, fingerprint and contact dialogs are
// thin kinds of these.
#pragma once

#include "platform/Dialog.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// An edit control of a dialog and the record field it edits.
struct FieldBinding {
    int id;
    std::size_t offset;  // of the field in the record
    std::size_t width;   // of the field, its NUL included
};

#define NURVEL_BIND(id, Record, name) \
    FieldBinding { id, offsetof(Record, name), sizeof(Record::name) }

// The record the kind's dialogs work on: the selected one, or nullptr.
using SelectedRecord = char* (*)();

// One edit control per field: filled from the selected record, stored into
// it on OK (at most width - 1 characters each).
class TRecordFieldsDlg : public platform::Dialog {
public:
    TRecordFieldsDlg(platform::Window* parent, const char* name, std::span<const FieldBinding> fields,
                     SelectedRecord record);

    void SetupWindow() override;
    void Ok() override;

private:
    std::span<const FieldBinding> m_fields;
    SelectedRecord m_record;
};

// The narrative in a word-wrapping edit control. OK stores it with the
// control's wraps made explicit (CR CR LF; typed breaks stay CR LF), as
// much as the field holds.
class TNarrativeDlg : public platform::Dialog {
public:
    TNarrativeDlg(platform::Window* parent, const char* name, int editId, std::size_t textLength,
                  FieldBinding narrative, SelectedRecord record);

    void SetupWindow() override;
    void Ok() override;

    platform::Edit* TextBox = nullptr;

private:
    FieldBinding m_narrative;
    SelectedRecord m_record;
};

// What a kind's modification dialog works on.
struct ModSelKind {
    int listId;
    int photoId, featureId, narrativeId;  // the check boxes
    std::int16_t* count;
    std::int16_t* selection;
    std::string (*line)(int index);  // the list line of a record
};

// Lists the records; OK selects the one clicked (none clicked keeps the
// selection) and sets ModPhoto, ModFeature and ModNarrative from the boxes.
class TModSelDlg : public platform::Dialog {
public:
    TModSelDlg(platform::Window* parent, const char* name, const ModSelKind& kind);

    void SetupWindow() override;
    void OnControl(int id, int code) override;
    void Ok() override;

    int Selection = -1;
    platform::ListBox* SelList = nullptr;
    platform::CheckBox* PhotoCheckBox = nullptr;
    platform::CheckBox* FeatureCheckBox = nullptr;
    platform::CheckBox* NarrativeCheckBox = nullptr;

private:
    const ModSelKind& m_kind;
};
