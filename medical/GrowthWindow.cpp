/*
 * Binds the growth records to the shared table window, dialogs and commands, and adds a chart that
 * can take the table's place. The descriptor GrowthKind goes to the window, both dialogs and the
 * frame's commands, so they work on the same records. ChartShown picks the mode: button handling
 * changes only the state and asks for a repaint, and painting then draws the mode and shows or
 * hides the controls to match. Chart contents are worked out afresh from the store at each use;
 * only the chosen measure is kept between paints.
 */
#include "medical/GrowthWindow.h"

#include "medical/GrowthChart.h"
#include "medical/Paint.h"
#include "medical/TableCommands.h"
#include "shell/Drawing.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>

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

// Count and selection are held as pointers and the window is fetched by a call, so the shared code
// sees their present values, including a null window once it has closed.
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
    .recordDialog = [](platform::Window* parent, const char* name) -> TTableRecordDlg* {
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
    // GrowthKind and the frame reach the window through this global, so leaving it set would hand
    // out a pointer to a destroyed object.
    PGrowthWin = nullptr;
}

void TGrowthWindow::SetupWindow()
{
    TTableWindow::SetupWindow();
    ShowChart = CreateButton(ShowChartId, "Show Chart", 376, 400, 120, 28);
    // Shares its corner with Show Chart, which works because ShowControls never shows both. The
    // caption stays empty until the first chart paint names the next chart.
    NextChart = CreateButton(NextChartId, "", 376, 400, 254, 28);
    ChartList = CreateEdit(ChartListId, "", 440, 72, 190, 320, 8192,
                           platform::ES_MULTILINE | platform::ES_READONLY | platform::WS_BORDER |
                               platform::WS_VSCROLL);
    if (ChartList)
        ChartList->SetName("Points");
    ShowControls();
}

void TGrowthWindow::OnControl(int id, int code)
{
    // In chart mode a page button leads back to the table. The base handler is not reached on this
    // path, so the page number has to be set here.
    if (ChartShown && (id == PageOneId || id == PageTwoId)) {
        ChartShown = false;
        PageNo = id == PageOneId ? 1 : 2;
        Invalidate(true);
    } else if (id == ShowChartId) {
        ChartShown = true;
        Invalidate(true);
    } else if (id == NextChartId) {
        const std::vector<growth::Measure> measures = medical::ChartMeasures(medical::AnalyseGrowth());
        const auto at = std::find(measures.begin(), measures.end(), Chart);
        // Steps through the measures and wraps round: with A, B and C available, A leads to B and
        // C to A. A choice that has dropped out of the list restarts at the first. The list always
        // holds at least one measure, which front() relies on.
        Chart = at == measures.end() || at + 1 == measures.end() ? measures.front() : *(at + 1);
        Invalidate(true);
    } else {
        TTableWindow::OnControl(id, code);
    }
}

std::vector<platform::ContextItem> TGrowthWindow::ContextMenu() const
{
    return {{CM_PrintGrowthChart, "Print Growth Chart"},
            {CM_SaveGrowthChart, "Save Growth Chart as PDF..."}};
}

void TGrowthWindow::OnContextCommand(int id) { Frame()->OnCommand(id); }

void TGrowthWindow::ShowControls()
{
    const auto show = [](platform::Control* control, bool visible) {
        if (control)
            control->Show(visible);
    };
    show(ShowChart, !ChartShown);
    show(NextChart, ChartShown);
    show(ChartList, ChartShown);
    // Page One stays visible as the way back to the table. In table mode both page buttons are
    // left as the base class set them.
    if (ChartShown) {
        show(PageOne, true);
        show(PageTwo, false);
    }
}

void TGrowthWindow::Paint(platform::Surface& dc)
{
    if (ChartShown)
        PaintChart(dc);
    else
        TTableWindow::Paint(dc);
    // OnControl only flips the flag, so this call is what brings the buttons and the list into
    // line with the new mode.
    ShowControls();
}

// The chart is read from the store at every paint, so that it follows
// each change of the records, the birth date and the sex.
void TGrowthWindow::PaintChart(platform::Surface& dc)
{
    constexpr int titlex = (640 / 3) * 2;
    const platform::Font* entryFont = dc.CurrentFont();
    const platform::COLORREF entryColor = dc.GetTextColor();
    draw::PaintLogo(dc, 10, 0);
    medical::PaintTitleAndName(dc, titlex, "Growth Chart");
    // The chart is drawn in the surface's current font, so the font and colour found on entry must
    // be back in place after the title.
    dc.SelectFont(entryFont);
    dc.SetTextColor(entryColor);

    const growth::Analysis analysis = medical::AnalyseGrowth();
    const std::vector<growth::Measure> measures = medical::ChartMeasures(analysis);
    // Stored back so that the Next Chart button steps from the chart on screen. It also guarantees
    // that the search below finds Chart, making at + 1 valid. With a single measure, the next
    // chart is the same one.
    Chart = ShownChart(analysis);
    medical::DrawGrowthChart(dc, {10, 72, 430, 396}, Chart, analysis);

    const auto at = std::find(measures.begin(), measures.end(), Chart);
    const growth::Measure next = at + 1 == measures.end() ? measures.front() : *(at + 1);
    const std::string nextText = "Next Chart: " + medical::ChartName(next, analysis);
    if (NextChart && NextChart->GetText(100) != nextText)
        NextChart->SetText(nextText);

    std::string list = medical::ChartName(Chart, analysis) + "\r\n";
    for (const std::string& line : medical::PointLines(Chart, analysis))
        list += line + "\r\n";
    const std::vector<std::string> notDrawn = medical::NotDrawnLines(Chart, analysis);
    if (!notDrawn.empty()) {
        list += "\r\nNot drawn on this chart:\r\n";
        for (const std::string& line : notDrawn)
            list += line + "\r\n";
    }
    // Written only when the text differs, so a repaint with unchanged records does not disturb
    // someone scrolling through the list.
    if (ChartList && ChartList->GetText(list.size() + 1) != list)
        ChartList->SetText(list);
    dc.SelectFont(entryFont);
    dc.SetTextColor(entryColor);
}

// Leaves Chart untouched, so Describe can name the right chart even before a paint has replaced an
// outdated choice.
growth::Measure TGrowthWindow::ShownChart(const growth::Analysis& analysis) const
{
    const std::vector<growth::Measure> measures = medical::ChartMeasures(analysis);
    return std::find(measures.begin(), measures.end(), Chart) == measures.end() ? measures.front() : Chart;
}

platform::Readable TGrowthWindow::Describe() const
{
    if (!ChartShown)
        return TTableWindow::Describe();
    const growth::Analysis analysis = medical::AnalyseGrowth();
    const growth::Measure shown = ShownChart(analysis);
    const std::string name = medical::ChartName(shown, analysis);
    platform::Readable readable;
    readable.Heading("Growth Chart");
    if (KidInfo)
        readable.Text(std::string(FieldText(KidInfo->Name)));
    readable.Heading(name);
    // Must come before AxesText, which needs a readable sex.
    if (!analysis.sex) {
        readable.Text(medical::NoSexText);
        return readable;
    }
    readable.Text(medical::AxesText(shown, analysis));
    for (const std::string& line : medical::PointLines(shown, analysis))
        readable.Text(line);
    // Covers records missing from any chart, whereas the list beside the chart gives only those
    // missing from the measure shown.
    for (const std::string& line : medical::NotPlottedLines(analysis))
        readable.Text("Not plotted: " + line);
    return readable;
}

int TGrowthWindow::MakeEmptyGrowth()
{
    // The leading :: picks the free function; without it the method would call itself without end.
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
