// The medical tables on a printer of given size: scale factor, heading,
// columns, rules, and the three tables chained in one document.
#include "PrintFixture.h"

#include "printing/PrintJob.h"
#include "printing/ReportFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <tuple>

namespace {

struct Segment {
    int x, y, x2, y2;
    friend bool operator==(const Segment&, const Segment&) = default;
};

std::vector<Segment> Segments(const std::vector<DrawCall>& calls)
{
    std::vector<Segment> segments;
    for (const DrawCall& line : LineCalls(calls))
        segments.push_back({line.x, line.y, line.x2, line.y2});
    return segments;
}

const DrawCall* Logo(const std::vector<DrawCall>& calls)
{
    for (const DrawCall& call : calls)
        if (call.op == DrawCall::Op::StretchBlt)
            return &call;
    return nullptr;
}

// The immunization table on a page 2 400 wide at adjust 1: its columns are
// 477 wide; rules at c0x + k h with the column's offset, and at cmaxX.
constexpr int Width = 2400;
constexpr int Cmax = Width - 5;
constexpr int H = (Cmax - 10) / 5;
constexpr int RuleX[] = {10, 10 + H, 10 + 2 * H - 20, 10 + 3 * H + 30, 10 + 4 * H, Cmax};

// At 96 dpi half a millimetre is less than the 5 units the layout gives.
constexpr int Pad = 5;

struct Metrics {
    int h40;
    int yinc;
    int y0;
};

Metrics TableMetrics(int adjust, int ypos = 0)
{
    const int h40 = LineHeight(Scaled(hKidFont40, adjust));
    return {h40, LineHeight(Scaled(hKidFont30, adjust)), ypos + 3 * h40};
}

}  // namespace

struct ScaleCase {
    int width;
    int yardstick;
    int adjust;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << "page " << c.width << ", yardstick " << c.yardstick;
}

class ScaleFactorTest : public ReportFixture, public ::testing::WithParamInterface<ScaleCase> {};

// The logo is stretched and the fonts made adjust times their size: five
// yardsticks fit across 2 400 units once and across 4 800 units three times;
// on a narrow page it is never less than makes the 20-unit frame font 7
// point type (1 at 96 dpi); a device that measures no yardstick gets
// adjust 0, the fonts their default size and the logo nothing.
TEST_P(ScaleFactorTest, ScalesLogoAndFonts)
{
    const ScaleCase c = GetParam();
    AddImmunizations(1);
    TestPrinter printer(c.width, 20000, c.yardstick);
    const auto calls = Record(printer, &TKidFrame::PrintImmunize);

    const DrawCall* logo = Logo(calls);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->x, c.width / 3 - (215 * c.adjust) / 2);
    EXPECT_EQ(logo->y, 0);
    EXPECT_EQ(logo->x2 - logo->x, 215 * c.adjust);
    EXPECT_EQ(logo->y2 - logo->y, 71 * c.adjust);
    EXPECT_EQ(std::tie(logo->sx, logo->sy, logo->sw, logo->sh), std::make_tuple(0, 0, 215, 71));
    EXPECT_EQ(logo->rop, platform::SRCCOPY);

    EXPECT_EQ(TextCall(calls, "Immunizations").font.height, 40 * c.adjust);
    EXPECT_EQ(TextCall(calls, "Anna Example").font.height, 40 * c.adjust);
    EXPECT_EQ(TextCall(calls, "VACCINE").font.height, 30 * c.adjust);
    EXPECT_EQ(TextCall(calls, "V1").font.height, 30 * c.adjust);
}

INSTANTIATE_TEST_SUITE_P(Pages, ScaleFactorTest,
                         ::testing::Values(ScaleCase{2400, 300, 1}, ScaleCase{4800, 300, 3},
                                           ScaleCase{1514, 300, 1}, ScaleCase{1515, 300, 1},
                                           ScaleCase{10, 300, 1}, ScaleCase{2400, 0, 0}));

class MedicalReportTest : public ReportFixture {};

