// The record dialog and the selection list of the medical tables.
#pragma once

#include "medical/TableKind.h"
#include "platform/Dialog.h"

#include <vector>

// One edit control per field of the record that the kind's selection names.
class TTableRecordDlg : public platform::Dialog {
public:
    TTableRecordDlg(platform::Window* parent, const char* templateName, const TableKind& kind);

    void SetupWindow() override;
    void Ok() override;

    // A record being added: OK with its key field empty drops it, so OK
    // asks first when another field holds text.
    bool Adding = false;

private:
    // The key field's edit when it is empty while another holds text.
    platform::Edit* KeyEmptyButOthersTyped() const;

    const TableKind& m_kind;
    std::vector<platform::Edit*> m_edits;  // in the order of the kind's bindings
};

// One line per record, in table order; choosing a line selects its record.
class TTableSelDlg : public platform::Dialog {
public:
    static constexpr int ListId = 2000;

    TTableSelDlg(platform::Window* parent, const char* templateName, const TableKind& kind);

    void SetupWindow() override;
    void OnControl(int id, int code) override;
    void IDDSelList(int code);

    platform::ListBox* SelList = nullptr;

private:
    const TableKind& m_kind;
};
