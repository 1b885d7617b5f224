/*
 * Fits immunizations into the shared table window and adds a second view in the same window that
 * shows what is due. ImmunizeKind describes the records once, and the window, both dialogs and the
 * frame commands all work from it. DueShown chooses the view for painting, for the screen reader's
 * text and for the controls. The buttons only set it and ask for a repaint; Paint then draws the
 * chosen view and brings the controls in line.
 */
#include "medical/ImmunizeWindow.h"

#include "medical/ImmunizeDue.h"
#include "medical/Paint.h"
#include "medical/TableCommands.h"
#include "shell/Drawing.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

namespace {

// Names one member of the records in Immunizations. The same member gives the same value in every
// table here, which the record dialog needs when it compares an edit box's field with the key.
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

// The second number is one more than the characters the dialog takes: 25 lets 24 through, and the
// date's 20 lets 19 through.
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

// Count and selection are pointers, so the shared code sees the current values. The window is
// asked for through a function because PImmWin changes as the window opens and closes. The key
// decides what is kept: a record added without a vaccine name is removed again.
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
    // The kind's window function returns this pointer, and the table commands skip the repaint
    // when it is null.
    PImmWin = nullptr;
}

void TImmunizeWindow::SetupWindow()
{
    TTableWindow::SetupWindow();
    ShowDue = CreateButton(ShowDueId, "Show Due", 376, 400, 120, 28);
    DueList = CreateEdit(DueListId, "", 10, 354, 620, 42, 8192,
                         platform::ES_MULTILINE | platform::ES_READONLY | platform::WS_BORDER | platform::WS_VSCROLL);
    // DueShown is false at first, so this hides the list and leaves the "Show Due" button visible.
    ShowControls();
}

void TImmunizeWindow::OnControl(int id, int code)
{
    // In the due view a page button leads back to the table at that page. In the table view it
    // fails this test and goes to the base class like other controls.
    if (DueShown && (id == PageOneId || id == PageTwoId)) {
        DueShown = false;
        PageNo = id == PageOneId ? 1 : 2;
        Invalidate(true);
    } else if (id == ShowDueId) {
        DueShown = true;
        Invalidate(true);
    } else {
        TTableWindow::OnControl(id, code);
    }
}

// Offered in both views; the frame carries the commands out.
std::vector<platform::ContextItem> TImmunizeWindow::ContextMenu() const
{
    return {{CM_PrintImmunizationsDue, "Print Immunizations Due"},
            {CM_SaveImmunizationsDue, "Save Immunizations Due as PDF..."}};
}

void TImmunizeWindow::OnContextCommand(int id) { Frame()->OnCommand(id); }

void TImmunizeWindow::ShowControls()
{
    const auto show = [](platform::Control* control, bool visible) {
        if (control)
            control->Show(visible);
    };
    show(ShowDue, !DueShown);
    show(DueList, DueShown);
    // Page one stays visible as the way back to the table. In the table view both page buttons are
    // left to TTableWindow.
    if (DueShown) {
        show(PageOne, true);
        show(PageTwo, false);
    }
}

void TImmunizeWindow::Paint(platform::Surface& dc)
{
    if (DueShown)
        PaintDue(dc);
    else
        TTableWindow::Paint(dc);
    // Called after either view is drawn, so that a change of DueShown reaches the controls with
    // the repaint OnControl asked for.
    ShowControls();
}

platform::Readable TImmunizeWindow::Describe() const
{
    if (!DueShown)
        return TTableWindow::Describe();
    // Assessed afresh and not taken from the last paint, so the text read aloud does not depend on
    // the window having been painted.
    const vaccines::Assessment assessment = medical::AssessImmunizations();
    platform::Readable readable;
    readable.Heading("Immunizations Due");
    if (KidInfo)
        readable.Text(std::string(FieldText(KidInfo->Name)));
    readable.Text(medical::AsOfLine(assessment));
    readable.Table(medical::DueTable(assessment));
    for (const std::string& line : medical::SourceLines())
        readable.Text(line);
    for (const std::string& line : medical::RecordLines(assessment))
        readable.Text(line);
    return readable;
}

// Assessed from the store at every paint, so that it follows each change of
// the records, the birth date and the sex.
void TImmunizeWindow::PaintDue(platform::Surface& dc)
{
    constexpr int titlex = (640 / 3) * 2;
    // One position for each column of DueTable. Headings and cells index it without a check, so a
    // new column there needs an entry here.
    constexpr int columnX[] = {10, 145, 310, 350, 450, 545};
    constexpr int lineHeight = 16;
    const platform::Font* entryFont = dc.CurrentFont();
    const platform::COLORREF entryColor = dc.GetTextColor();
    draw::PaintLogo(dc, 10, 0);
    medical::PaintTitleAndName(dc, titlex, "Immunizations Due");
    // The heading leaves its own font and blue behind; the table is drawn in the ones the window
    // came with.
    dc.SelectFont(entryFont);
    dc.SetTextColor(entryColor);

    const vaccines::Assessment assessment = medical::AssessImmunizations();
    dc.TextOut(10, 72, medical::AsOfLine(assessment));
    const platform::ReadableTable table = medical::DueTable(assessment);
    int y = 90;
    for (std::size_t c = 0; c < table.headings.size(); ++c)
        dc.TextOut(columnX[c], y, table.headings[c]);
    dc.MoveTo(10, y + lineHeight);
    dc.LineTo(630, y + lineHeight);
    // The headings stand at 90, the rule at 106 and the first row at 108. Each row moves the
    // source lines down by 16, so ten rows put them at 268.
    y += lineHeight + 2;
    for (const std::vector<std::string>& row : table.rows) {
        dc.SetTextColor(medical::IsLateRow(row) ? platform::RGB(192, 0, 0) : draw::Blue);
        for (std::size_t c = 0; c < row.size(); ++c)
            dc.TextOut(columnX[c], y, row[c]);
        y += lineHeight;
    }
    dc.SetTextColor(entryColor);
    for (const std::string& line : medical::SourceLines()) {
        dc.TextOut(10, y, line);
        y += lineHeight;
    }

    std::string list;
    for (const std::string& line : medical::RecordLines(assessment))
        list += line + "\r\n";
    if (list.empty())
        list = "Every record counts.";
    // An unchanged list is not set again, so a repaint leaves the box as the reader scrolled it.
    // One character more than the list is asked for, as otherwise an old "AB" would be cut to "A"
    // and pass for a new "A".
    if (DueList && DueList->GetText(list.size() + 1) != list)
        DueList->SetText(list);
    dc.SelectFont(entryFont);
    dc.SetTextColor(entryColor);
}

int TImmunizeWindow::MakeEmptyImmunize()
{
    // The leading :: is needed, because the plain name would find this member again and call it
    // without end. AddRecords goes on only while the result is not 0.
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

// The table commands call this through the kind before they do anything else, so the commands
// below need not open the window themselves.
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

// The kind's remove function takes no record number: the selection list sets SelImmunize before it
// is called.
void TKidFrame::CMDelImmunize()
{
    medical::DeleteRecord(*this, ImmunizeKind);
}
