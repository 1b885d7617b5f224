// The growth chart report on pages of A4, Letter and landscape shape: its
// charts, table and reasons, every text on the page and none over another.
#include "PrintFixture.h"

#include "medical/GrowthWindow.h"
#include "platform/testing/Script.h"
#include "platform/Win1252.h"
#include "printing/PrintJob.h"
#include "store/RecordFile.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace {

// Appends one record to the store and fills its four fields with the text as given, so units and
// spelling stay as the test wrote them. The makers below call it in date order.
void AddMeasurement(const char* date, const char* age, const char* height, const char* weight)
{
    // A failed assertion returns from this helper only. The test is marked as failed, but the
    // caller goes on with its next measurement.
    ASSERT_TRUE(MakeEmptyGrowth());
    // The new record is taken to be the last one, so NumGrowth has to count it already when this
    // line runs.
    GrowthRecord& record = *GrowthRecords[NumGrowth - 1];
    SetField(record.Date, date);
    SetField(record.Age, age);
    SetField(record.Height, height);
    SetField(record.Weight, weight);
}

// A boy measured in inches and pounds from birth to 7 years, one height
// written so that it cannot be read.
void PoundsAndInches()
{
    SetField(KidInfo->Gender, "Male");
    SetField(KidInfo->BirthDate, "03/14/2017");
    AddMeasurement("03/14/2017", "Birth", "20 in", "7 lb 6 oz");
    AddMeasurement("03/20/2018", "1 year", "30 in", "22 lb");
    // The height has no readable number, but the weight beside it does. The first test expects the
    // text both in the table and, with this date, among the reasons under "Not plotted:".
    AddMeasurement("03/18/2019", "2 years", "about 3 ft", "27 lb");
    AddMeasurement("03/16/2020", "3 years", "38 in", "31 lb");
    AddMeasurement("03/20/2024", "7 years", "49 in", "52 lb");
}

// 32 measurements from birth to 18 years, a year or less apart.
void ThirtyTwoRecords()
{
    SetField(KidInfo->Gender, "F");
    SetField(KidInfo->BirthDate, "2000-01-01");
    for (int i = 0; i < 32; ++i) {
        // The first 14 records lie a quarter year apart, from 0 to 3.25 years. The other 18 run
        // from 3.5 (i = 14) to 3.5 + 17 * 14.5 / 17 = 18 years (i = 31), about 0.85 years apart.
        const double years = i < 14 ? i / 4.0 : 3.5 + (i - 14) * 14.5 / 17;
        // The fraction of the year times 12 is cut to 0 to 11, so the month stays within 1 to 12.
        // For i = 1, 0.25 years gives 3 and so month 4: "2000-04-01".
        const int month = 1 + static_cast<int>((years - static_cast<int>(years)) * 12);
        char date[32], height[20], weight[20];
        std::snprintf(date, sizeof date, "%04d-%02d-01", 2000 + static_cast<int>(years), month);
        // The faster early growth ends at 2 years, where 12 * 2 equals the fixed 24, so the
        // heights do not jump. They go from 50.0 cm at birth to 185.6 cm at 18 years.
        std::snprintf(height, sizeof height, "%.1f cm", 50 + 6.2 * years + (years < 2 ? 12 * years : 24));
        // The same shape with its bend at 1 year, where 5 * 1 meets the fixed 5: 3.3 kg at birth,
        // 55.1 kg at 18 years.
        std::snprintf(weight, sizeof weight, "%.1f kg", 3.3 + 2.6 * years + (years < 1 ? 5 * years : 5));
        // The age is left empty, so the record tells it only by its date against the birth date.
        AddMeasurement(date, "", height, weight);
    }
}

