// The immunization, medical test and growth reports: one ruled table under
// the report heading, told apart by their columns.
#include "medical/TableKind.h"
#include "printing/ReportFrame.h"
#include "shell/Drawing.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// Column k (from 0) of a table whose columns are h wide. Its header is
// centred on c0x + (k + 0.5) h + headerShift, computed in floating point and
// truncated; its left rule stands at c0x + k h + ruleOffset, and its field
// text starts the frame's padding right of that rule. The offsets are
// device units.
struct ReportColumn {
    const char* header;
    int headerShift;
    int ruleOffset;
    FieldAccess field;
};

struct TableReport {
    const char* title;
    const std::int16_t* count;
    std::span<const ReportColumn> columns;
};

template <auto Member>
constexpr FieldAccess Immunize = RecordField<Immunizations, Member>;
template <auto Member>
constexpr FieldAccess Medical = RecordField<MedicalTests, Member>;
template <auto Member>
constexpr FieldAccess Growth = RecordField<GrowthRecords, Member>;

constexpr ReportColumn ImmunizeColumns[] = {
    {"VACCINE", 0, 0, Immunize<&Immunization::Vaccine>},
    {"TYPE", -10, 0, Immunize<&Immunization::Type>},
    {"DATE APPLIED", 15, -20, Immunize<&Immunization::Applied>},
    {"REACTION", 15, 30, Immunize<&Immunization::Reaction>},
    {"DOCTOR", 0, 0, Immunize<&Immunization::Doctor>},
};

constexpr ReportColumn MedicalColumns[] = {
    {"TEST", 0, 0, Medical<&MedicalTest::Name>},
    {"DATE APPLIED", 0, 0, Medical<&MedicalTest::Applied>},
    {"REACTION", 20, 20, Medical<&MedicalTest::Reaction>},
    {"DOCTOR", 0, 20, Medical<&MedicalTest::Doctor>},
};

constexpr ReportColumn GrowthColumns[] = {
    {"DATE", 0, 0, Growth<&GrowthRecord::Date>},
    {"AGE", 20, 20, Growth<&GrowthRecord::Age>},
    {"HEIGHT", 0, 20, Growth<&GrowthRecord::Height>},
    {"WEIGHT", 0, 20, Growth<&GrowthRecord::Weight>},
};

const TableReport ImmunizeReport = {
    .title = "Immunizations", .count = &NumImmunize, .columns = ImmunizeColumns};
const TableReport MedicalReport = {
    .title = "Medical Tests", .count = &NumMedical, .columns = MedicalColumns};
const TableReport GrowthReport = {
    .title = "Growth Record", .count = &NumGrowth, .columns = GrowthColumns};

void Rule(platform::Surface& hDC, int x, int y, int x2, int y2)
{
    hDC.MoveTo(x, y);
    hDC.LineTo(x2, y2);
}

// A box whose header band is three lines high, with the headers on its
// middle line, then one ruled row per record, its fields wrapped within
// their cells and the row as high as its tallest cell. A row that would
// fall below the page starts the next one under the header band again.
// Returns the y two lines below the table's bottom rule.
int PrintTable(platform::Surface& hDC, int ypos, const TableReport& report)
{
    const int count = *report.count;
    report::Frame frame(hDC);
    constexpr int c0x = 10;
    const int cmaxX = frame.MaxX() - 5;
    const int nvert = static_cast<int>(report.columns.size());
    const int horizsize = (cmaxX - c0x) / nvert;
    const int pad = frame.Padding();
    const auto ruleX = [&](int k) {
        return k < nvert ? c0x + k * horizsize + report.columns[k].ruleOffset : cmaxX;
    };

    const int h40 = frame.LineHeight(hKidFont40);
    const int yinc = frame.LineHeight(hKidFont30);
    std::vector<std::vector<std::vector<std::string>>> rows(count);
    std::vector<int> heights(count);
    int tableHeight = 3 * yinc;
    for (int i = 0; i < count; ++i) {
        std::size_t lines = 1;
        for (int k = 0; k < nvert; ++k) {
            rows[i].push_back(frame.Wrap(medical::TextOf(report.columns[k].field(i)),
                                         ruleX(k + 1) - ruleX(k) - 2 * pad));
            lines = std::max(lines, rows[i].back().size());
        }
        heights[i] = static_cast<int>(lines) * yinc + 2 * pad;
        tableHeight += heights[i];
    }
    // From the heading down to the table's bottom rule.
    frame.Continue(ypos, 3 * h40 - yinc + tableHeight);

    frame.CentredHeading(report.title, ypos);
    frame.Select(hKidFont30);
    // The header band from top on; the y of the rule under it.
    const auto band = [&](int top) {
        for (int k = 0; k < nvert; ++k) {
            const ReportColumn& column = report.columns[k];
            const int centre = static_cast<int>(
                c0x + static_cast<long double>(horizsize) * (k + 0.5) + column.headerShift);
            draw::TextOutCentred(hDC, centre, top + yinc, column.header);
        }
        Rule(hDC, c0x, top, cmaxX, top);
        Rule(hDC, c0x, top + 3 * yinc, cmaxX, top + 3 * yinc);
        return top + 3 * yinc;
    };
    const auto verticals = [&](int top, int bottom) {
        for (int k = 0; k <= nvert; ++k)
            Rule(hDC, ruleX(k), top, ruleX(k), bottom);
    };

    int top = ypos + 3 * h40 - yinc;
    int y = band(top);
    for (int i = 0; i < count; ++i) {
        if (y > top + 3 * yinc && !frame.Fits(y, heights[i])) {
            verticals(top, y);
            frame.NewPage(y);
            top = y;
            y = band(top);
        }
        for (int k = 0; k < nvert; ++k) {
            int lineY = y + pad;
            for (const std::string& line : rows[i][k]) {
                hDC.TextOut(ruleX(k) + pad, lineY, line);
                lineY += yinc;
            }
        }
        y += heights[i];
        Rule(hDC, c0x, y, cmaxX, y);
    }
    verticals(top, y);
    return y + 2 * yinc;
}

}  // namespace

int TKidFrame::PrintImmunize(platform::Surface& hDC, int ypos)
{
    return PrintTable(hDC, ypos, ImmunizeReport);
}

int TKidFrame::PrintMedical(platform::Surface& hDC, int ypos)
{
    return PrintTable(hDC, ypos, MedicalReport);
}

int TKidFrame::PrintGrowth(platform::Surface& hDC, int ypos)
{
    return PrintTable(hDC, ypos, GrowthReport);
}
