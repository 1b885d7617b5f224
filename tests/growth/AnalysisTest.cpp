// The growth records of a child read as a whole: ages from dates or from
// the age text, units, bare numbers, lying and standing, and every reason a
// record is not plotted.
#include "growth/Growth.h"

#include <gtest/gtest.h>

#include <string>

using namespace growth;

namespace {

// Passed to Analyse in place of the clock, so the results do not change with the day the tests
// run. It is no upper bound for records: the dates in 2027 and 2028 below are still read.
constexpr int kThisYear = 2026;
// The ages below count from this day: 2018-01-08 is day 300, 03/20/2018 day 371, 2019-05-23 day
// 800. Changing it moves the records across the age limits they were chosen for.
const std::string kBorn = "03/14/2017";

// Tells a measure that is not listed (nullptr) from one listed with a reason. The pointer leads
// into the record's own points, so the Analysis must be kept in a variable while it is used.
const Point* PointOf(const RecordResult& record, Measure measure)
{
    for (const Point& point : record.points)
        if (point.measure == measure)
            return &point;
    return nullptr;
}

// Analyses a list of one record, so a test finds its result at records[0]. The sex defaults to a
// readable one, which keeps kNoSex out of tests about other reasons.
Analysis AnalyseOne(const RecordText& record, const std::string& gender = "Male")
{
    return Analyse(kBorn, gender, {record}, kThisYear);
}

// One record, the measures it is listed under and the reason of each
// (empty: plotted).
struct ReasonCase {
    RecordText record;
    // These four stand in the order of the Measure values, because the test picks the expected
    // reason by the number of the measure.
    const char* weightForAge;
    const char* heightForAge;
    const char* bmiForAge;
    const char* weightForHeight;
};
// Recognised by its address, not its text: a row must use this constant, as a literal with the
// same words may lie elsewhere.
constexpr const char* kAbsent = "(absent)";

TEST(AnalysisTest, EveryRecordNotPlottedSaysWhy)
{
    const std::string flagged(kFlaggedReason);
    // A named string, because the rows keep its c_str(); the pointer of a temporary would dangle
    // once the table is built.
    const std::string height3ft = NotUnderstood("height", "about 3 ft");
    // A value that cannot be read spoils the measures that need it and no others: "about 3 ft"
    // with 22 lb still plots weight-for-age, while the three measures that need the height carry
    // its reason. At 6 months 40 cm and 3 kg give a BMI of 3 / 0.16 = 18.75, which is plotted
    // although weight and height are each flagged.
    const ReasonCase cases[] = {
        {{kBorn, "Birth", "20 in", "7 lb 6 oz"}, "", "", "", ""},
        {{"", "", "30 in", "22 lb"}, "no date or age", "no date or age", "no date or age", "no date or age"},
        {{"01/01/2017", "", "20 in", "7 lb"}, "before the birth date", "before the birth date",
         "before the birth date", "before the birth date"},
        {{"03/20/2018", "", "about 3 ft", "22 lb"}, "", height3ft.c_str(), height3ft.c_str(), height3ft.c_str()},
        {{"", "6 months", "", "2 kg"}, flagged.c_str(), kAbsent, kAbsent, kAbsent},
        {{"", "1 year", "30 in", ""}, kAbsent, "", kAbsent, kAbsent},
        {{"soon", "", "", "22 lb"}, "date \"soon\" not understood", kAbsent, kAbsent, kAbsent},
        {{"", "a while", "", "22 lb"}, "age \"a while\" not understood", kAbsent, kAbsent, kAbsent},
        {{"", "1 year", "30 in", "heavy"}, "weight \"heavy\" not understood", "",
         "weight \"heavy\" not understood", "weight \"heavy\" not understood"},
        // Past five years no weight-for-height; past ten weight-for-age only
        // where no height gives BMI.
        {{"03/14/2023", "", "115 cm", "20 kg"}, "", "", "", kAbsent},
        {{"03/14/2028", "", "145 cm", "38 kg"}, kAbsent, "", "", kAbsent},
        {{"03/14/2028", "", "", "38 kg"}, "no WHO standard at this age", kAbsent, kAbsent, kAbsent},
        {{"", "21 years", "180 cm", ""}, kAbsent, "no WHO standard at this age", kAbsent, kAbsent},
        {{"", "6 months", "40 cm", "3 kg"}, flagged.c_str(), flagged.c_str(), "",
         "no WHO standard at this length"},
        {{"", "", "", ""}, kAbsent, kAbsent, kAbsent, kAbsent},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.record.date + " | " + c.record.age + " | " + c.record.height + " | " + c.record.weight);
        const Analysis analysis = AnalyseOne(c.record);
        const char* expected[] = {c.weightForAge, c.heightForAge, c.bmiForAge, c.weightForHeight};
        // Starts as true, so the empty record, which lists no measure, counts as plotted
        // completely.
        bool plotted = true;
        for (Measure measure : kMeasures) {
            const char* reason = expected[static_cast<int>(measure)];
            // An empty record may yield no result at all; that is treated like a result without
            // points.
            const Point* point = analysis.records.empty() ? nullptr : PointOf(analysis.records[0], measure);
            // Compares pointers, see kAbsent. The measure must then be missing altogether, not
            // listed with some reason.
            if (reason == kAbsent) {
                EXPECT_EQ(point, nullptr) << MeasureName(measure);
                continue;
            }
            // Must stop the test here, since the lines below read through the pointer.
            ASSERT_NE(point, nullptr) << MeasureName(measure);
            EXPECT_EQ(point->reason, reason) << MeasureName(measure);
            EXPECT_EQ(point->flagged, point->reason == flagged) << MeasureName(measure);
            // A z where plotted, flagged ones too.
            EXPECT_EQ(point->z.has_value(), point->reason.empty() || point->flagged) << MeasureName(measure);
            // One point that has a reason other than the flag makes the whole record count as not
            // plotted.
            plotted = plotted && (point->reason.empty() || point->flagged);
        }
        // With one record the total for the child and the reason of the record must agree. 2 kg at
        // 6 months has a flagged point, yet allPlotted is true and the record's own reason is
        // empty.
        EXPECT_EQ(analysis.allPlotted, plotted);
        if (!analysis.records.empty()) {
            EXPECT_EQ(analysis.records[0].reason.empty(), plotted);
        }
    }
}

