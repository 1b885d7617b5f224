#include "medical/GrowthWindow.h"

#include "medical/TableCommands.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"

namespace {

template <auto Member>
constexpr FieldAccess Field = RecordField<GrowthRecords, Member>;

constexpr TableColumn Columns[] = {
    {"DATE", 0.5, 0, 0, Field<&GrowthRecord::Date>},
    {"AGE", 1.5, 0, 0, Field<&GrowthRecord::Age>},
    {"HEIGHT", 2.5, 0, 0, Field<&GrowthRecord::Height>},
    {"WEIGHT", 3.5, 0, 0, Field<&GrowthRecord::Weight>},
};

constexpr EditBinding Edits[] = {
    {1525, 20, Field<&GrowthRecord::Date>},
    {1517, 20, Field<&GrowthRecord::Age>},
    {1520, 20, Field<&GrowthRecord::Height>},
    {1521, 20, Field<&GrowthRecord::Weight>},
};

constexpr FieldAccess ListLine[] = {
    Field<&GrowthRecord::Date>,
    Field<&GrowthRecord::Age>,
    Field<&GrowthRecord::Height>,
    Field<&GrowthRecord::Weight>,
};

const TableKind GrowthKind = {
    .caption = "Growth",
    .title = "Growth Record",
    .menu = "GrowthMenu",
    .icon = "GrowthIcon",
    .className = "TGrowthWindow",
    .rightEdge = 0.95,
    .columns = Columns,
    .count = &NumGrowth,
    .selection = &SelGrowth,
    .makeEmpty = &TGrowthWindow::MakeEmptyGrowth,
    .remove = &TGrowthWindow::DeleteGrowth,
    .key = Field<&GrowthRecord::Date>,
    .recordTemplate = "GrowthDlg",
    .edits = Edits,
    .listLine = ListLine,
    .recordDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        return new TGrowthDlg(parent, name);
    },
    .selectionDialog = [](platform::Window* parent, const char* name) -> platform::Dialog* {
        return new TSelGrowthDlg(parent, name);
    },
    .show = &TKidFrame::ShowGrowthWindow,
    .window = []() -> TTableWindow* { return PGrowthWin; },
    .noneText = "Use 'Updates' To Add Growth Record",
    .noneCaption = "No Growth Records Found",
};

}  // namespace

TGrowthWindow::TGrowthWindow(TKidFrame* frame) : TTableWindow(frame, GrowthKind) {}

TGrowthWindow::~TGrowthWindow()
{
    PGrowthWin = nullptr;
}

int TGrowthWindow::MakeEmptyGrowth()
{
    return ::MakeEmptyGrowth();
}

void TGrowthWindow::DeleteGrowth()
{
    ::DeleteGrowth();
}

TGrowthDlg::TGrowthDlg(platform::Window* parent, const char* templateName)
    : TTableRecordDlg(parent, templateName, GrowthKind)
{
}

TSelGrowthDlg::TSelGrowthDlg(platform::Window* parent, const char* templateName)
    : TTableSelDlg(parent, templateName, GrowthKind)
{
}

void TKidFrame::ShowGrowthWindow()
{
    OpenChildWindow(this, PGrowthWin);
}

void TKidFrame::CMGrowthWin()
{
    medical::ShowTable(*this, GrowthKind);
}

void TKidFrame::CMAddGrowth()
{
    medical::AddRecords(*this, GrowthKind);
}

void TKidFrame::CMModGrowth()
{
    medical::ChangeRecord(*this, GrowthKind);
}

void TKidFrame::CMDelGrowth()
{
    medical::DeleteRecord(*this, GrowthKind);
}
