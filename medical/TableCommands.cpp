#include "medical/TableCommands.h"

#include "medical/TableDialogs.h"
#include "medical/TableWindow.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "shell/KidFrame.h"

#include <string>

namespace medical {

namespace {

void Repaint(const TableKind& kind)
{
    if (TTableWindow* window = kind.window())
        window->Invalidate(true);
}

bool SelectionNamesRecord(const TableKind& kind)
{
    return *kind.selection >= 0 && *kind.selection < *kind.count;
}

// Shows the window and runs the selection list. False when there is no
// record to act on: none exist, the list was cancelled, or it was accepted
// while the selection names no record (nothing chosen after the last record
// was deleted), which leaves everything as it is.
bool ChooseRecord(TKidFrame& frame, const TableKind& kind)
{
    (frame.*kind.show)();
    if (*kind.count == 0) {
        platform::MessageBox(&frame, kind.noneText, kind.noneCaption, platform::MB_OK);
        return false;
    }
    if (platform::ExecDialog(kind.selectionDialog(&frame, SelectionTemplate)) != platform::IDOK)
        return false;
    return SelectionNamesRecord(kind);
}

}  // namespace

void ShowTable(TKidFrame& frame, const TableKind& kind)
{
    (frame.*kind.show)();
    if (*kind.count == 0) {
        const platform::Window* window = kind.window();
        platform::MessageBox(window ? window : &frame, kind.noneText, kind.noneCaption,
                             platform::MB_OK);
    }
}

void AddRecords(TKidFrame& frame, const TableKind& kind)
{
    (frame.*kind.show)();
    int kept = 0;
    while (kind.makeEmpty()) {
        TTableRecordDlg* dialog = kind.recordDialog(&frame, kind.recordTemplate);
        dialog->Adding = true;
        // The next empty dialog looks like the last one: it says that the
        // record before it was kept.
        if (kept > 0)
            dialog->SetDescription("Record " + std::to_string(kept) + " kept");
        const int result = platform::ExecDialog(dialog);
        if (result != platform::IDOK || TextOf(kind.key(*kind.selection)).empty()) {
            kind.remove();
            if (TTableWindow* window = kind.window())
                window->Focus();
            return;
        }
        kept = *kind.selection + 1;
        Repaint(kind);
        frame.WriteNurvel();
    }
}

void ChangeRecord(TKidFrame& frame, const TableKind& kind)
{
    if (!ChooseRecord(frame, kind))
        return;
    if (platform::ExecDialog(kind.recordDialog(&frame, kind.recordTemplate)) == platform::IDOK) {
        Repaint(kind);
        frame.WriteNurvel();
    }
}

void DeleteRecord(TKidFrame& frame, const TableKind& kind)
{
    if (!ChooseRecord(frame, kind))
        return;
    kind.remove();
    Repaint(kind);
    frame.WriteNurvel();
}

}  // namespace medical