TEST(AnalysisTest, AgeComesFromTheDateOrElseFromTheAgeText)
{
    struct Case {
        RecordText record;
        // Whole days, although ages given in months and years are fractions: 6 months are about
        // 182.6 days and become 183, one year is about 365.25 and becomes 365.
        std::optional<int> ageDays;
    };
    // The last row falls back on the age text because "someday" cannot be read; a bad date is a
    // reason only where no age text helps out, as with "soon" in the test above.
    const Case cases[] = {
        {{kBorn, "", "50 cm", ""}, 0},
        {{"2018-01-08", "", "70 cm", ""}, 300},
        // The date wins over the age text.
        {{"8 Jan 2018", "2 years", "70 cm", ""}, 300},
        {{"", "6 months", "66 cm", ""}, 183},
        {{"someday", "1 year", "76 cm", ""}, 365},
    };
    for (const Case& c : cases) {
        const Analysis analysis = AnalyseOne(c.record);
        ASSERT_EQ(analysis.records.size(), 1u);
        EXPECT_EQ(analysis.records[0].ageDays, c.ageDays) << c.record.date << " | " << c.record.age;
    }
    // Without a birth date a dated record has no age; an age text still gives one.
    const Analysis noBirth =
        Analyse("spring", "Male", {{"2018-01-08", "", "70 cm", ""}, {"", "6 months", "66 cm", ""}}, kThisYear);
    // Results are expected in the order of the records: first the dated one, then the one with an
    // age text.
    ASSERT_EQ(noBirth.records.size(), 2u);
    EXPECT_EQ(noBirth.records[0].reason, kNoBirthDate);
    EXPECT_TRUE(noBirth.records[1].reason.empty());
}

TEST(AnalysisTest, WithoutSexNothingIsPlotted)
{
    // No text, a letter that is not a sex, and a word. The record itself is readable, so the
    // missing sex alone must stop it.
    for (const char* gender : {"", "X", "unknown"}) {
        const Analysis analysis = AnalyseOne({kBorn, "", "50 cm", "3.3 kg"}, gender);
        EXPECT_FALSE(analysis.sex);
        ASSERT_EQ(analysis.records.size(), 1u);
        EXPECT_EQ(analysis.records[0].reason, kNoSex);
        EXPECT_FALSE(analysis.allPlotted);
    }
    // Checks the opposite case, so that the loop cannot pass merely because the sex is never set.
    EXPECT_EQ(AnalyseOne({kBorn, "", "50 cm", ""}, "girl").sex, Sex::Girl);
}

// The standards read length lying under 731 days and height standing from 731.
TEST(AnalysisTest, LyingAndStandingDifferBy07Cm)
{
    struct Case {
        RecordText record;
        double cm;
    };
    // Day 300 expects a lying length, so 70 cm standing gains 0.7 and becomes 70.7. Day 800
    // expects a standing height, so 85 cm lying loses 0.7 and becomes 84.3. Where the text names
    // no position, or the expected one, the number stays as it is.
    const Case cases[] = {
        {{"2018-01-08", "", "70 cm standing", ""}, 70.7},
        {{"2018-01-08", "", "70 cm lying", ""}, 70.0},
        {{"2018-01-08", "", "70 cm", ""}, 70.0},
        {{"2019-05-23", "", "85 cm lying", ""}, 84.3},
        {{"2019-05-23", "", "85 cm standing", ""}, 85.0},
    };
    for (const Case& c : cases) {
        const Analysis analysis = AnalyseOne(c.record);
        ASSERT_EQ(analysis.records.size(), 1u);
        const Point* point = PointOf(analysis.records[0], Measure::HeightForAge);
        // Both are needed before the value is read: a point can be listed without a value when its
        // text was not understood.
        ASSERT_TRUE(point && point->value);
        EXPECT_NEAR(*point->value, c.cm, 1e-9) << c.record.height;
    }
}

