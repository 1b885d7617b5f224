// The immunization, medical test and growth reports: one ruled table under
// the report heading, told apart by their columns.
#include "medical/TableKind.h"
#include "printing/ReportFrame.h"
#include "shell/Drawing.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"

#include <cstdint>
#include <span>

namespace {

// Column k (from 0) of a table whose columns are h wide. Its header is
// centred on c0x + (k + 0.5) h + headerShift, computed in floating point and
// truncated; its field text starts at c0x + k h + textOffset and its left
// rule stands at c0x + k h + ruleOffset. The offsets are device units.
struct ReportColumn {
    const char* header;
    int headerShift;
    int textOffset;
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
    {"VACCINE", 0, 5, 0, Immunize<&Immunization::Vaccine>},
    {"TYPE", -10, 5, 0, Immunize<&Immunization::Type>},
    {"DATE APPLIED", 15, -15, -20, Immunize<&Immunization::Applied>},
    {"REACTION", 15, 35, 30, Immunize<&Immunization::Reaction>},
    {"DOCTOR", 0, 5, 0, Immunize<&Immunization::Doctor>},
};

constexpr ReportColumn MedicalColumns[] = {
    {"TEST", 0, 5, 0, Medical<&MedicalTest::Name>},
    {"DATE APPLIED", 0, 5, 0, Medical<&MedicalTest::Applied>},
    {"REACTION", 20, 25, 20, Medical<&MedicalTest::Reaction>},
    {"DOCTOR", 0, 25, 20, Medical<&MedicalTest::Doctor>},
};

constexpr ReportColumn GrowthColumns[] = {
    {"DATE", 0, 5, 0, Growth<&GrowthRecord::Date>},
    {"AGE", 20, 25, 20, Growth<&GrowthRecord::Age>},
    {"HEIGHT", 0, 25, 20, Growth<&GrowthRecord::Height>},
    {"WEIGHT", 0, 25, 20, Growth<&GrowthRecord::Weight>},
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
// middle line, then one ruled line per record, each record's text on the
// rule above it. The table is never split: what falls below the page is
// lost. Returns the y two lines below the table's bottom rule.
int PrintTable(platform::Surface& hDC, int ypos, const TableReport& report)
{
    const int count = *report.count;
    report::Frame frame(hDC);
    // From the heading down to the table's bottom rule.
    frame.Continue(ypos, 3 * frame.LineHeight(hKidFont40) + (count + 2) * frame.LineHeight(hKidFont30));
    constexpr int c0x = 10;
    const int cmaxX = frame.MaxX() - 5;
    const int nvert = static_cast<int>(report.columns.size());
    const int horizsize = (cmaxX - c0x) / nvert;

    const int h40 = frame.CentredHeading(report.title, ypos);
    const int c0y = ypos + 3 * h40;

    frame.Select(hKidFont30);
    int yinc = 0;
    for (int k = 0; k < nvert; ++k) {
        const ReportColumn& column = report.columns[k];
        const int centre = static_cast<int>(
            c0x + static_cast<long double>(horizsize) * (k + 0.5) + column.headerShift);
        const int height = draw::TextOutCentred(hDC, centre, c0y, column.header);
        if (k == 0)
            yinc = height;
    }

    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < nvert; ++k) {
            const ReportColumn& column = report.columns[k];
            hDC.TextOut(c0x + k * horizsize + column.textOffset, c0y + (i + 2) * yinc,
                        medical::TextOf(column.field(i)));
        }
    }

    // The rules come after the texts and cross any text that runs on.
    Rule(hDC, c0x, c0y - yinc, cmaxX, c0y - yinc);
    for (int i = 0; i <= count; ++i)
        Rule(hDC, c0x, c0y + (i + 2) * yinc, cmaxX, c0y + (i + 2) * yinc);
    const int cmaxY = c0y + (count + 2) * yinc;
    for (int k = 0; k < nvert; ++k) {
        const int x = c0x + k * horizsize + report.columns[k].ruleOffset;
        Rule(hDC, x, c0y - yinc, x, cmaxY);
    }
    Rule(hDC, cmaxX, c0y - yinc, cmaxX, cmaxY);

    return cmaxY + 2 * yinc;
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