TEST_F(MedicalReportTest, LeavesTheFontItFoundSelected)
{
    AddGrowthRecords(1);
    TestPrinter printer(Width, 3000, 300);
    printer.SelectFont(hKidFixed);
    Record(printer, &TKidFrame::PrintGrowth);
    EXPECT_EQ(printer.CurrentFont(), hKidFixed);
}

TEST_F(MedicalReportTest, HeadingCentresTitleAndNameOnTwoThirdsOfThirdOfTheWidth)
{
    TestPrinter printer(Width, 3000, 300);
    const auto calls = Record(printer, &TKidFrame::PrintMedical);
    const platform::LogFont font = Scaled(hKidFont40, 1);
    const int titlex = 2 * (Width / 3);
    const DrawCall title = TextCall(calls, "Medical Tests");
    EXPECT_EQ(title.x, titlex - Extent(font, "Medical Tests").cx / 2);
    EXPECT_EQ(title.y, 0);
    const DrawCall name = TextCall(calls, "Anna Example");
    EXPECT_EQ(name.x, titlex - Extent(font, "Anna Example").cx / 2);
    EXPECT_EQ(name.y, LineHeight(font));
}

TEST_F(MedicalReportTest, EmptyTableDrawsTheHeaderBandAlone)
{
    TestPrinter printer(Width, 3000, 300);
    int next = 0;
    const auto calls = Record(printer, &TKidFrame::PrintImmunize, 0, &next);
    const Metrics m = TableMetrics(1);
    const int top = m.y0 - m.yinc;
    const int bottom = m.y0 + 2 * m.yinc;

    std::vector<Segment> expected{{10, top, Cmax, top}, {10, bottom, Cmax, bottom}};
    for (const int x : RuleX)
        expected.push_back({x, top, x, bottom});
    EXPECT_EQ(Segments(calls), expected);
    EXPECT_EQ(next, m.y0 + 4 * m.yinc);
}

// Headers are centred on c0x + (k + 0.5) h plus their shift, truncated
// before half their width is taken off.
TEST_F(MedicalReportTest, HeadersStandOnTheMiddleLineOfTheBand)
{
    TestPrinter printer(Width, 3000, 300);
    const auto calls = Record(printer, &TKidFrame::PrintImmunize);
    const Metrics m = TableMetrics(1);
    const platform::LogFont font = Scaled(hKidFont30, 1);
    const std::tuple<const char*, int> headers[] = {
        {"VACCINE", 10 + H / 2},           {"TYPE", 10 + H + H / 2 - 10},
        {"DATE APPLIED", 10 + 2 * H + H / 2 + 15}, {"REACTION", 10 + 3 * H + H / 2 + 15},
        {"DOCTOR", 10 + 4 * H + H / 2}};
    static_assert(H % 2 == 1, "an odd column width shows the truncation");
    for (const auto& [header, centre] : headers) {
        const DrawCall call = TextCall(calls, header);
        EXPECT_EQ(call.x, centre - Extent(font, header).cx / 2) << header;
        EXPECT_EQ(call.y, m.y0) << header;
    }
}

// The record's fields stand in their cells, the padding right of the
// column's rule and under the rule above; the row is a line and twice the
// padding high.
TEST_F(MedicalReportTest, OneRecordStandsInItsCellsPaddedFromTheRules)
{
    AddImmunizations(1);
    TestPrinter printer(Width, 3000, 300);
    int next = 0;
    const auto calls = Record(printer, &TKidFrame::PrintImmunize, 0, &next);
    const Metrics m = TableMetrics(1);

    const int rowY = m.y0 + 2 * m.yinc;
    const char* fields[] = {"V1", "T1", "A1", "R1", "D1"};
    for (int k = 0; k < 5; ++k) {
        const DrawCall call = TextCall(calls, fields[k]);
        EXPECT_EQ(std::tie(call.x, call.y), std::make_tuple(RuleX[k] + Pad, rowY + Pad)) << fields[k];
    }

    const int bottom = rowY + m.yinc + 2 * Pad;
    std::vector<int> rows;
    for (const Segment& s : Segments(calls))
        if (s.y == s.y2)
            rows.push_back(s.y);
    EXPECT_EQ(rows, (std::vector<int>{m.y0 - m.yinc, rowY, bottom}));
    EXPECT_EQ(next, bottom + 2 * m.yinc);
}