// A girl measured from birth to 18 years in mixed units, one weight at 8
// years written "250 kg": an entry error the WHO's limits flag.
void GirlToEighteen()
{
    SetField(KidInfo->Gender, "Female");
    SetField(KidInfo->BirthDate, "05/10/2006");
    // Each row is date, height and weight. The "250 kg" stands beside 128 cm, which makes a BMI of
    // 250 / 1.28² = 152.6, the value FlaggedAtTheEdge looks for in the BMI chart.
    const char* records[][3] = {
        {"05/10/2006", "49.5 cm", "3.3 kg"},    {"07/10/2006", "22.5 in", "12 lb 2 oz"},
        {"09/10/2006", "62 cm", "6.4 kg"},      {"11/10/2006", "65.5 cm", "16 lb"},
        {"02/10/2007", "70 cm", "8.2 kg"},      {"05/10/2007", "29.5 in", "9 kg"},
        {"11/10/2007", "80 cm", "10.2 kg"},     {"05/10/2008", "86 cm", "11.5 kg"},
        {"05/10/2009", "37.5 in", "31 lb"},     {"05/10/2010", "102 cm", "16 kg"},
        {"05/10/2011", "109 cm", "18 kg"},      {"05/10/2012", "45.5 in", "44 lb"},
        {"05/10/2013", "122 cm", "22.5 kg"},    {"05/10/2014", "128 cm", "250 kg"},
        {"05/10/2015", "133 cm", "28 kg"},      {"05/10/2016", "138 cm", "31.5 kg"},
        {"05/10/2017", "4 ft 8 in", "82 lb"},   {"05/10/2018", "151 cm", "41 kg"},
        {"05/10/2019", "157 cm", "46 kg"},      {"05/10/2020", "160 cm", "50 kg"},
        {"05/10/2022", "162.5 cm", "54 kg"},    {"05/10/2024", "163 cm", "56 kg"},
    };
    for (const auto& [date, height, weight] : records)
        AddMeasurement(date, "", height, weight);
}

// A boy first measured at 11 years.
void OnlyAfterTen()
{
    SetField(KidInfo->Gender, "Male");
    SetField(KidInfo->BirthDate, "2010-02-01");
    // 36 kg at 142 cm is a BMI of 36 / 1.42² = 17.85, printed as the "17.9" that ChartCases lists.
    AddMeasurement("2021-02-01", "", "142 cm", "36 kg");
    AddMeasurement("2023-02-01", "", "156 cm", "45 kg");
    AddMeasurement("2025-02-01", "", "170 cm", "58 kg");
}

// A girl measured once, at one year.
void OneRecord()
{
    SetField(KidInfo->Gender, "Female");
    SetField(KidInfo->BirthDate, "2021-03-01");
    // FlaggedAtTheEdge has many points to spread an axis over, this child has one. ReadableRange
    // takes its limits from this 75.1 cm, so the two have to change together.
    AddMeasurement("2022-03-01", "", "75.1 cm", "9.2 kg");
}

// A boy measured lying under 2 years and standing after: points in both
// tables of weight-for-length/height.
void LyingAndStanding()
{
    // The ages are 0, 6 months, 1, 3 and 4 years, so three points fall under 2 years and two
    // after. BothTables counts all five in one chart.
    SetField(KidInfo->Gender, "Male");
    SetField(KidInfo->BirthDate, "2019-06-01");
    AddMeasurement("2019-06-01", "", "49 cm", "3.3 kg");
    AddMeasurement("2019-12-01", "", "67 cm", "7.9 kg");
    AddMeasurement("2020-06-01", "", "75.5 cm", "9.6 kg");
    AddMeasurement("2022-06-01", "", "96 cm", "14.3 kg");
    AddMeasurement("2023-06-01", "", "103 cm", "16.3 kg");
}

struct Page {
    const char* name;
    int width;
    int height;
};

// Printable areas of a 600 dpi printer less its margins.
constexpr Page Pages[] = {
    {"A4", 4700, 6800},
    {"Letter", 4900, 6300},
    {"A4 landscape", 6800, 4700},
};

// The rectangle a text covers on its page. The right and bottom edges are the first positions past
// the text, so two boxes may share an edge without overlapping.
struct Box {
    int left, top, right, bottom;
    std::string text;
};

