// The WHO growth standards and the child's growth records read against them.
//
// The tables are the WHO's LMS parameters, built into the program: the WHO
// Child Growth Standards 2006 (birth to 1826 days, read by whole day) and the
// WHO Growth Reference 2007 (after 1826 days to 228 months, weight to 120
// months, read by month with L, M and S interpolated). Weight-for-length
// (under 731 days) and weight-for-height (from 731 days) are read by length,
// interpolated between the 0.1 cm rows, under 5 years only.
//
// Texts in and out are UTF-8, as the records hold them.
// growth/StoreAnalysis.h analyses the child of the record file in the store.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace growth {

enum class Sex { Boy, Girl };

enum class Measure { WeightForAge, HeightForAge, BmiForAge, WeightForHeight };
inline constexpr Measure kMeasures[] = {Measure::WeightForAge, Measure::HeightForAge, Measure::BmiForAge,
                                        Measure::WeightForHeight};

// Which of the WHO's two publications a value is read against.
enum class Source { Standards2006, Reference2007 };

struct Lms {
    double l = 1;
    double m = 0;
    double s = 0;
};

// The last day of the 2006 standards; the 2007 reference takes over after it.
inline constexpr double kLastStandardsDay = 1826;
// From this day length is measured standing and called height.
inline constexpr double kFirstStandingDay = 731;
inline constexpr double kDaysPerMonth = 30.4375;
inline constexpr double kDaysPerYear = 365.25;
inline constexpr double kCmPerInch = 2.54;
inline constexpr double kKgPerPound = 0.45359237;

// The source that covers a measure at an age, or none beyond its last age
// (weight-for-age 120 months, height and BMI 228 months, weight-for-height
// 1826 days).
std::optional<Source> SourceAt(Measure measure, double ageDays);
// "WHO Child Growth Standards" or "WHO Growth Reference 2007".
std::string_view SourceName(Source source);
// The last age in days that the measure has a standard for.
double LastDay(Measure measure);
// The lengths (cm) that weight-for-length/height covers at an age:
// 45-110 lying under 731 days, 65-120 standing from 731.
struct Range {
    double low = 0;
    double high = 0;
};
Range HeightRange(double ageDays);

// L, M and S of a measure for a child: by age for the three -for-age
// measures, by length (cm) for weight-for-length/height (the age choosing the
// lying or standing table). None outside the tables.
std::optional<Lms> StandardAt(Measure measure, Sex sex, double ageDays, double heightCm = 0);

// The z-score of a value (kg, cm or kg/m²), unrounded, with the WHO's rule
// beyond ±3 for the weight measures (weight-for-age, BMI, weight-for-height).
double ZScore(Measure measure, const Lms& lms, double value);
// z to two decimals, as the WHO publishes it.
double RoundZ(double z);
// The value on the curve of z: M (1 + L S z)^(1/L). The drawn percentile
// curves lie within ±3, where the weight rule does not apply.
double ValueAtZ(const Lms& lms, double z);
// Φ(z) in percent.
double Percentile(double z);
// The WHO's flags for a likely entry error, on the rounded z.
bool Flagged(Measure measure, double z);

// The percentiles of the drawn curves and their z.
struct Curve {
    int percentile;
    double z;
};
inline constexpr Curve kCurves[] = {{3, -1.881}, {15, -1.036}, {50, 0}, {85, 1.036}, {97, 1.881}};

// ---- Reading the free text of the records ----

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};
// Whole days from one date to the next (negative when `to` is earlier).
int DaysBetween(const Date& from, const Date& to);

enum class HeightUnit { Cm, In };
enum class WeightUnit { Kg, Lb };

// A height as written: in cm, with the unit it was written in. `unit` is
// empty for a bare number, which only the record as a whole can read.
// `lying`/`standing` after it says how it was measured.
enum class Position { AsUsual, Lying, Standing };
struct HeightReading {
    double value = 0;
    std::optional<HeightUnit> unit;
    Position position = Position::AsUsual;
};
struct WeightReading {
    double value = 0;  // kg
    std::optional<WeightUnit> unit;
};