// A value wider than its column wraps within its cell at its blanks, and
// its row grows by the lines it takes; the other cells of the row stay on
// its first line.
TEST_F(MedicalReportTest, WideValueWrapsWithinItsCell)
{
    AddImmunizations(2);
    SetField(Immunizations[0]->Reaction, "Mild fever for two days");
    TestPrinter printer(900, 3000, 150);
    const auto calls = Record(printer, &TKidFrame::PrintImmunize);
    const Metrics m = TableMetrics(1);
    const int h = (895 - 10) / 5;
    const int left = 10 + 3 * h + 30 + Pad;
    const int right = 10 + 4 * h - Pad;

    const int rowY = m.y0 + 2 * m.yinc;
    std::string joined;
    int lines = 0;
    for (const DrawCall& call : TextCalls(calls)) {
        if (call.x != left || call.y < rowY || call.text == "R2")
            continue;
        EXPECT_EQ(call.y, rowY + Pad + lines * m.yinc) << call.text;
        EXPECT_LE(call.x + Extent(call.font, call.text).cx, right) << call.text;
        joined += (lines++ ? " " : "") + call.text;
    }
    EXPECT_GT(lines, 1);
    EXPECT_EQ(joined, "Mild fever for two days");
    EXPECT_EQ(TextCall(calls, "V1").y, rowY + Pad);
    EXPECT_EQ(TextCall(calls, "V2").y, rowY + lines * m.yinc + 2 * Pad + Pad);
}