// Each page's text boxes, as the printer measures them in their fonts.
std::vector<std::vector<Box>> TextBoxes(const std::vector<DrawCall>& calls)
{
    // The list starts with one page, so texts drawn before the first NewFrame have a place to go.
    // Keeping pages apart matters because texts at the same position on two pages do not cover
    // each other.
    std::vector<std::vector<Box>> pages(1);
    for (const DrawCall& call : calls) {
        if (call.op == DrawCall::Op::NewFrame)
            pages.emplace_back();
        if (call.op != DrawCall::Op::Text)
            continue;
        // The call's x and y are taken as the text's top left corner, and the size is measured in
        // the font the call was drawn with. Another font would give a box that does not match the
        // page.
        const platform::Size size = Extent(call.font, call.text);
        pages.back().push_back({call.x, call.y, call.x + size.cx, call.y + size.cy, call.text});
    }
    return pages;
}

// Lines and rectangles are only held to the page's edges, as they may well cross each other. Texts
// are held to the edges and also compared in pairs within their page.
void ExpectOnThePageAndApart(const std::vector<DrawCall>& calls, const Page& page)
{
    for (const DrawCall& call : calls) {
        if (call.op == DrawCall::Op::Line || call.op == DrawCall::Op::Rectangle) {
            // A line may be drawn in either direction, so the smaller and the larger end are
            // picked before they are compared with the page.
            EXPECT_GE(std::min(call.x, call.x2), 0) << page.name;
            EXPECT_LE(std::max(call.x, call.x2), page.width) << page.name;
            EXPECT_GE(std::min(call.y, call.y2), 0) << page.name;
            EXPECT_LE(std::max(call.y, call.y2), page.height) << page.name;
        }
    }
    for (const std::vector<Box>& boxes : TextBoxes(calls)) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= page.width && a.bottom <= page.height)
                << page.name << ": \"" << a.text << "\" at " << a.left << ", " << a.top << " to " << a.right
                << ", " << a.bottom;
            // Starting at i + 1 compares each pair once and no box with itself.
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& b = boxes[j];
                // Two boxes are apart as soon as one direction separates them. A box ending at x =
                // 180 and one starting at 180 are apart; one starting at 179 is over it if their
                // heights overlap too.
                const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
                                   b.bottom <= a.top;
                EXPECT_TRUE(apart) << page.name << ": \"" << a.text << "\" over \"" << b.text << '"';
            }
        }
    }
}

// Joins the texts of all pages into one list, so a table row may run on to a later page and still
// be found by Has.
std::vector<std::string> Texts(const std::vector<DrawCall>& calls)
{
    std::vector<std::string> texts;
    for (const DrawCall& call : TextCalls(calls))
        texts.push_back(call.text);
    return texts;
}

// Matches the whole text of a single drawing call. "BMI" is therefore not found in "BMI-for-age
// (kg/m²), girls", and a text drawn in two pieces is not found at all.
bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

// The first test expects "Anna Example" on the page without setting a name, so the fixture has to
// supply the child. Tests that empty the store must set the name again.
class GrowthChartReportTest : public ReportFixture {};

TEST_F(GrowthChartReportTest, ChartsTableAndReasonsStayOnEveryPage)
{
    PoundsAndInches();
    for (const Page& page : Pages) {
        // A new printer for each page shape, while the records stay the same. The report has to
        // fit the same content to every shape.
        TestPrinter printer(page.width, page.height, 300);
        const std::vector<DrawCall> calls = Record(printer, &TKidFrame::PrintGrowthChart);
        const std::vector<std::string> texts = Texts(calls);
        // The headings are expected in pounds and inches because this child's records are written
        // so. The metric records of the next test give kg and cm.
        for (const char* text :
             {"Growth Chart", "Anna Example", "Weight-for-age (lb), boys", "Length/height-for-age (in), boys",
              "WHO Child Growth Standards: birth to 60 months", "WHO Growth Reference 2007: from 60 months",
              "3rd", "50th", "97th", "DATE", "AGE", "WEIGHT", "PERCENTILE", "HEIGHT", "7 lb 6 oz",
              "about 3 ft", "Not plotted:", "03/18/2019: height \"about 3 ft\" not understood"})
            EXPECT_TRUE(Has(texts, text)) << page.name << ": " << text;
        ExpectOnThePageAndApart(calls, page);
    }
}

