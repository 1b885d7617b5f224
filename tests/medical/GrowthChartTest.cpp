// The growth chart in the growth window: shown by its button, chosen by its
// control, read back from the drawing calls and from the list beside it,
// and drawn again when the records, the birth date or the sex change.
#include "MedicalFixture.h"

#include "growth/Growth.h"
#include "medical/GrowthChart.h"
#include "medical/GrowthWindow.h"
#include "platform/testing/Script.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cstdlib>

using platform::testing::ClickButton;
using platform::testing::DialogDriver;
using platform::testing::RecordPaint;
using platform::testing::Script;

namespace {

constexpr platform::COLORREF PointBlue = platform::RGB(0, 0, 255);
constexpr platform::COLORREF MedianGreen = platform::RGB(0, 140, 0);

struct Measurement {
    const char* date;
    const char* age;
    const char* height;
    const char* weight;
};

void SetChild(const char* gender, const char* birthDate, std::initializer_list<Measurement> records)
{
    SetField(KidInfo->Gender, gender);
    SetField(KidInfo->BirthDate, birthDate);
    for (const Measurement& m : records) {
        ASSERT_TRUE(MakeEmptyGrowth());
        GrowthRecord& record = *GrowthRecords[NumGrowth - 1];
        SetField(record.Date, m.date);
        SetField(record.Age, m.age);
        SetField(record.Height, m.height);
        SetField(record.Weight, m.weight);
    }
}

// The child's points: the filled squares in the points' blue.
std::vector<DrawCall> PointSquares(const std::vector<DrawCall>& calls)
{
    std::vector<DrawCall> squares;
    for (const DrawCall& call : calls)
        if (call.op == DrawCall::Op::Rectangle && call.pen.color == PointBlue)
            squares.push_back(call);
    return squares;
}

std::string Heading(const std::vector<DrawCall>& calls)
{
    for (const DrawCall& call : TextCalls(calls))
        if (call.text.find("-for-") != std::string::npos)
            return call.text;
    return {};
}

// The plot's frame: the rectangle in black.
DrawCall PlotFrame(const std::vector<DrawCall>& calls)
{
    for (const DrawCall& call : calls)
        if (call.op == DrawCall::Op::Rectangle && call.pen.color == platform::RGB(0, 0, 0))
            return call;
    ADD_FAILURE() << "no plot frame";
    return {};
}

void ExpectPointsInsideThePlot(const std::vector<DrawCall>& calls)
{
    const DrawCall plot = PlotFrame(calls);
    for (const DrawCall& point : PointSquares(calls)) {
        const int x = (point.x + point.x2 - 1) / 2;
        const int y = (point.y + point.y2 - 1) / 2;
        EXPECT_TRUE(x >= plot.x && x < plot.x2 && y >= plot.y && y < plot.y2)
            << Heading(calls) << ": point at " << x << ", " << y;
    }
}

std::vector<DrawCall> LinesInColour(const std::vector<DrawCall>& calls, platform::COLORREF colour)
{
    std::vector<DrawCall> lines;
    for (const DrawCall& call : LineCalls(calls))
        if (call.pen.color == colour)
            lines.push_back(call);
    return lines;
}

std::string ListText(TGrowthWindow& window)
{
    return window.ChartList->GetText(8192);
}

}  // namespace

class GrowthChartTest : public MedicalFixture {
protected:
    TGrowthWindow& ShowChart()
    {
        frame().ShowGrowthWindow();
        EXPECT_NE(PGrowthWin, nullptr);
        EXPECT_TRUE(ClickButton(*PGrowthWin, TGrowthWindow::ShowChartId));
        return *PGrowthWin;
    }
};