// A table taller than the page goes on at the top of the next page under
// its header band again; no row is drawn below the page.
TEST_F(MedicalReportTest, TableTallerThanThePageContinuesUnderItsHeaderBand)
{
    AddGrowthRecords(30);
    const Metrics m = TableMetrics(1);
    const int rowHeight = m.yinc + 2 * Pad;
    const int pageHeight = m.y0 + 2 * m.yinc + 10 * rowHeight + rowHeight / 2;
    TestPrinter printer(Width, pageHeight, 300);
    const auto calls = Record(printer, &TKidFrame::PrintGrowth);

    int page = 0;
    std::vector<int> headersOnPage;
    std::vector<int> firstRowOnPage;
    for (const DrawCall& call : calls) {
        if (call.op == DrawCall::Op::NewFrame) {
            ++page;
            continue;
        }
        if (call.op != DrawCall::Op::Text)
            continue;
        EXPECT_LE(call.y + LineHeight(call.font), pageHeight) << call.text;
        if (call.text == "WEIGHT")
            headersOnPage.push_back(page);
        if (call.text[0] == 'D' && call.text != "DATE" && firstRowOnPage.size() == std::size_t(page)) {
            firstRowOnPage.push_back(page);
            EXPECT_EQ(call.y, (page == 0 ? m.y0 + 2 * m.yinc : 3 * m.yinc) + Pad) << call.text;
        }
    }
    EXPECT_EQ(headersOnPage, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(firstRowOnPage, (std::vector<int>{0, 1, 2}));
    EXPECT_NE(FindText(calls, "D30"), nullptr);
}

struct ColumnsCase {
    int (*report)(platform::Surface&, int);
    const char* title;
    std::vector<const char*> headers;
    std::vector<int> ruleX;  // as k h + offset
};

void PrintTo(const ColumnsCase& c, std::ostream* os) { *os << c.title; }

class MedicalColumnsTest : public ReportFixture, public ::testing::WithParamInterface<ColumnsCase> {};

TEST_P(MedicalColumnsTest, RulesStandAtTheColumnsLeftEdges)
{
    const ColumnsCase& c = GetParam();
    TestPrinter printer(Width, 3000, 300);
    const auto calls = Record(printer, c.report);
    const Metrics m = TableMetrics(1);
    const int h = (Cmax - 10) / static_cast<int>(c.headers.size());
    std::vector<int> expected;
    for (std::size_t k = 0; k < c.ruleX.size(); ++k)
        expected.push_back(10 + static_cast<int>(k) * h + c.ruleX[k]);
    expected.push_back(Cmax);
    std::vector<int> columns;
    for (const Segment& s : Segments(calls))
        if (s.x == s.x2) {
            columns.push_back(s.x);
            EXPECT_EQ(std::tie(s.y, s.y2), std::make_tuple(m.y0 - m.yinc, m.y0 + 2 * m.yinc));
        }
    EXPECT_EQ(columns, expected);
    EXPECT_NE(FindText(calls, c.title), nullptr);
    for (const char* header : c.headers)
        EXPECT_NE(FindText(calls, header), nullptr) << header;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, MedicalColumnsTest,
    ::testing::Values(
        ColumnsCase{&TKidFrame::PrintImmunize, "Immunizations",
                    {"VACCINE", "TYPE", "DATE APPLIED", "REACTION", "DOCTOR"}, {0, 0, -20, 30, 0}},
        ColumnsCase{&TKidFrame::PrintMedical, "Medical Tests",
                    {"TEST", "DATE APPLIED", "REACTION", "DOCTOR"}, {0, 0, 20, 20}},
        ColumnsCase{&TKidFrame::PrintGrowth, "Growth Record",
                    {"DATE", "AGE", "HEIGHT", "WEIGHT"}, {0, 20, 20, 20}}),
    [](const auto& info) { return std::string(info.param.title).substr(0, 6); });

// All Medical chains the three tables through ypos: each continues the page
// two lines under the table before, heading repeated, unless its heading
// and rows in the scaled fonts would reach below the page; then it starts
// on a new page.
class AllMedicalTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        AddImmunizations(3);
        AddMedicalTests(2);
        AddGrowthRecords(1);
    }

    // Where the immunizations end, on any page as wide.
    static int ImmunizeEnd()
    {
        TestPrinter probe(Width, 20000, 300);
        return TKidFrame::PrintImmunize(probe, 0);
    }

    // The medical tests table from its heading to its bottom rule.
    static int MedicalHeight()
    {
        const Metrics m = TableMetrics(1);
        return 3 * m.h40 + (2 + 2) * m.yinc + 2 * 2 * Pad;
    }

    static JobResult Print(TestPrinter& printer)
    {
        return PrintDocument(printer, *FindPrintCommand(1102));
    }
};

TEST_F(AllMedicalTest, ThreeTablesOnOnePage)
{
    TestPrinter printer(Width, 20000, 300);
    EXPECT_EQ(Print(printer), JobResult::Printed);
    EXPECT_EQ(printer.steps,
              (std::vector<std::string>{"StartDoc Nurvel All Medical", "NewFrame", "EndDoc"}));

    const auto calls = printer.Calls();
    const int immunizeEnd = ImmunizeEnd();
    const Metrics medical = TableMetrics(1, immunizeEnd);
    EXPECT_EQ(TextCall(calls, "Immunizations").y, 0);
    EXPECT_EQ(TextCall(calls, "Medical Tests").y, immunizeEnd);
    // Two rows under the band, each a line and its padding high.
    EXPECT_EQ(TextCall(calls, "Growth Record").y, medical.y0 + (2 + 2 + 2) * medical.yinc + 2 * 2 * Pad);
    std::vector<int> logos;
    for (const DrawCall& call : calls)
        if (call.op == DrawCall::Op::StretchBlt)
            logos.push_back(call.y);
    EXPECT_EQ(logos.size(), 3u);
}

struct BreakCase {
    int spare;  // page height less what the medical tests need
    bool newPage;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << "spare " << c.spare; }