// Every one of 32 measurements is listed, on any page shape.
TEST_F(GrowthChartReportTest, ThirtyTwoMeasurementsAreAllListed)
{
    ThirtyTwoRecords();
    for (const Page& page : Pages) {
        TestPrinter printer(page.width, page.height, 300);
        const std::vector<DrawCall> calls = Record(printer, &TKidFrame::PrintGrowthChart);
        const std::vector<std::string> texts = Texts(calls);
        // The loop reads the expected texts back from the store, so the table has to show dates
        // and weights exactly as they were entered.
        for (int i = 0; i < NumGrowth; ++i) {
            EXPECT_TRUE(Has(texts, std::string(FieldText(GrowthRecords[i]->Date)))) << page.name << ' ' << i;
            EXPECT_TRUE(Has(texts, std::string(FieldText(GrowthRecords[i]->Weight)))) << page.name << ' ' << i;
        }
        EXPECT_TRUE(Has(texts, "Weight-for-age (kg), girls")) << page.name;
        EXPECT_TRUE(Has(texts, "Length/height-for-age (cm), girls")) << page.name;
        ExpectOnThePageAndApart(calls, page);
    }
}

// One chart of the report's drawing calls: from its heading to the next.
struct DrawnChart {
    // The heading's full text with its unit and "boys" or "girls". ChartOf compares all of it.
    std::string heading;
    // Everything drawn after the heading and before the next one, page breaks included. The
    // heading's own call is not among them.
    std::vector<DrawCall> calls;
    // Keeps its initial value if the chart has no black rectangle, so ExpectReadable asserts that
    // it has a width before it measures anything against it.
    DrawCall plot;  // the frame: the first rectangle in black
};

// The test tells points, flagged points and the median apart by pen colour alone, compared
// exactly. A colour changed in the report has to be changed here too.
constexpr platform::COLORREF PointBlue = platform::RGB(0, 0, 255);
constexpr platform::COLORREF FlagRed = platform::RGB(220, 0, 0);
constexpr platform::COLORREF MedianGreen = platform::RGB(0, 140, 0);

// Splits the calls at each text that holds "-for-" and drops what comes before the first such
// text. A second pass then finds each chart's frame, so any other text with "-for-" in it would
// start a chart of its own.
std::vector<DrawnChart> Charts(const std::vector<DrawCall>& calls)
{
    std::vector<DrawnChart> charts;
    for (const DrawCall& call : calls) {
        // "DATE" heads the table, which ends the last chart. Without this stop the table's texts,
        // such as "250 kg", would count as that chart's own, and a search for a point's value
        // could find them.
        if (call.op == DrawCall::Op::Text && call.text == "DATE")
            break;
        if (call.op == DrawCall::Op::Text && call.text.find("-for-") != std::string::npos)
            charts.push_back({call.text, {}, {}});
        else if (!charts.empty())
            charts.back().calls.push_back(call);
    }
    // Charts are changed in place, hence the reference. The break leaves only the inner loop, so
    // the first black rectangle counts for this chart and the search goes on with the next.
    for (DrawnChart& chart : charts)
        for (const DrawCall& call : chart.calls)
            if (call.op == DrawCall::Op::Rectangle && call.pen.color == platform::RGB(0, 0, 0)) {
                chart.plot = call;
                break;
            }
    return charts;
}

// The pointer leads into the caller's vector and is good only while that lives unchanged. It is
// null when no heading matches, so callers assert it before use.
const DrawnChart* ChartOf(const std::vector<DrawnChart>& charts, const std::string& heading)
{
    for (const DrawnChart& chart : charts)
        if (chart.heading == heading)
            return &chart;
    return nullptr;
}

// Every rectangle with a pen of this colour counts as a point. The checks rely on exact numbers,
// so a rectangle drawn in blue or red for another purpose would upset them.
std::vector<DrawCall> Squares(const DrawnChart& chart, platform::COLORREF colour)
{
    std::vector<DrawCall> squares;
    for (const DrawCall& call : chart.calls)
        if (call.op == DrawCall::Op::Rectangle && call.pen.color == colour)
            squares.push_back(call);
    return squares;
}

// x2 is one past the last column, hence the - 1. A square from 100 to 109 covers columns 100 to
// 108 and has its centre at (100 + 109 - 1) / 2 = 104.
int CentreX(const DrawCall& square) { return (square.x + square.x2 - 1) / 2; }
int CentreY(const DrawCall& square) { return (square.y + square.y2 - 1) / 2; }