// A boy measured in pounds and inches from birth to 7 years: the chart is
// in pounds over years, both publications named on either side of 60
// months, the five curves labelled, a point per record with its
// percentile; the birth weight of 7 lb 6 oz (3.35 kg) is the WHO's median.
TEST_F(GrowthChartTest, PoundsAndInchesFromBirthToSevenYears)
{
    SetChild("Male", "03/14/2017",
             {{"03/14/2017", "Birth", "20 in", "7 lb 6 oz"},
              {"03/20/2018", "1 year", "30 in", "22 lb"},
              {"03/18/2019", "2 years", "34 in", "27 lb"},
              {"03/16/2020", "3 years", "38 in", "31 lb"},
              {"03/15/2022", "5 years", "43 in", "40 lb"},
              {"03/20/2024", "7 years", "49 in", "52 lb"}});
    TGrowthWindow& window = ShowChart();
    const std::vector<DrawCall> calls = RecordPaint(window);

    EXPECT_EQ(Heading(calls), "Weight-for-age (lb), boys");
    EXPECT_NE(FindText(calls, "WHO Child Growth Standards: birth to 60 months"), nullptr);
    EXPECT_NE(FindText(calls, "WHO Growth Reference 2007: from 60 months"), nullptr);
    EXPECT_NE(FindText(calls, "Age (years)"), nullptr);
    EXPECT_NE(FindText(calls, "Growth Chart"), nullptr);
    EXPECT_NE(FindText(calls, "Anna Example"), nullptr);

    const std::vector<DrawCall> points = PointSquares(calls);
    ASSERT_EQ(points.size(), 6u);
    const std::vector<DrawCall> joins = LinesInColour(calls, PointBlue);
    EXPECT_EQ(joins.size(), 5u);
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_LT(points[i - 1].x, points[i].x) << "points in date order";

    for (const char* label : {"3rd", "15th", "50th", "85th", "97th"}) {
        const DrawCall* text = FindText(calls, label);
        ASSERT_NE(text, nullptr) << label;
        EXPECT_GT(text->x, points.back().x2) << label << " stands right of the curves";
    }
    // The labels run from the 97th at the top to the 3rd at the bottom.
    EXPECT_LT(FindText(calls, "97th")->y, FindText(calls, "50th")->y);
    EXPECT_LT(FindText(calls, "50th")->y, FindText(calls, "3rd")->y);

    // The median curve starts at the birth point.
    const std::vector<DrawCall> median = LinesInColour(calls, MedianGreen);
    ASSERT_FALSE(median.empty());
    const int birthX = (points[0].x + points[0].x2 - 1) / 2;
    const int birthY = (points[0].y + points[0].y2 - 1) / 2;
    EXPECT_EQ(median.front().x, birthX);
    EXPECT_LE(std::abs(median.front().y - birthY), 1);

    const std::string list = ListText(window);
    EXPECT_NE(list.find("03/14/2017: 7 lb 6 oz, 50th percentile\r\n"), std::string::npos) << list;
    EXPECT_NE(list.find("03/20/2024: 52 lb, "), std::string::npos) << list;
    EXPECT_EQ(list.find("Not plotted:"), std::string::npos) << list;

    // The chart's control gives the length/height chart, in inches.
    ASSERT_TRUE(ClickButton(window, TGrowthWindow::NextChartId));
    const std::vector<DrawCall> heights = RecordPaint(window);
    EXPECT_EQ(Heading(heights), "Length/height-for-age (in), boys");
    EXPECT_EQ(PointSquares(heights).size(), 6u);
    EXPECT_NE(ListText(window).find("03/14/2017: 20 in, "), std::string::npos);

    // Lengths lying under 2 years and heights standing after lie on one
    // axis, every point inside the plot.
    ASSERT_TRUE(ClickButton(window, TGrowthWindow::NextChartId));
    ASSERT_TRUE(ClickButton(window, TGrowthWindow::NextChartId));
    const std::vector<DrawCall> weightForHeight = RecordPaint(window);
    EXPECT_EQ(Heading(weightForHeight), "Weight-for-length/height (lb), boys");
    EXPECT_NE(FindText(weightForHeight, "Length/height (in)"), nullptr);
    EXPECT_EQ(PointSquares(weightForHeight).size(), 4u) << "the four records under 5 years";
    ExpectPointsInsideThePlot(weightForHeight);

    // The page button goes back to the table.
    ASSERT_TRUE(ClickButton(window, TTableWindow::PageOneId));
    const std::vector<DrawCall> table = RecordPaint(window);
    EXPECT_NE(FindText(table, "HEIGHT"), nullptr);
    EXPECT_TRUE(PointSquares(table).empty());
    EXPECT_FALSE(window.ChartList->IsVisible());
}

