// The z-scores and percentiles against the WHO's own published values.
#include "growth/Growth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace growth;

namespace {

// The widest distance at which a z of two decimals still rounds to the whole number expected.
constexpr double kHalfHundredth = 0.005;

// z as the WHO publishes it, for a value at an age (and length).
std::optional<double> PublishedZ(Measure measure, Sex sex, double ageDays, double heightCm, double value)
{
    // The length matters for weight-for-height; the other measures are called with 0 here.
    const std::optional<Lms> lms = StandardAt(measure, sex, ageDays, heightCm);
    if (!lms)
        return std::nullopt;
    // Rounded as published, so the tests can expect the printed z almost exactly.
    return RoundZ(ZScore(measure, *lms, value));
}

// The values at z = -4 ... 4 of the 2006 standards, to three decimals as
// the WHO's expanded tables give them, from the published LMS rows: at
// birth, inside the table and on the last day (60 months); weight-for-length
// lying and weight-for-height standing. Beyond ±3 the weight measures step
// by the distance between the 2 and 3 curves.
struct StandardsRow {
    Measure measure;
    Sex sex;
    // For weight-for-height the age chooses between lying and standing: 300 days is read as a
    // length, 1200 days as a height.
    double ageDays;
    // In cm, and 0 for the measures that go by age.
    double heightCm;
    // sd[k + 4] is the value at z = k, so sd[4] is the median.
    double sd[9];
};
// The first row shows the even steps: 2.459 at -2 and 2.080 at -3 are 0.379 apart, and -4 lies
// another 0.379 lower at 1.701. By the LMS formula alone the outer values would come out
// differently.
const StandardsRow kStandardsRows[] = {
    {Measure::WeightForAge, Sex::Boy, 0, 0, {1.701, 2.080, 2.459, 2.881, 3.346, 3.859, 4.419, 5.031, 5.642}},
    {Measure::WeightForAge, Sex::Boy, 1000, 0, {8.475, 9.682, 10.889, 12.256, 13.806, 15.564, 17.559, 19.827, 22.095}},
    {Measure::WeightForAge, Sex::Boy, 1826, 0, {10.671, 12.369, 14.067, 16.039, 18.335, 21.018, 24.163, 27.861, 31.560}},
    {Measure::WeightForAge, Sex::Girl, 0, 0, {1.671, 2.033, 2.395, 2.794, 3.232, 3.711, 4.230, 4.793, 5.356}},
    {Measure::WeightForAge, Sex::Girl, 1000, 0, {8.109, 9.243, 10.377, 11.701, 13.256, 15.095, 17.285, 19.912, 22.540}},
    {Measure::WeightForAge, Sex::Girl, 1826, 0, {10.364, 12.053, 13.742, 15.767, 18.218, 21.213, 24.914, 29.545, 34.176}},
    {Measure::HeightForAge, Sex::Boy, 0, 0, {42.312, 44.205, 46.098, 47.991, 49.884, 51.777, 53.670, 55.564, 57.457}},
    {Measure::HeightForAge, Sex::Boy, 1000, 0, {79.751, 83.306, 86.861, 90.416, 93.971, 97.526, 101.080, 104.635, 108.190}},
    {Measure::HeightForAge, Sex::Boy, 1826, 0, {91.425, 96.058, 100.692, 105.326, 109.959, 114.593, 119.227, 123.860, 128.494}},
    {Measure::HeightForAge, Sex::Girl, 0, 0, {41.697, 43.560, 45.422, 47.285, 49.148, 51.010, 52.873, 54.736, 56.598}},
    {Measure::HeightForAge, Sex::Girl, 1000, 0, {78.156, 81.822, 85.487, 89.152, 92.818, 96.483, 100.149, 103.814, 107.479}},
    {Measure::HeightForAge, Sex::Girl, 1826, 0, {90.398, 95.153, 99.908, 104.664, 109.419, 114.174, 118.930, 123.685, 128.440}},
    {Measure::BmiForAge, Sex::Boy, 0, 0, {9.235, 10.184, 11.133, 12.201, 13.407, 14.773, 16.326, 18.100, 19.874}},
    {Measure::BmiForAge, Sex::Boy, 1000, 0, {11.556, 12.512, 13.467, 14.525, 15.698, 17.005, 18.463, 20.098, 21.732}},
    {Measure::BmiForAge, Sex::Boy, 1826, 0, {11.011, 11.950, 12.890, 13.961, 15.192, 16.617, 18.285, 20.256, 22.226}},
    {Measure::BmiForAge, Sex::Girl, 0, 0, {9.154, 10.122, 11.091, 12.159, 13.336, 14.636, 16.071, 17.657, 19.242}},
    {Measure::BmiForAge, Sex::Girl, 1000, 0, {11.238, 12.196, 13.153, 14.234, 15.460, 16.862, 18.473, 20.339, 22.205}},
    {Measure::BmiForAge, Sex::Girl, 1826, 0, {10.597, 11.642, 12.687, 13.887, 15.275, 16.893, 18.798, 21.063, 23.327}},
    {Measure::WeightForHeight, Sex::Boy, 300, 50, {2.357, 2.579, 2.801, 3.049, 3.328, 3.642, 3.999, 4.403, 4.808}},
    {Measure::WeightForHeight, Sex::Boy, 300, 80.5, {7.634, 8.302, 8.970, 9.712, 10.540, 11.467, 12.507, 13.679, 14.851}},
    {Measure::WeightForHeight, Sex::Girl, 300, 50, {2.362, 2.588, 2.813, 3.066, 3.352, 3.676, 4.045, 4.467, 4.890}},
    {Measure::WeightForHeight, Sex::Girl, 300, 80.5, {7.219, 7.897, 8.574, 9.335, 10.192, 11.161, 12.264, 13.523, 14.782}},
    {Measure::WeightForHeight, Sex::Boy, 1200, 100, {11.154, 12.120, 13.087, 14.161, 15.358, 16.695, 18.195, 19.883, 21.571}},
    {Measure::WeightForHeight, Sex::Boy, 1200, 112.3, {13.682, 14.977, 16.272, 17.724, 19.356, 21.198, 23.285, 25.660, 28.035}},
    {Measure::WeightForHeight, Sex::Girl, 1200, 100, {10.723, 11.747, 12.771, 13.924, 15.225, 16.700, 18.381, 20.305, 22.229}},
    {Measure::WeightForHeight, Sex::Girl, 1200, 112.3, {13.536, 14.893, 16.251, 17.786, 19.529, 21.518, 23.798, 26.426, 29.054}},
};

TEST(StandardsTest, ValuesOnTheWhoCurvesOf2006HaveTheirZ)
{
    // Goes through the nine columns of each row and turns each value back into its z.
    for (const StandardsRow& row : kStandardsRows)
        for (int k = -4; k <= 4; ++k) {
            SCOPED_TRACE(std::string(MeasureName(row.measure)) + (row.sex == Sex::Boy ? " boy" : " girl") +
                         " day " + std::to_string(row.ageDays) + " length " + std::to_string(row.heightCm) +
                         " z " + std::to_string(k));
            const std::optional<double> z =
                PublishedZ(row.measure, row.sex, row.ageDays, row.heightCm, row.sd[k + 4]);
            ASSERT_TRUE(z);
            // The table has three decimals, so the raw z is slightly off the whole number; the
            // rounding in PublishedZ takes that up.
            EXPECT_NEAR(*z, k, 1e-9);
            // Holds for day 1826 as well, the last day that belongs to the 2006 standards.
            EXPECT_EQ(SourceAt(row.measure, row.ageDays), Source::Standards2006);
        }
}

// The WHO's own percentile values of weight-for-age, boys, at birth.
TEST(StandardsTest, WeightOfABoyAtBirthHasTheWhoPercentiles)
{
    struct Case {
        double kg;
        double z;
        double percentile;
    };
    // The z has two decimals and the percentile one, and both come from the same unrounded z.
    // Taking the percentile from the rounded -1.04 would give 14.9 instead of 15.0.
    const Case cases[] = {{2.507, -1.88, 3.0}, {2.865, -1.04, 15.0}, {3.346, 0, 50.0}, {3.878, 1.04, 85.0},
                          {4.35, 1.88, 97.0}};
    const std::optional<Lms> lms = StandardAt(Measure::WeightForAge, Sex::Boy, 0);
    ASSERT_TRUE(lms);
    for (const Case& c : cases) {
        const double z = ZScore(Measure::WeightForAge, *lms, c.kg);
        EXPECT_NEAR(RoundZ(z), c.z, 1e-9) << c.kg;
        // Rounds to one decimal by way of tenths, the precision of the expected column.
        EXPECT_NEAR(std::round(Percentile(z) * 10) / 10, c.percentile, 1e-9) << c.kg;
    }
}

TEST(StandardsTest, GirlOf1522DaysWeighing17KgHasZ024)
{
    // An age between birthdays, inside the daily table; the command line test prints the same
    // case.
    const std::optional<double> z = PublishedZ(Measure::WeightForAge, Sex::Girl, 1522, 0, 17);
    ASSERT_TRUE(z);
    EXPECT_NEAR(*z, 0.24, 1e-9);
}

// The WHO's z-score tables of the 2007 reference: every row, every column.
struct ReferenceFile {
    const char* name;
    Measure measure;
    Sex sex;
};
// Three measures for each sex. There is no file for weight-for-height, which has no standard after
// 60 months.
const ReferenceFile kReferenceFiles[] = {
    {"wfa_boys_z_WHO2007_exp.txt", Measure::WeightForAge, Sex::Boy},
    {"wfa_girls_z_WHO2007_exp.txt", Measure::WeightForAge, Sex::Girl},
    {"hfa_boys_z_WHO2007_exp.txt", Measure::HeightForAge, Sex::Boy},
    {"hfa_girls_z_WHO2007_exp.txt", Measure::HeightForAge, Sex::Girl},
    {"bmi_boys_z_WHO2007_exp.txt", Measure::BmiForAge, Sex::Boy},
    {"bmi_girls_z_WHO2007_exp.txt", Measure::BmiForAge, Sex::Girl},
};

TEST(StandardsTest, ValuesOfTheWhoReference2007TablesHaveTheirZ)
{
    for (const ReferenceFile& file : kReferenceFiles) {
        SCOPED_TRACE(file.name);
        std::ifstream in(std::string(NURVEL_GROWTH_TEST_DATA) + "/" + file.name);
        std::string line;
        // Also fails when the file cannot be opened, which would otherwise leave nothing to check.
        ASSERT_TRUE(std::getline(in, line));
        // Month L M S [StDev] then SDkneg ... SD4: the first k from the header.
        std::istringstream header(line);
        std::vector<std::string> columns;
        // Splits at white space, so the header names line up with the numbers of the rows below by
        // position.
        for (std::string column; header >> column;)
            columns.push_back(column);
        // Not all tables have the StDev column; where it stands, the SD columns begin one place
        // later.
        const std::size_t first = columns[4] == "StDev" ? 5 : 4;
        // The third character of the name is its digit: SD4neg gives -4. This works for a single
        // digit and a first column on the negative side.
        const int firstK = -(columns[first][2] - '0');
        int rows = 0;
        int lastMonth = 0;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::vector<double> values;
            for (double value; fields >> value;)
                values.push_back(value);
            // Guards the column numbers used below; a row with a missing or unreadable field ends
            // the test here.
            ASSERT_EQ(values.size(), columns.size()) << line;
            const int month = static_cast<int>(values[0]);
            // Exactly a whole month, so StandardAt must return the row itself and not a mixture of
            // two.
            const double ageDays = month * kDaysPerMonth;
            EXPECT_EQ(SourceAt(file.measure, ageDays), Source::Reference2007) << month;
            const std::optional<Lms> lms = StandardAt(file.measure, file.sex, ageDays);
            ASSERT_TRUE(lms) << month;
            // L, M and S are compared before any z, so a wrong table entry shows up as such and
            // not as a wrong formula.
            EXPECT_NEAR(lms->l, values[1], 1e-9) << month;
            EXPECT_NEAR(lms->m, values[2], 1e-9) << month;
            EXPECT_NEAR(lms->s, values[3], 1e-9) << month;
            for (std::size_t c = first; c < values.size(); ++c) {
                // Counts up from the first column: with first 5 and firstK -4, column 9 is k = 0,
                // the median. The difference is made an int before the negative number is added.
                const int k = firstK + static_cast<int>(c - first);
                const double z = ZScore(file.measure, *lms, values[c]);
                EXPECT_NEAR(RoundZ(z), k, 1e-9) << "month " << month << " SD" << k;
                // Closer than the rounded check in what it shows: on failure the message has the
                // raw z.
                EXPECT_NEAR(z, k, kHalfHundredth) << "month " << month << " SD" << k;
            }
            ++rows;
            lastMonth = month;
        }
        // Weight-for-age ends at ten years, the other two at nineteen. A file cut short fails here
        // even if its rows are right.
        EXPECT_EQ(lastMonth, file.measure == Measure::WeightForAge ? 120 : 228);
        EXPECT_GT(rows, 0);
    }
}

