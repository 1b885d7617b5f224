/*
 * Fits medical tests into the shared table window, dialogs and commands. MedicalKind carries the
 * columns, edit boxes, texts and functions, and the window adds no painting or control handling of
 * its own. A frame command passes the kind to the shared code, which comes back through its
 * pointers to open the window, create dialogs and make or remove records.
 */
#include "medical/MedicalWindow.h"

#include "medical/TableCommands.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"

namespace {

// Binds a member to the MedicalTests array; the key and the edit boxes must both use it, since the
// record dialog compares them.
template <auto Member>
constexpr FieldAccess Field = RecordField<MedicalTests, Member>;

constexpr TableColumn Columns[] = {
    {"TEST", 0.5, 0, 0, Field<&MedicalTest::Name>},
    {"DATE APPLIED", 1.5, 0, 0, Field<&MedicalTest::Applied>},
    {"REACTION", 2.5, 0, 0, Field<&MedicalTest::Reaction>},
    {"DOCTOR", 3.5, 0, 0, Field<&MedicalTest::Doctor>},
};

// Here 2002 is the key field, while the immunization dialog has its type under that id.
constexpr EditBinding Edits[] = {
    {2002, 25, Field<&MedicalTest::Name>},
    {2003, 25, Field<&MedicalTest::Reaction>},
    {2004, 25, Field<&MedicalTest::Doctor>},
    {2005, 20, Field<&MedicalTest::Applied>},
};

// The date comes last in the list, unlike the table.
constexpr FieldAccess ListLine[] = {
    Field<&MedicalTest::Name>,
    Field<&MedicalTest::Reaction>,
    Field<&MedicalTest::Doctor>,
    Field<&MedicalTest::Applied>,
};

const TableKind MedicalKind = {
    .caption = "Tests",
    .title = "Medical Tests",
    .menu = "MedicalMenu",
    .icon = "MedicalIcon",
    .className = "TMedicalWindow",
    .rightEdge = 0.95,
    .columns = Columns,
    .count = &NumMedical,
    .selection = &SelMedical,
    .makeEmpty = &TMedicalWindow::MakeEmptyMedical,
    .remove = &TMedicalWindow::DeleteMedical,
    .key = Field<&MedicalTest::Name>,
    .recordTemplate = "MedicalTestDlg",
    .edits = Edits,
    .listLine = ListLine,
    .recordDialog = [](platform::Window* parent, const char* name) -> TTableRecordDlg* {
        return new TMedicalDlg(parent, name);
    },
    .selectionDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        return new TSelMedicalDlg(parent, name);
    },
    .show = &TKidFrame::ShowMedicalTestWindow,
    .window = []() -> TTableWindow* { return PMedWin; },
    .noneText = "Use 'Updates' To Add Medical Test",
    .noneCaption = "No Medical Tests Found",
};

}  // namespace

TMedicalWindow::TMedicalWindow(TKidFrame* frame) : TTableWindow(frame, MedicalKind) {}

TMedicalWindow::~TMedicalWindow()
{
    // PMedWin is what the kind's window function hands out, so it must be null once the window is
    // gone.
    PMedWin = nullptr;
}

int TMedicalWindow::MakeEmptyMedical()
{
    // Without the :: this would call itself.
    return ::MakeEmptyMedical();
}

void TMedicalWindow::DeleteMedical()
{
    ::DeleteMedical();
}

TMedicalDlg::TMedicalDlg(platform::Window* parent, const char* templateName)
    : TTableRecordDlg(parent, templateName, MedicalKind)
{
}

TSelMedicalDlg::TSelMedicalDlg(platform::Window* parent, const char* templateName)
    : TTableSelDlg(parent, templateName, MedicalKind)
{
}

void TKidFrame::ShowMedicalTestWindow()
{
    OpenChildWindow(this, PMedWin);
}

void TKidFrame::CMMedicalWin()
{
    medical::ShowTable(*this, MedicalKind);
}

// Adding goes on record after record; it ends without a further dialog when MakeEmptyMedical
// returns 0.
void TKidFrame::CMAddMedical()
{
    medical::AddRecords(*this, MedicalKind);
}

void TKidFrame::CMModMedical()
{
    medical::ChangeRecord(*this, MedicalKind);
}

void TKidFrame::CMDelMedical()
{
    medical::DeleteRecord(*this, MedicalKind);
}