// The left and top edges belong to the plot, the right and bottom ones do not, in line with x2 and
// y2 being one past the end.
bool Inside(const DrawCall& plot, int x, int y) { return x >= plot.x && x < plot.x2 && y >= plot.y && y < plot.y2; }

// What every chart keeps: its points inside the plot, each above a piece of
// the median curve (within the span of its curves), the curves' labels
// within the plot's height.
void ExpectReadable(const DrawnChart& chart)
{
    ASSERT_LT(chart.plot.x, chart.plot.x2) << chart.heading;
    std::vector<DrawCall> median;
    for (const DrawCall& call : chart.calls)
        if (call.op == DrawCall::Op::Line && call.pen.color == MedianGreen)
            median.push_back(call);
    // Flagged points are held to the same rules as the others: even one far beyond the axis has to
    // be drawn inside the frame.
    for (const platform::COLORREF colour : {PointBlue, FlagRed})
        for (const DrawCall& square : Squares(chart, colour)) {
            const int x = CentreX(square), y = CentreY(square);
            EXPECT_TRUE(Inside(chart.plot, x, y)) << chart.heading << ": point at " << x << ", " << y;
            // Only the horizontal position is compared: some piece of the median has to pass over
            // or under the point. Both ends of a piece count, so a point at the very start or end
            // of the curve passes.
            const bool underCurve = std::any_of(median.begin(), median.end(), [&](const DrawCall& line) {
                return std::min(line.x, line.x2) <= x && x <= std::max(line.x, line.x2);
            });
            EXPECT_TRUE(underCurve) << chart.heading << ": no curve at the point at " << x;
        }
    for (const char* label : {"3rd", "15th", "50th", "85th", "97th"}) {
        const DrawCall* text = FindText(chart.calls, label);
        // Must be fatal, as the lines below read through the pointer.
        ASSERT_NE(text, nullptr) << chart.heading << ": " << label;
        const int height = Extent(text->font, label).cy;
        EXPECT_GE(text->y, chart.plot.y) << chart.heading << ": " << label;
        EXPECT_LE(text->y + height, chart.plot.y2) << chart.heading << ": " << label;
        EXPECT_GE(text->x, chart.plot.x2) << chart.heading << ": " << label << " right of the frame";
    }
}

// The numbers under the plot: the x axis' labels.
std::vector<double> XLabels(const DrawnChart& chart)
{
    std::vector<double> values;
    for (const DrawCall& call : TextCalls(chart.calls)) {
        char* end = nullptr;
        const double value = std::strtod(call.text.c_str(), &end);
        // Takes a text only if it starts below the frame and is a number to its last character.
        // "70" counts, "75.1 cm" does not because reading stops at the space, and an empty text is
        // left out as nothing was read.
        if (call.y > chart.plot.y2 && end && *end == '\0' && end != call.text.c_str())
            values.push_back(value);
    }
    return values;
}

// One child with what its report must show. ChartsHoldingPointsReadable uses check on the drawing
// calls, ChartFilesPrinted uses printed on the PDF's text, and both use make and headings.
struct ChartCase {
    // Names the case in failure messages and is also part of the .kid and .pdf file names, so it
    // has to be unique and fit for a file name.
    const char* name;
    // Writes through KidInfo and adds to the records there are, so the store must be emptied and a
    // child made before it is called.
    void (*make)();
    std::vector<std::string> headings;  // the charts printed, in order
    // Called without a test for null, so a case with nothing more to check gives NoCheck.
    void (*check)(const std::vector<DrawnChart>& charts);
    std::vector<std::string> printed;  // texts on the printed page
};

