#include "medical/ImmunizeWindow.h"

#include "medical/TableCommands.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"

namespace {

template <auto Member>
constexpr FieldAccess Field = RecordField<Immunizations, Member>;

// The date column is 15 wider and the reaction column 15 narrower than the
// others.
constexpr TableColumn Columns[] = {
    {"VACCINE", 0.5, 0, 0, Field<&Immunization::Vaccine>},
    {"TYPE", 1.5, -10, 0, Field<&Immunization::Type>},
    {"DATE APPLIED", 2.5, 15, 15, Field<&Immunization::Applied>},
    {"REACTION", 3.5, 15, -15, Field<&Immunization::Reaction>},
    {"DOCTOR", 4.5, 0, 0, Field<&Immunization::Doctor>},
};

constexpr EditBinding Edits[] = {
    {2001, 25, Field<&Immunization::Vaccine>},
    {2002, 25, Field<&Immunization::Type>},
    {2003, 25, Field<&Immunization::Reaction>},
    {2004, 25, Field<&Immunization::Doctor>},
    {2005, 20, Field<&Immunization::Applied>},
};

// The date comes last in the list, unlike the table.
constexpr FieldAccess ListLine[] = {
    Field<&Immunization::Vaccine>, Field<&Immunization::Type>, Field<&Immunization::Reaction>,
    Field<&Immunization::Doctor>, Field<&Immunization::Applied>,
};

const TableKind ImmunizeKind = {
    .caption = "Immunizations",
    .title = "Immunizations",
    .menu = "ImmunizeMenu",
    .icon = "ImmunizeIcon",
    .className = "TImmunizeWindow",
    .rightEdge = 0.97,
    .columns = Columns,
    .count = &NumImmunize,
    .selection = &SelImmunize,
    .makeEmpty = &TImmunizeWindow::MakeEmptyImmunize,
    .remove = &TImmunizeWindow::DeleteImmunize,
    .key = Field<&Immunization::Vaccine>,
    .recordTemplate = "ImmunizeDlg",
    .edits = Edits,
    .listLine = ListLine,
    .recordDialog = [](platform::Window* parent, const char* name) -> TTableRecordDlg* {
        return new TImmunizeDlg(parent, name);
    },
    .selectionDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        return new TSelImmunizeDlg(parent, name);
    },
    .show = &TKidFrame::ShowImmunizationWindow,
    .window = []() -> TTableWindow* { return PImmWin; },
    .noneText = "Use 'Updates' To Add Immunization",
    .noneCaption = "No Immunizations Found",
};

}  // namespace

TImmunizeWindow::TImmunizeWindow(TKidFrame* frame) : TTableWindow(frame, ImmunizeKind) {}

TImmunizeWindow::~TImmunizeWindow()
{
    PImmWin = nullptr;
}

int TImmunizeWindow::MakeEmptyImmunize()
{
    return ::MakeEmptyImmunize();
}

void TImmunizeWindow::DeleteImmunize()
{
    ::DeleteImmunize();
}

TImmunizeDlg::TImmunizeDlg(platform::Window* parent, const char* templateName)
    : TTableRecordDlg(parent, templateName, ImmunizeKind)
{
}

TSelImmunizeDlg::TSelImmunizeDlg(platform::Window* parent, const char* templateName)
    : TTableSelDlg(parent, templateName, ImmunizeKind)
{
}

void TKidFrame::ShowImmunizationWindow()
{
    OpenChildWindow(this, PImmWin);
}

void TKidFrame::CMImmunizeWin()
{
    medical::ShowTable(*this, ImmunizeKind);
}

void TKidFrame::CMAddImmunize()
{
    medical::AddRecords(*this, ImmunizeKind);
}

void TKidFrame::CMModImmunize()
{
    medical::ChangeRecord(*this, ImmunizeKind);
}

void TKidFrame::CMDelImmunize()
{
    medical::DeleteRecord(*this, ImmunizeKind);
}
