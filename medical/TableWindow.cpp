/*
 * Paints one medical table as a ruled grid over one or two pages and gives the same content as
 * readable text. ShownPage turns the record count and PageNo into a range of indexes, and both
 * Paint and Describe take their rows from it, so they agree on the page. The button handlers
 * change PageNo and ask for a repaint; Paint then decides which button is visible. Headings,
 * widths and fields come from the kind, and the records are read through its accessors at each
 * call.
 */
#include "medical/TableWindow.h"

#include "medical/Paint.h"
#include "shell/Drawing.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstdio>
#include <string>
#include <vector>

using draw::Scaled;

// The window keeps a reference to the kind, so the kind must outlive it.
TTableWindow::TTableWindow(TKidFrame* frame, const TableKind& kind)
    : TKidChildWindow(frame, kind.caption, kind.menu), m_kind(kind)
{
}

void TTableWindow::SetupWindow()
{
    // Both buttons lie on the same spot; the paint shows at most one.
    PageOne = CreateButton(PageOneId, "Show Page One", 246, 400, 120, 28);
    PageTwo = CreateButton(PageTwoId, "Show Page Two", 246, 400, 120, 28);
    PageNo = 1;
    TKidChildWindow::SetupWindow();
}

void TTableWindow::OnControl(int id, int code)
{
    if (id == PageOneId)
        HandleBtnOne();
    else if (id == PageTwoId)
        HandleBtnTwo();
    else
        TKidChildWindow::OnControl(id, code);
}

void TTableWindow::HandleBtnOne()
{
    // A click for the page already shown changes nothing and so costs no repaint.
    if (PageNo == 2) {
        PageNo = 1;
        Invalidate(true);
    }
}

void TTableWindow::HandleBtnTwo()
{
    if (PageNo == 1) {
        PageNo = 2;
        Invalidate(true);
    }
}

namespace {

constexpr int RowsPerPage = 16;

void ShowButton(platform::Button* button, bool visible)
{
    if (button)
        button->Show(visible);
}

std::string PageLabel(int pageNo, int pages)
{
    // The longest int prints as 11 characters, so 5 + 11 + 4 + 11 and the NUL fill the 32 bytes
    // exactly.
    char label[32];
    std::snprintf(label, sizeof label, "Page %d of %d", pageNo, pages);
    return label;
}

}  // namespace

// A table that fits on one page shows it whatever page was asked for.
TTableWindow::Page TTableWindow::ShownPage() const
{
    const int count = *m_kind.count;
    if (count <= RowsPerPage)
        return {0, count, 1};
    // With 20 records page one is [0, 16) and page two [16, 20); a PageNo other than 1 gives the
    // second.
    return PageNo == 1 ? Page{0, RowsPerPage, 2} : Page{RowsPerPage, count, 2};
}

platform::Readable TTableWindow::Describe() const
{
    platform::Readable readable;
    readable.Heading(m_kind.title);
    if (KidInfo)
        readable.Text(std::string(FieldText(KidInfo->Name)));
    platform::ReadableTable table;
    for (const TableColumn& column : m_kind.columns)
        table.headings.emplace_back(column.heading);
    const Page page = ShownPage();
    for (int i = page.start; i < page.stop; ++i) {
        std::vector<std::string>& row = table.rows.emplace_back();
        for (const TableColumn& column : m_kind.columns)
            row.emplace_back(medical::TextOf(column.field(i)));
    }
    readable.Table(std::move(table));
    // Describe is const and cannot reset PageNo as Paint does, so a single page is numbered 1
    // here.
    readable.Text(PageLabel(page.pages == 1 ? 1 : PageNo, page.pages));
    return readable;
}

void TTableWindow::Paint(platform::Surface& dc)
{
    constexpr int MaxX = 640;
    constexpr int MaxY = 480;
    constexpr int c0x = 10;
    constexpr int nhoriz = 20;
    const int c0y = Scaled(MaxY, 0.15);
    const int cmaxX = Scaled(MaxX, m_kind.rightEdge);
    int cmaxY = Scaled(MaxY, 0.85);
    const int nvert = static_cast<int>(m_kind.columns.size());
    // The kind must have at least one column, since their number divides the width.
    const int horizsize = (cmaxX - c0x) / nvert;
    const int vertsize = (cmaxY - c0y) / nhoriz;
    const int titlex = (MaxX / 3) * 2;

    const platform::Font* entryFont = dc.CurrentFont();
    const platform::COLORREF entryColor = dc.GetTextColor();

    draw::PaintLogo(dc, 10, 0);
    medical::PaintTitleAndName(dc, titlex, m_kind.title);
    dc.SelectFont(entryFont);
    dc.SetTextColor(entryColor);

    for (const TableColumn& column : m_kind.columns) {
        const int centre = static_cast<int>(c0x + static_cast<long double>(horizsize) * column.centre +
                                            column.shift);
        draw::TextOutCentred(dc, centre, c0y + 2 * vertsize, column.heading);
    }

    dc.SetTextColor(draw::Blue);

    const auto [StartIt, StopIt, pages] = ShownPage();
    // Once deletions leave 16 records or fewer, this keeps a later return to two pages from
    // opening on the second.
    if (pages == 1)
        PageNo = 1;
    ShowButton(PageOne, pages == 2 && PageNo == 2);
    ShowButton(PageTwo, pages == 2 && PageNo == 1);
    dc.TextOut(510, 405, PageLabel(PageNo, pages));

    // Each row text stands 5 pixels right of its column's left rule.
    for (int i = StartIt, j = 0; i < StopIt; ++i, ++j) {
        const int y = c0y + (j + 4) * vertsize;
        int x = c0x;
        for (const TableColumn& column : m_kind.columns) {
            dc.TextOut(x + 5, y, medical::TextOf(column.field(i)));
            // The vertical rules below advance by the same sum; change both together or the texts
            // leave their columns.
            x += horizsize + column.widen;
        }
    }

    dc.SetTextColor(entryColor);

    dc.MoveTo(c0x, c0y);
    dc.LineTo(cmaxX, c0y);
    int y = c0y;
    for (int k = 4; k <= nhoriz; ++k) {
        y = c0y + k * vertsize;
        dc.MoveTo(c0x, y);
        dc.LineTo(cmaxX, y);
    }
    dc.MoveTo(c0x, y);
    dc.LineTo(cmaxX, y);
    // Integer division makes the rows 16 high, so the last rule lies 320 below c0y, short of the
    // height first allowed; the vertical rules must end there.
    cmaxY = y;
    int x = c0x;
    for (const TableColumn& column : m_kind.columns) {
        dc.MoveTo(x, c0y);
        dc.LineTo(x, cmaxY);
        x += horizsize + column.widen;
    }
    dc.MoveTo(cmaxX, c0y);
    dc.LineTo(cmaxX, cmaxY);

    dc.SelectFont(entryFont);
    dc.SetTextColor(entryColor);
}