class AllMedicalBreakTest : public AllMedicalTest, public ::testing::WithParamInterface<BreakCase> {
};

TEST_P(AllMedicalBreakTest, NewPageExactlyWhenTheNextTableWouldNotFit)
{
    const BreakCase c = GetParam();
    const int immunizeEnd = ImmunizeEnd();
    // The page's foot takes its band below what the reports are given.
    TestPrinter probe(Width, 20000, 300);
    const int foot = 20000 - report::Pages(probe, "Nurvel All Medical", 0).GetDeviceCaps(platform::VERTRES);
    ASSERT_GT(foot, 0);
    TestPrinter printer(Width, immunizeEnd + MedicalHeight() + c.spare + foot, 300);
    Print(printer);
    const auto calls = printer.Calls();
    const auto title = std::find_if(calls.begin(), calls.end(), [](const DrawCall& call) {
        return call.op == DrawCall::Op::Text && call.text == "Medical Tests";
    });
    ASSERT_NE(title, calls.end());
    const bool pageEndedBefore = std::any_of(calls.begin(), title, [](const DrawCall& call) {
        return call.op == DrawCall::Op::NewFrame;
    });
    EXPECT_EQ(pageEndedBefore, c.newPage);
    EXPECT_EQ(title->y, c.newPage ? 0 : immunizeEnd);
}

INSTANTIATE_TEST_SUITE_P(Bounds, AllMedicalBreakTest,
                         ::testing::Values(BreakCase{0, false}, BreakCase{-1, true}),
                         [](const auto& info) { return info.param.newPage ? "Breaks" : "Fits"; });

// On a 1200 dpi page the scale factor is 7: every row of three full tables
// lies on a page, none below its bottom.
TEST_F(AllMedicalTest, FullTablesLoseNoRowBelowThePage)
{
    AddImmunizations(29);
    AddMedicalTests(30);
    AddGrowthRecords(31);
    const int yardstick = Extent(hKidFont30->Description(), report::DateYardstick).cx;
    TestPrinter printer(9583, 13699, yardstick);
    EXPECT_EQ(Print(printer), JobResult::Printed);
    const auto calls = printer.Calls();
    int pageEnds = 0;
    int lastRows = 0;
    for (const DrawCall& call : calls) {
        pageEnds += call.op == DrawCall::Op::NewFrame;
        if (call.op == DrawCall::Op::Text) {
            EXPECT_LE(call.y + LineHeight(call.font), 13699) << call.text;
            lastRows += call.text == "V32" || call.text == "N32" || call.text == "W32";
        }
    }
    EXPECT_EQ(lastRows, 3);
    // No two of the tables fit on one page: each has its own.
    EXPECT_EQ(pageEnds, 3);
}

class FrameTextTest : public ReportFixture {};

// A report's text is drawn on a transparent background: a text that starts
// inside another one, as a value running on into the next column did,
// hides none of it; the report leaves the device's own mode as it was.
TEST_F(FrameTextTest, TextDrawnLaterHidesNothing)
{
    platform::qt::QtSurface surface(600, 100);
    surface.SetBkColor(platform::RGB(255, 255, 255));
    const std::string text = "WWWWWWWW";
    int width = 0;
    int covered = 0;
    {
        report::Frame frame(surface);
        surface.TextOut(0, 0, text);
        width = surface.GetTextExtent(text).cx;
        std::string blanks = " ";
        while (surface.GetTextExtent(blanks).cx < width / 2)
            blanks += ' ';
        surface.TextOut(width / 2, 0, blanks);
        covered = surface.GetTextExtent(blanks).cx;
    }
    ASSERT_GT(width, 0);
    ASSERT_GE(width / 2 + covered, width);
    const QImage& image = *surface.Image();
    int dark = 0;
    for (int x = width / 2; x < width; ++x)
        for (int y = 0; y < image.height(); ++y)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 0);
    EXPECT_EQ(surface.SetBkMode(platform::OPAQUE), platform::OPAQUE);
}