// A girl measured in kilograms and centimetres under 2 years: months on the
// axis, one publication, and the control goes through the four charts and
// back to the first.
TEST_F(GrowthChartTest, KilogramsAndCentimetresUnderTwoYears)
{
    SetChild("f", "2020-01-15",
             {{"2020-01-15", "Birth", "49.1 cm", "3.2 kg"},
              {"2020-07-15", "6 months", "65.7 cm", "7.3 kg"},
              {"2021-01-15", "1 year", "74 cm", "8.9 kg"},
              {"2021-10-15", "21 months", "82,5 cm", "10,6 kg"}});
    TGrowthWindow& window = ShowChart();

    struct Shown {
        std::string heading;
        std::string source;
    };
    const Shown expected[] = {
        {"Weight-for-age (kg), girls", "WHO Child Growth Standards"},
        {"Length-for-age (cm), girls", "WHO Child Growth Standards"},
        {"BMI-for-age (kg/m\u00B2), girls", "WHO Child Growth Standards"},
        {"Weight-for-length (kg), girls", "WHO Child Growth Standards: curves for length"},
        {"Weight-for-age (kg), girls", "WHO Child Growth Standards"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        if (i > 0) {
            ASSERT_TRUE(ClickButton(window, TGrowthWindow::NextChartId));
        }
        const std::vector<DrawCall> calls = RecordPaint(window);
        EXPECT_EQ(Heading(calls), expected[i].heading);
        EXPECT_NE(FindText(calls, expected[i].source), nullptr) << expected[i].heading;
        EXPECT_EQ(FindText(calls, "WHO Growth Reference 2007: from 60 months"), nullptr);
        const std::vector<DrawCall> points = PointSquares(calls);
        EXPECT_EQ(points.size(), 4u) << expected[i].heading;
        ExpectPointsInsideThePlot(calls);
    }
    const std::vector<DrawCall> weights = RecordPaint(window);
    EXPECT_NE(FindText(weights, "Age (months)"), nullptr);

    // The percentile beside the chart is the one of the WHO's table.
    const auto lms = growth::StandardAt(growth::Measure::WeightForAge, growth::Sex::Girl, 366);
    ASSERT_TRUE(lms);
    const double z = growth::ZScore(growth::Measure::WeightForAge, *lms, 8.9);
    EXPECT_NE(ListText(window).find("2021-01-15: 8.9 kg, " + medical::PercentileText(growth::Percentile(z))),
              std::string::npos)
        << ListText(window);
}

// The list beside each chart says which of its records are drawn and
// which are not, with their reasons, for that chart's measure: a record
// whose weight is drawn and whose height is not read is drawn on the weight
// chart and not on the height chart. A flagged value is drawn, marked, and
// listed with the points.
TEST_F(GrowthChartTest, RecordsNotDrawnAreListedPerChartWithTheirReasons)
{
    SetChild("Boy", "06/01/2020",
             {{"06/01/2020", "Birth", "50 cm", "3.3 kg"},
              {"06/01/2019", "", "48 cm", "3 kg"},
              {"", "", "60 cm", "6 kg"},
              {"06/01/2021", "1 year", "about 3 ft", "10 kg"},
              {"06/01/2022", "2 years", "87 cm", "40 kg"}});
    TGrowthWindow& window = ShowChart();
    const std::vector<DrawCall> calls = RecordPaint(window);
    const std::string heightNotRead = "06/01/2021: " + growth::NotUnderstood("height", "about 3 ft");

    const std::string weights = ListText(window);
    const std::string notDrawn = "\r\nNot drawn on this chart:\r\n";
    const std::size_t weightsNotDrawn = weights.find(notDrawn);
    ASSERT_NE(weightsNotDrawn, std::string::npos) << weights;
    for (const std::string& line :
         {"06/01/2019: " + std::string(growth::kBeforeBirth), "Record 3: " + std::string(growth::kNoDateOrAge)})
        EXPECT_NE(weights.find(line + "\r\n", weightsNotDrawn), std::string::npos) << line << "\n" << weights;
    for (const char* drawn : {"06/01/2021: 10 kg, ", "06/01/2022: 40 kg, >99th percentile (flagged: likely an entry error)"})
        EXPECT_LT(weights.find(drawn), weightsNotDrawn) << drawn << "\n" << weights;
    EXPECT_EQ(weights.find(heightNotRead), std::string::npos) << weights;
    EXPECT_EQ(weights.find(std::string(growth::kFlaggedReason)), std::string::npos) << weights;

    // The weight of 40 kg at 2 years is flagged: drawn larger, in red.
    int flagged = 0;
    for (const DrawCall& call : calls)
        flagged += call.op == DrawCall::Op::Rectangle && call.pen.color == platform::RGB(220, 0, 0);
    EXPECT_EQ(flagged, 1);

    ASSERT_TRUE(ClickButton(window, TGrowthWindow::NextChartId));
    RecordPaint(window);
    const std::string heights = ListText(window);
    EXPECT_EQ(heights.rfind("Length-for-age\r\n", 0), 0u) << heights;
    const std::size_t heightsNotDrawn = heights.find(notDrawn);
    ASSERT_NE(heightsNotDrawn, std::string::npos) << heights;
    EXPECT_NE(heights.find(heightNotRead + "\r\n", heightsNotDrawn), std::string::npos) << heights;
    EXPECT_NE(heights.find("06/01/2022: 87 cm, "), std::string::npos) << heights;
}

// A chart with no point of the child is not offered: a boy first measured
// at 11 years has no weight-for-age (the WHO gives it to 10 years) and no
// weight-for-height (under 5 years): his charts are height and BMI.
TEST_F(GrowthChartTest, OnlyChartsHoldingPointsAreOffered)
{
    SetChild("Male", "2010-02-01",
             {{"2021-02-01", "", "142 cm", "36 kg"}, {"2023-02-01", "", "156 cm", "45 kg"}});
    TGrowthWindow& window = ShowChart();
    const char* expected[] = {"Height-for-age (cm), boys", "BMI-for-age (kg/m\u00B2), boys", "Height-for-age (cm), boys"};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        if (i > 0) {
            ASSERT_TRUE(ClickButton(window, TGrowthWindow::NextChartId));
        }
        const std::vector<DrawCall> calls = RecordPaint(window);
        EXPECT_EQ(Heading(calls), expected[i]);
        EXPECT_EQ(PointSquares(calls).size(), 2u) << expected[i];
    }
}