// The flagged "250 kg" does not set the axis: the other points spread over
// more than half the plot's height, the flagged one stands at its top edge,
// red and larger, with its value, and the line goes by it.
void FlaggedAtTheEdge(const std::vector<DrawnChart>& charts)
{
    const DrawnChart* weights = ChartOf(charts, "Weight-for-age (kg), girls");
    ASSERT_NE(weights, nullptr);
    const std::vector<DrawCall> blue = Squares(*weights, PointBlue);
    const std::vector<DrawCall> red = Squares(*weights, FlagRed);
    ASSERT_EQ(red.size(), 1u);
    // Fatal, because the lowest and highest points are read below and an empty list has none.
    ASSERT_GT(blue.size(), 2u);
    // y grows downwards, so low is the heaviest child's point near the top and high the lightest,
    // and the difference between them is positive.
    const auto [low, high] = std::minmax_element(blue.begin(), blue.end(), [](const DrawCall& a, const DrawCall& b) {
        return CentreY(a) < CentreY(b);
    });
    // On an axis reaching up to 250 kg, the other weights, 3.3 to 56 kg at most, would take about
    // a fifth of the height and fail here.
    EXPECT_GT(CentreY(*high) - CentreY(*low), (weights->plot.y2 - weights->plot.y) / 2);
    // The centre has to lie less than one square's height below the top of the frame.
    EXPECT_LT(CentreY(red[0]) - weights->plot.y, red[0].y2 - red[0].y) << "at the top edge";
    const DrawCall* value = FindText(weights->calls, "250 kg");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->textColor, FlagRed);
    EXPECT_TRUE(Inside(weights->plot, value->x, value->y));
    // Counts the blue lines, whose ends are taken to be the centres of the points they join. The
    // points before and after the flagged one are joined directly, so n blue points need n - 1
    // lines.
    int joins = 0;
    for (const DrawCall& call : LineCalls(weights->calls)) {
        if (call.pen.color != PointBlue)
            continue;
        ++joins;
        EXPECT_NE(call.x, CentreX(red[0])) << "joined to the flagged point";
        EXPECT_NE(call.x2, CentreX(red[0])) << "joined through the flagged point";
    }
    EXPECT_EQ(joins, static_cast<int>(blue.size()) - 1);

    // The labels of the two publications stand apart.
    const DrawCall* standards = FindText(weights->calls, "2006");
    const DrawCall* reference = FindText(weights->calls, "2007");
    ASSERT_TRUE(standards && reference);
    // Asks for more than a bare gap: the space between the two years has to be wider than half a
    // digit, so that they do not read as one number.
    EXPECT_LT(standards->x + Extent(standards->font, "2006").cx, reference->x - Extent(reference->font, "0").cx / 2);

    const DrawnChart* bmi = ChartOf(charts, "BMI-for-age (kg/m\u00B2), girls");
    ASSERT_NE(bmi, nullptr);
    // The BMI is worked out from the same wrong weight, so it is flagged as well and shows its own
    // value.
    EXPECT_EQ(Squares(*bmi, FlagRed).size(), 1u);
    EXPECT_NE(FindText(bmi->calls, "152.6 kg/m\u00B2"), nullptr);
}

void NoCheck(const std::vector<DrawnChart>&) {}

// One record: the weight-for-length axis spans 10 cm around its point.
void ReadableRange(const std::vector<DrawnChart>& charts)
{
    const DrawnChart* chart = ChartOf(charts, "Weight-for-length (kg), girls");
    ASSERT_NE(chart, nullptr);
    const std::vector<double> labels = XLabels(*chart);
    ASSERT_FALSE(labels.empty());
    const auto [low, high] = std::minmax_element(labels.begin(), labels.end());
    EXPECT_GE(*high - *low, 10);
    // Together these ask for labels at or beyond 71.1 and 79.1 cm. Labels from 70 to 80 pass; 75
    // to 85 also span 10 cm but fail, as the point would stand at the edge.
    EXPECT_LE(*low, 75.1 - 4);
    EXPECT_GE(*high, 75.1 + 4);
}

void BothTables(const std::vector<DrawnChart>& charts)
{
    const DrawnChart* chart = ChartOf(charts, "Weight-for-length/height (kg), boys");
    ASSERT_NE(chart, nullptr);
    EXPECT_NE(FindText(chart->calls, "WHO Child Growth Standards"), nullptr);
    EXPECT_NE(FindText(chart->calls, "Curves for length and for height"), nullptr);
    EXPECT_EQ(Squares(*chart, PointBlue).size(), 5u);
}