// A number without a unit is read where one unit only is plausible.
TEST(AnalysisTest, BareNumbersTakeTheOnePlausibleUnit)
{
    struct Case {
        RecordText record;
        // Empty where the number stays undecided, or where the record has no such text.
        std::optional<double> cm;
        std::optional<double> kg;
    };
    // 3400 at birth is taken as grams and gives 3.4 kg. 03/14/2027 is day 3652, the last day with
    // a weight-for-age standard, so the weight can still be plotted there; one day later these
    // rows would fail for another reason.
    const Case cases[] = {
        // A one-year-old: 30 cm and 22 kg are not plausible, 30 in and 22 lb are.
        {{"03/20/2018", "", "30", "22"}, 30 * kCmPerInch, 22 * kKgPerPound},
        {{"03/20/2018", "", "76", "10"}, 76.0, 10.0},
        {{kBorn, "", "", "3400"}, std::nullopt, 3.4},
        // At ten, 45 kg and 45 lb are both plausible: the height's unit decides.
        {{"03/14/2027", "", "130 cm", "45"}, 130.0, 45.0},
        {{"03/14/2027", "", "51 in", "45"}, 51 * kCmPerInch, 45 * kKgPerPound},
        {{"03/14/2027", "", "", "45"}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.date + " | " + c.record.height + " | " + c.record.weight);
        const Analysis analysis = AnalyseOne(c.record);
        ASSERT_EQ(analysis.records.size(), 1u);
        const RecordResult& record = analysis.records[0];
        // Without a height text there is no height-for-age point to look at.
        if (!c.record.height.empty()) {
            const Point* height = PointOf(record, Measure::HeightForAge);
            ASSERT_TRUE(height);
            // Asserted, so that the value read below is there whenever one is expected.
            ASSERT_EQ(height->value.has_value(), c.cm.has_value());
            if (c.cm) {
                EXPECT_NEAR(*height->value, *c.cm, 1e-9);
            }
        }
        const Point* weight = PointOf(record, Measure::WeightForAge);
        ASSERT_TRUE(weight);
        ASSERT_EQ(weight->value.has_value(), c.kg.has_value());
        if (c.kg) {
            EXPECT_NEAR(*weight->value, *c.kg, 1e-9);
            EXPECT_TRUE(weight->reason.empty()) << weight->reason;
        } else {
            // A bare number that fits two units gets the same reason as unreadable text, quoting
            // what the record says: weight "45" not understood.
            EXPECT_EQ(weight->reason, NotUnderstood("weight", c.record.weight));
        }
    }
}

// The chart's axes use the units most records were written in.
TEST(AnalysisTest, UnitsAreThoseMostRecordsUse)
{
    // Inches lead two to one over cm, and pounds two to one over kg. The minority record differs
    // between height and weight, so one record cannot settle both.
    const Analysis imperial = Analyse(kBorn, "Male",
                                      {{kBorn, "", "20 in", "7 lb 6 oz"},
                                       {"03/20/2018", "", "76 cm", "22 lb"},
                                       {"03/18/2019", "", "34 in", "12 kg"}},
                                      kThisYear);
    EXPECT_EQ(imperial.heightUnit, HeightUnit::In);
    EXPECT_EQ(imperial.weightUnit, WeightUnit::Lb);
    const Analysis metric = Analyse(kBorn, "Male", {{kBorn, "", "50 cm", "3400 g"}, {"03/20/2018", "", "30", "22"}},
                                    kThisYear);
    // At day 371 the bare 30 and 22 are read as inches and pounds, but they must not turn the axes
    // away from the cm and grams written in the other record.
    EXPECT_EQ(metric.heightUnit, HeightUnit::Cm);
    EXPECT_EQ(metric.weightUnit, WeightUnit::Kg);
}

// BMI from the height and weight measured together; weight-for-length at
// the length read.
TEST(AnalysisTest, BmiAndWeightForLengthUseBothValues)
{
    // Day 371 expects a lying length, so 75 cm without a position goes into both measures
    // unchanged.
    const Analysis analysis = AnalyseOne({"03/20/2018", "", "75 cm", "9.5 kg"});
    ASSERT_EQ(analysis.records.size(), 1u);
    const Point* bmi = PointOf(analysis.records[0], Measure::BmiForAge);
    const Point* forLength = PointOf(analysis.records[0], Measure::WeightForHeight);
    ASSERT_TRUE(bmi && bmi->value && forLength && forLength->heightCm);
    // 9.5 / 0.5625 is about 16.89; the height enters in metres.
    EXPECT_NEAR(*bmi->value, 9.5 / (0.75 * 0.75), 1e-9);
    EXPECT_NEAR(*forLength->value, 9.5, 1e-9);
    // Weight-for-length is placed by length instead of age, so its point carries the length as
    // well as the weight.
    EXPECT_NEAR(*forLength->heightCm, 75, 1e-9);
    EXPECT_EQ(forLength->source, Source::Standards2006);
}

}  // namespace