// A measurement added through the record dialog, as a person types it,
// appears on the chart shown.
TEST_F(GrowthChartTest, AddedRecordIsDrawn)
{
    SetChild("Female", "01/10/2021", {{"01/10/2021", "Birth", "19.5 in", "7 lb"}});
    TGrowthWindow& window = ShowChart();
    ASSERT_EQ(PointSquares(RecordPaint(window)).size(), 1u);

    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Type(1525, "07/12/2021");
        dialog.Type(1517, "6 months");
        dialog.Type(1520, "26 in");
        dialog.Type(1521, "16 lb");
        dialog.Press(platform::IDOK);
    });
    script.AnswerDialog(platform::IDCANCEL);
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Add Growth Record"}));
    ASSERT_EQ(NumGrowth, 2);

    const std::vector<DrawCall> calls = RecordPaint(window);
    EXPECT_EQ(PointSquares(calls).size(), 2u);
    EXPECT_EQ(LinesInColour(calls, PointBlue).size(), 1u);
    EXPECT_NE(ListText(window).find("07/12/2021: 16 lb, "), std::string::npos) << ListText(window);
}

// Without a readable sex there is no chart, and it says what to write; the
// sex written in the personal information brings the chart.
TEST_F(GrowthChartTest, UnreadableSexSaysWhatToWriteUntilItIsWritten)
{
    SetChild("?", "01/10/2021", {{"01/10/2021", "Birth", "50 cm", "3.4 kg"}});
    TGrowthWindow& window = ShowChart();
    std::vector<DrawCall> calls = RecordPaint(window);
    const auto says = std::find_if(calls.begin(), calls.end(), [](const DrawCall& call) {
        return call.op == DrawCall::Op::DrawText && call.text == medical::NoSexText;
    });
    EXPECT_NE(says, calls.end());
    EXPECT_TRUE(PointSquares(calls).empty());

    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Clear(1519);
        dialog.Type(1519, "Male");
        dialog.Press(platform::IDOK);
    });
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&KidInfo"}));
    calls = RecordPaint(window);
    EXPECT_EQ(Heading(calls), "Weight-for-age (kg), boys");
    EXPECT_EQ(PointSquares(calls).size(), 1u);
}