// The headings follow the ages: "Length" for the child of one year, "Height" after ten,
// "Length/height" with points on both sides of 2 years. The boy first measured at 11 gets no
// weight-for-age chart, as the WHO's tables for it end at 10 years.
const ChartCase ChartCases[] = {
    {"girl to eighteen", GirlToEighteen,
     {"Weight-for-age (kg), girls", "Length/height-for-age (cm), girls", "BMI-for-age (kg/m\u00B2), girls",
      "Weight-for-length/height (kg), girls"},
     FlaggedAtTheEdge,
     {"250 kg", "152.6 kg/m\u00B2", "2006", "2007"}},
    {"only after ten", OnlyAfterTen, {"Height-for-age (cm), boys", "BMI-for-age (kg/m\u00B2), boys"}, NoCheck,
     {"BMI", "17.9"}},
    {"one record", OneRecord,
     {"Weight-for-age (kg), girls", "Length-for-age (cm), girls", "BMI-for-age (kg/m\u00B2), girls",
      "Weight-for-length (kg), girls"},
     ReadableRange,
     {"75.1 cm"}},
    {"lying and standing", LyingAndStanding,
     {"Weight-for-age (kg), boys", "Length/height-for-age (cm), boys", "BMI-for-age (kg/m\u00B2), boys",
      "Weight-for-length/height (kg), boys"},
     BothTables,
     {"Curves for length and for height"}},
};

// The charts printed are those that hold the child's points, each readable,
// on every page shape; the table gives the BMI and its percentile.
TEST_F(GrowthChartReportTest, ChartsHoldingPointsReadable)
{
    for (const ChartCase& c : ChartCases) {
        // Without this the measurements of the last case would stay and mix with the new ones. It
        // takes the child with it, so the child and its name are made again before c.make() writes
        // the gender and birth date.
        EmptyStore();
        ASSERT_TRUE(MakeEmptyKidInfo());
        SetField(KidInfo->Name, "Anna Example");
        c.make();
        for (const Page& page : Pages) {
            SCOPED_TRACE(std::string(c.name) + " on " + page.name);
            TestPrinter printer(page.width, page.height, 300);
            const std::vector<DrawCall> calls = Record(printer, &TKidFrame::PrintGrowthChart);
            const std::vector<DrawnChart> charts = Charts(calls);
            std::vector<std::string> headings;
            for (const DrawnChart& chart : charts) {
                headings.push_back(chart.heading);
                ExpectReadable(chart);
            }
            // Compares the whole list in order, so a chart too many, such as one without points,
            // fails just as a missing one does.
            EXPECT_EQ(headings, c.headings);
            c.check(charts);
            const std::vector<std::string> texts = Texts(calls);
            EXPECT_TRUE(Has(texts, "BMI"));
            ExpectOnThePageAndApart(calls, page);
        }
    }
}

