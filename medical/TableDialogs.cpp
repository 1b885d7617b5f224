/*
 * Runs the dialogs that edit one table record and pick one from a list, for whichever TableKind
 * they are given. Both work through the kind's selection: the list sets it, and the record dialog
 * loads and stores the record it names.
 */
#include "medical/TableDialogs.h"

#include "platform/MessageBox.h"

#include <string>

namespace {

constexpr char kDropText[] =
    "The first field is empty, and a record without it is not kept.\n\n"
    "Keep editing this record, or leave without it?";

}  // namespace

TTableRecordDlg::TTableRecordDlg(platform::Window* parent, const char* templateName,
                                 const TableKind& kind)
    : platform::Dialog(parent, templateName), m_kind(kind)
{
    // A box that could not be bound still gets its null entry, so that m_edits and the kind's
    // edits keep the same index.
    for (const EditBinding& binding : m_kind.edits)
        m_edits.push_back(BindEdit(binding.id, binding.textLength));
}

void TTableRecordDlg::SetupWindow()
{
    platform::Dialog::SetupWindow();
    // Ok reads the selection again, so it must name the same record until the dialog closes.
    const int record = *m_kind.selection;
    for (std::size_t k = 0; k < m_edits.size(); ++k) {
        if (m_edits[k])
            m_edits[k]->SetText(medical::TextOf(m_kind.edits[k].field(record)));
    }
}

// With only the doctor typed this returns the empty key box. With nothing typed it returns null,
// so Ok goes through and AddRecords removes the empty record.
platform::Edit* TTableRecordDlg::KeyEmptyButOthersTyped() const
{
    platform::Edit* key = nullptr;
    bool othersTyped = false;
    for (std::size_t k = 0; k < m_edits.size(); ++k) {
        if (!m_edits[k])
            continue;
        const bool empty = m_edits[k]->GetText(m_kind.edits[k].textLength - 1).empty();
        if (m_kind.edits[k].field == m_kind.key)
            key = empty ? m_edits[k] : nullptr;
        else if (!empty)
            othersTyped = true;
    }
    return othersTyped ? key : nullptr;
}

void TTableRecordDlg::Ok()
{
    if (platform::Edit* key = Adding ? KeyEmptyButOthersTyped() : nullptr) {
        const int answer = platform::MessageBox(Parent(), kDropText, m_kind.title,
                                                platform::MB_YESNO | platform::MB_ICONEXCLAMATION,
                                                {"&Keep Editing", "&Leave Without It"});
        // Yes is labelled as keeping on and No as leaving, so only No cancels. Either way nothing
        // has been stored.
        if (answer == platform::IDNO)
            Cancel();
        else
            key->SetFocus();
        return;
    }
    const int record = *m_kind.selection;
    for (std::size_t k = 0; k < m_edits.size(); ++k) {
        if (!m_edits[k])
            continue;
        const std::size_t maxChars = m_kind.edits[k].textLength - 1;
        medical::StoreText(m_kind.edits[k].field(record), m_edits[k]->GetText(maxChars), maxChars);
    }
    platform::Dialog::Ok();
}

TTableSelDlg::TTableSelDlg(platform::Window* parent, const char* templateName,
                           const TableKind& kind)
    : platform::Dialog(parent, templateName), SelList(GetListBox(ListId)), m_kind(kind)
{
}

void TTableSelDlg::SetupWindow()
{
    platform::Dialog::SetupWindow();
    if (!SelList)
        return;
    // Lines are added in record order, because a line's index serves as the record number.
    for (int i = 0; i < *m_kind.count; ++i) {
        std::string line;
        for (std::size_t k = 0; k < m_kind.listLine.size(); ++k) {
            if (k > 0)
                line += " - ";
            line += medical::TextOf(m_kind.listLine[k](i));
        }
        SelList->AddString(line);
    }
    // The list opens on the record the window has selected, which is the one
    // acted on when OK is pressed at once.
    SelList->SetSelIndex(*m_kind.selection);
}

void TTableSelDlg::OnControl(int id, int code)
{
    if (id == ListId)
        IDDSelList(code);
    else
        platform::Dialog::OnControl(id, code);
}

void TTableSelDlg::IDDSelList(int code)
{
    // The selection moves with the list and not at OK, so it stays moved after a cancel.
    if (code == platform::LBN_SELCHANGE && SelList)
        *m_kind.selection = static_cast<std::int16_t>(SelList->GetSelIndex());
}