// Between whole months L, M and S lie on the line between the months.
TEST(StandardsTest, ReferenceIsInterpolatedBetweenMonths)
{
    const std::optional<Lms> at100 = StandardAt(Measure::HeightForAge, Sex::Girl, 100 * kDaysPerMonth);
    const std::optional<Lms> at101 = StandardAt(Measure::HeightForAge, Sex::Girl, 101 * kDaysPerMonth);
    // A quarter of the way from month 100 to 101, so a quarter of the difference is added.
    const std::optional<Lms> between = StandardAt(Measure::HeightForAge, Sex::Girl, 100.25 * kDaysPerMonth);
    ASSERT_TRUE(at100 && at101 && between);
    EXPECT_NEAR(between->m, at100->m + (at101->m - at100->m) / 4, 1e-9);
    EXPECT_NEAR(between->s, at100->s + (at101->s - at100->s) / 4, 1e-9);
    // Shows that the two months differ; with equal neighbours the checks above would pass without
    // any interpolation.
    EXPECT_GT(between->m, at100->m);
}

// Where each publication applies, and where none does.
TEST(StandardsTest, SourcesMeetAt60Months)
{
    struct Case {
        Measure measure;
        double ageDays;
        // Empty where neither publication covers the age.
        std::optional<Source> source;
    };
    // The 2006 standards hold until day 1827 begins, so 1826.4 is still theirs. 120 months end
    // between days 3652 and 3653, and 228 months between 6939 and 6940. Weight-for-height stops
    // with the 2006 standards, and an age before birth has no source.
    const Case cases[] = {
        {Measure::WeightForAge, 0, Source::Standards2006},
        {Measure::WeightForAge, 1826, Source::Standards2006},
        {Measure::WeightForAge, 1826.4, Source::Standards2006},
        {Measure::WeightForAge, 1827, Source::Reference2007},
        {Measure::WeightForAge, 3652, Source::Reference2007},
        {Measure::WeightForAge, 3653, std::nullopt},
        {Measure::HeightForAge, 6939, Source::Reference2007},
        {Measure::HeightForAge, 6940, std::nullopt},
        {Measure::BmiForAge, 1827, Source::Reference2007},
        {Measure::WeightForHeight, 1826, Source::Standards2006},
        {Measure::WeightForHeight, 1827, std::nullopt},
        {Measure::HeightForAge, -1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SourceAt(c.measure, c.ageDays), c.source) << MeasureName(c.measure) << ' ' << c.ageDays;
    // The names are compared as text, so a change of wording has to be made here too.
    EXPECT_EQ(SourceName(Source::Standards2006), "WHO Child Growth Standards");
    EXPECT_EQ(SourceName(Source::Reference2007), "WHO Growth Reference 2007");
    // Weight-for-length and weight-for-height: their own lengths only.
    EXPECT_FALSE(StandardAt(Measure::WeightForHeight, Sex::Boy, 300, 44.9));
    // At 300 days the lying table applies, and 110.1 cm is just past its end.
    EXPECT_FALSE(StandardAt(Measure::WeightForHeight, Sex::Boy, 300, 110.1));
    // At 800 days the standing table applies, which starts higher: 64.9 cm is too short for it,
    // though the lying table covers that length.
    EXPECT_FALSE(StandardAt(Measure::WeightForHeight, Sex::Boy, 800, 64.9));
    // The upper end itself still belongs to the standing table.
    EXPECT_TRUE(StandardAt(Measure::WeightForHeight, Sex::Boy, 800, 120));
}

// A length between the 0.1 cm rows reads L, M and S between them.
TEST(StandardsTest, WeightForLengthIsInterpolatedBetweenRows)
{
    const std::optional<Lms> low = StandardAt(Measure::WeightForHeight, Sex::Girl, 300, 80.5);
    const std::optional<Lms> high = StandardAt(Measure::WeightForHeight, Sex::Girl, 300, 80.6);
    // 80.54 is four tenths of the way from 80.5 to 80.6, hence the factor 0.4 below.
    const std::optional<Lms> between = StandardAt(Measure::WeightForHeight, Sex::Girl, 300, 80.54);
    ASSERT_TRUE(low && high && between);
    EXPECT_NEAR(between->m, low->m + (high->m - low->m) * 0.4, 1e-9);
}

// The WHO's flags: weight-for-age below -6 or above 5, length/height
// beyond ±6, BMI and weight-for-length/height beyond ±5.
TEST(StandardsTest, FlagsAreTheWhoLimits)
{
    struct Case {
        Measure measure;
        double z;
        bool flagged;
    };
    // The limits themselves are not flagged: -6 and 5 pass for weight-for-age, -6.01 and 5.01 do
    // not. That measure is the one with uneven limits.
    const Case cases[] = {
        {Measure::WeightForAge, -6.01, true},    {Measure::WeightForAge, -6, false},
        {Measure::WeightForAge, 5, false},       {Measure::WeightForAge, 5.01, true},
        {Measure::HeightForAge, -6.01, true},    {Measure::HeightForAge, 6, false},
        {Measure::HeightForAge, 6.01, true},     {Measure::BmiForAge, -5.01, true},
        {Measure::BmiForAge, 5, false},          {Measure::BmiForAge, 5.01, true},
        {Measure::WeightForHeight, -5.01, true}, {Measure::WeightForHeight, -5, false},
        {Measure::WeightForHeight, 5.01, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Flagged(c.measure, c.z), c.flagged) << MeasureName(c.measure) << ' ' << c.z;
}

// 0.9 kg at birth lies six steps of the -2 to -3 distance below -3:
// flagged, with z by the weight rule.
TEST(StandardsTest, ImplausibleBirthWeightIsFlagged)
{
    // At birth the -3 curve lies at 2.080 kg and the step is 0.379 kg, so z = -3 + (0.9 - 2.080) /
    // 0.379 = -6.11.
    const std::optional<double> z = PublishedZ(Measure::WeightForAge, Sex::Boy, 0, 0, 0.9);
    ASSERT_TRUE(z);
    EXPECT_NEAR(*z, -6.11, 1e-9);
    // Past the limit of -6; the z is still worked out, as the flag does not replace it.
    EXPECT_TRUE(Flagged(Measure::WeightForAge, *z));
}

// The percentile curves drawn pass through the published values.
TEST(StandardsTest, CurvesPassThroughThePublishedValues)
{
    const std::optional<Lms> lms = StandardAt(Measure::WeightForAge, Sex::Boy, 0);
    ASSERT_TRUE(lms);
    // The 3rd, 15th, 50th, 85th and 97th percentiles in kg. There must be one for each entry of
    // kCurves, in the same order, since the loop pairs them by position.
    const double published[] = {2.507, 2.865, 3.346, 3.878, 4.35};
    // Goes the other way from the tests above, from z to weight. The tolerance allows for the
    // rounding of the published weights and of the z kept for each curve.
    for (std::size_t i = 0; i < std::size(kCurves); ++i)
        EXPECT_NEAR(ValueAtZ(*lms, kCurves[i].z), published[i], 0.0015) << kCurves[i].percentile;
}

}  // namespace