// Each chart file printed by the command line on A4, Letter and A4
// landscape: the charts that hold points and no other, the flagged value
// beside its chart, the foot on every page.
TEST_F(GrowthChartReportTest, ChartFilesPrinted)
{
    const std::string folder = Scratch("chart-files");
    std::filesystem::create_directories(folder);
    // One fragment for each kind of chart, whatever its exact heading. "-for-age (cm)" covers
    // length, height and both together, and "Weight-for-length" also matches
    // "Weight-for-length/height". They fit metric cases only.
    const char* allCharts[] = {"Weight-for-age", "-for-age (cm)", "BMI-for-age", "Weight-for-length"};
    for (const ChartCase& c : ChartCases) {
        EmptyStore();
        ASSERT_TRUE(MakeEmptyKidInfo());
        SetField(KidInfo->Name, "Anna Example");
        c.make();
        const std::string kid = folder + '/' + c.name + ".kid";
        // The path has to be set before WriteNurvel is called. The same path then goes to the
        // command line, which gets the child from this file alone.
        SetField(FileName, kid);
        ASSERT_TRUE(WriteNurvel());
        for (const auto& [paper, options] :
             {std::pair{"a4", std::vector<std::string>{"--paper", "a4"}},
              std::pair{"letter", std::vector<std::string>{"--paper", "letter"}},
              std::pair{"a4-landscape", std::vector<std::string>{"--paper", "a4", "--landscape"}}}) {
            SCOPED_TRACE(std::string(c.name) + " on " + paper);
            // The paper is part of the name, so the three runs for a child leave three files.
            const std::string pdf = folder + '/' + c.name + '-' + paper + ".pdf";
            std::vector<std::string> arguments{"--print", "growth-chart", kid, "--pdf", pdf};
            arguments.insert(arguments.end(), options.begin(), options.end());
            const Finished run = RunNurvel(arguments);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const std::string text = PdfText(pdf);
            for (const std::string& heading : c.headings)
                EXPECT_NE(text.find(heading), std::string::npos) << heading << '\n' << text;
            // Checks both ways: a chart among the expected headings has to be in the PDF, any
            // other must not be. For "only after ten" the first and last fragments must be
            // missing.
            for (const char* chart : allCharts) {
                const bool printed = std::any_of(c.headings.begin(), c.headings.end(), [&](const std::string& heading) {
                    return heading.find(chart) != std::string::npos;
                });
                EXPECT_EQ(text.find(chart) != std::string::npos, printed) << chart << '\n' << text;
            }
            for (const std::string& shown : c.printed)
                EXPECT_NE(text.find(shown), std::string::npos) << shown << '\n' << text;
            const std::vector<std::string> pages = PdfDrawnPages(pdf);
            // The foot is compared without spaces, as the page's text is given here. \xC2\xB7 is
            // the middle dot in UTF-8, and pages count from 1: on the first of two,
            // "NurvelGrowthChart·Page1of2AnnaExample".
            for (std::size_t n = 0; n < pages.size(); ++n)
                EXPECT_NE(pages[n].find("NurvelGrowthChart\xC2\xB7Page" + std::to_string(n + 1) + "of" +
                                        std::to_string(pages.size()) + "AnnaExample"),
                          std::string::npos)
                    << pages[n];
        }
    }
}

class GrowthChartMenuTest : public FrameFixture {};

// Both items of the growth window's context menu end in the save dialog on
// a machine without a printer, and give the chart of the child's records.
TEST_F(GrowthChartMenuTest, ReachedFromTheGrowthWindowsContextMenu)
{
    // Another way to write the gender and dates. The chart still has to say "girls", and the table
    // has to show "20 Sep 2020" as entered.
    SetField(KidInfo->Gender, "Girl");
    SetField(KidInfo->BirthDate, "14 Mar 2020");
    AddMeasurement("14 Mar 2020", "Birth", "49.5 cm", "3.3 kg");
    AddMeasurement("20 Sep 2020", "6 months", "66 cm", "7.5 kg");
    for (const char* item : {"Print Growth Chart", "Save Growth Chart as PDF..."}) {
        // The window is opened anew for each item, as the end of the loop closes it.
        frame().CMGrowthWin();
        ASSERT_NE(PGrowthWin, nullptr);
        platform::testing::Script script;
        const std::string pdf = Scratch("growth.pdf");
        // Both items save to the same path. Without this the second could pass on the file left by
        // the first. Removing a file that is not there is no error.
        std::filesystem::remove(pdf);
        // The answer has to be ready before the menu item is chosen, because the save dialog comes
        // up during that call.
        script.ChooseFile(pdf);
        ASSERT_TRUE(platform::testing::ChooseContextMenu(*PGrowthWin, item)) << item;
        // Exactly one thing may be shown. A message or a printer dialog before or after the save
        // dialog would make the log longer.
        ASSERT_EQ(script.Log().size(), 1u) << item;
        EXPECT_EQ(script.Log()[0].kind, platform::testing::Shown::Kind::FileDialog) << item;
        EXPECT_EQ(PdfInfo(pdf, "Title"), "Nurvel Growth Chart") << item;
        const std::string text = PdfText(pdf);
        for (const char* shown : {"Growth Chart", "Anna Example", "Weight-for-age (kg), girls",
                                  "Length-for-age (cm), girls", "20 Sep 2020", "66 cm", "7.5 kg"})
            EXPECT_NE(text.find(shown), std::string::npos) << item << ": " << shown << " is not on\n" << text;
        CloseRegistered(PGrowthWin);
    }
}