// "Male"/"Female", "M"/"F", "Boy"/"Girl", any case.
std::optional<Sex> ReadSex(std::string_view text);
// MM/DD/YYYY, M/D/YY (two-digit year: the latest year not after `thisYear`
// that ends in it), YYYY-MM-DD, DD.MM.YYYY, "March 14, 2017", "14 Mar 2017".
std::optional<Date> ReadDate(std::string_view text, int thisYear);
// "Birth", "6 months", "1 year", "2 years 3 months", "18 mo", "2y 3m", also
// weeks and days: the age in days.
std::optional<double> ReadAge(std::string_view text);
// "20 in", "20\"", "4 ft 1 in", "4' 1\"", "96 cm", "96,5 cm", "1.05 m",
// "1 m 5 cm", or a bare number.
std::optional<HeightReading> ReadHeight(std::string_view text);
// "7 lb 6 oz", "22 lb", "22 lbs", "52 pounds", "12.5 kg", "12,5 kg",
// "3400 g", or a bare number.
std::optional<WeightReading> ReadWeight(std::string_view text);

// ---- The records analysed ----

// One growth record as the store holds it.
struct RecordText {
    std::string date;
    std::string age;
    std::string height;
    std::string weight;
};

// One record against one measure.
struct Point {
    Measure measure = Measure::WeightForAge;
    std::optional<double> value;       // kg, cm (lying under 731 days) or kg/m²
    std::optional<double> heightCm;    // the length read against, for weight-for-height
    std::optional<double> z;           // rounded to two decimals
    std::optional<double> percentile;  // percent, from the unrounded z
    std::optional<Source> source;
    bool flagged = false;
    // Why it is not plotted, or the flag's text; empty when all is well.
    std::string reason;
};

struct RecordResult {
    std::size_t index = 0;         // in the growth records
    std::string date;              // the record's Date text
    std::optional<int> ageDays;    // whole days from birth
    std::optional<double> age;     // days, unrounded (from a date it is whole)
    std::vector<Point> points;     // the measures that the record gives, in kMeasures order
    // The first reason any of its points is not plotted (not the flag), or empty.
    std::string reason;
};

struct Analysis {
    std::optional<Sex> sex;
    std::optional<Date> birth;
    // What the records were mostly written in (cm and kg when nothing says).
    HeightUnit heightUnit = HeightUnit::Cm;
    WeightUnit weightUnit = WeightUnit::Kg;
    std::vector<RecordResult> records;
    // True when every record with a value was plotted (flagged ones are plotted, marked).
    bool allPlotted = true;
};

// Reasons, as the chart, the report and --growth word them.
std::string NotUnderstood(std::string_view field, std::string_view text);  // height "about 3 ft" not understood
inline constexpr std::string_view kNoDateOrAge = "no date or age";
inline constexpr std::string_view kBeforeBirth = "before the birth date";
inline constexpr std::string_view kFlaggedReason = "flagged by the WHO limits: likely an entry error";
inline constexpr std::string_view kNoSex = "no sex: write Male or Female in the personal information";
inline constexpr std::string_view kNoBirthDate = "no birth date: write it in the personal information";

// Reads the child's birth date and gender and every growth record, and places
// each measurement among the standards. `thisYear` reads two-digit years.
Analysis Analyse(std::string_view birthDate, std::string_view gender, const std::vector<RecordText>& records,
                 int thisYear);

// The measure's name on the command line: weight-for-age, height-for-age,
// bmi-for-age, weight-for-height (length and weight-for-length under 731 days).
std::string_view MeasureName(Measure measure);
// kg, cm or kg/m2.
std::string_view MeasureUnit(Measure measure);

}  // namespace growth
