// The free text of the records: every form that is read, and texts that
// must be refused.
#include "growth/Growth.h"

#include <gtest/gtest.h>

#include <string>

using namespace growth;

namespace {

// The hinge for years of two digits: 26 is read as 2026, but 27 would lie ahead and becomes 1927.
// Moving it changes what those rows must expect.
constexpr int kThisYear = 2026;

TEST(ReadersTest, Sex)
{
    struct Case {
        const char* text;
        std::optional<Sex> sex;
    };
    // Case and outer spaces do not matter, but the whole text must be one of the known words:
    // "Mal" is not completed to Male, and "Boy?" is refused for its question mark.
    const Case cases[] = {
        {"Male", Sex::Boy},   {"male", Sex::Boy},      {"M", Sex::Boy},       {"BOY", Sex::Boy},
        {" m ", Sex::Boy},    {"Female", Sex::Girl},   {"f", Sex::Girl},      {"girl", Sex::Girl},
        {"", std::nullopt},   {"Mal", std::nullopt},   {"Boy?", std::nullopt}, {"Unknown", std::nullopt},
        {"M F", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadSex(c.text), c.sex) << '"' << c.text << '"';
}

TEST(ReadersTest, Dates)
{
    struct Case {
        const char* text;
        std::optional<Date> date;
    };
    // The separator decides the order: slashes mean month/day/year, dots day.month.year, dashes
    // year-month-day. A date that does not fit its order is refused, not turned round, so
    // 13/01/2017 and 14-03-2017 give nothing. Years have two or four digits, the day must exist in
    // that year, and "Ma" could be March or May.
    const Case cases[] = {
        {"03/14/2017", Date{2017, 3, 14}},
        {"3/4/17", Date{2017, 3, 4}},
        {"12/31/26", Date{2026, 12, 31}},
        // Two-digit years: the nearest past century.
        {"1/2/27", Date{1927, 1, 2}},
        {"7/4/99", Date{1999, 7, 4}},
        {"2017-03-14", Date{2017, 3, 14}},
        {"2017-3-4", Date{2017, 3, 4}},
        {"14.03.2017", Date{2017, 3, 14}},
        {"4.3.2017", Date{2017, 3, 4}},
        {"March 14, 2017", Date{2017, 3, 14}},
        {"march 14 2017", Date{2017, 3, 14}},
        {"Mar. 14, 2017", Date{2017, 3, 14}},
        {"Sept 1, 2020", Date{2020, 9, 1}},
        {"14 Mar 2017", Date{2017, 3, 14}},
        {"14 March, 2017", Date{2017, 3, 14}},
        {"02/29/2016", Date{2016, 2, 29}},
        {"02/29/2017", std::nullopt},
        {"13/01/2017", std::nullopt},
        {"2017-13-01", std::nullopt},
        {"32.01.2017", std::nullopt},
        {"3/14", std::nullopt},
        {"3/14/201", std::nullopt},
        {"March 2017", std::nullopt},
        {"Ma 14, 2017", std::nullopt},
        {"14-03-2017", std::nullopt},
        {"3/14-2017", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
        {"3/999/2017", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Date> date = ReadDate(c.text, kThisYear);
        // Catches both errors: a good text refused and a bad one read.
        EXPECT_EQ(date.has_value(), c.date.has_value()) << '"' << c.text << '"';
        // A mismatch is already reported above; the dates are compared where both exist.
        if (date && c.date) {
            EXPECT_TRUE(*date == *c.date) << '"' << c.text << "\" read as " << date->year << '-' << date->month
                                          << '-' << date->day;
        }
    }
}

TEST(ReadersTest, DaysBetweenDates)
{
    // 2016 is a leap year, so February 29 lies between the two.
    EXPECT_EQ(DaysBetween({2016, 2, 28}, {2016, 3, 1}), 2);
    // An end before the start gives a negative count, not a distance.
    EXPECT_EQ(DaysBetween({2017, 3, 1}, {2017, 2, 28}), -1);
    // Five years of 365 days and the leap day of 2012.
    EXPECT_EQ(DaysBetween({2010, 1, 1}, {2015, 1, 1}), 1826);
}

TEST(ReadersTest, Ages)
{
    struct Case {
        const char* text;
        // Fractions are kept here; the whole days of a record are made later, in the analysis.
        std::optional<double> days;
    };
    // Units run from large to small and each appears once, so "3 months 2 years" and "1 year 1
    // year" are refused. Each number needs its unit: "6" and "2 years 3" say too little. Commas,
    // "and" and a closing "old" are passed over, and m stands for months.
    const Case cases[] = {
        {"Birth", 0.0},
        {"at birth", 0.0},
        {"newborn", 0.0},
        {"6 months", 6 * kDaysPerMonth},
        {"1 year", kDaysPerYear},
        {"2 years 3 months", 2 * kDaysPerYear + 3 * kDaysPerMonth},
        {"2 years, 3 months", 2 * kDaysPerYear + 3 * kDaysPerMonth},
        {"2 years and 3 months", 2 * kDaysPerYear + 3 * kDaysPerMonth},
        {"18 mo", 18 * kDaysPerMonth},
        {"2y 3m", 2 * kDaysPerYear + 3 * kDaysPerMonth},
        {"2y3m", 2 * kDaysPerYear + 3 * kDaysPerMonth},
        {"1.5 years", 1.5 * kDaysPerYear},
        {"3 weeks", 21.0},
        {"10 days", 10.0},
        {"6 months old", 6 * kDaysPerMonth},
        {"6", std::nullopt},
        {"3 months 2 years", std::nullopt},
        {"2 years 3", std::nullopt},
        {"six months", std::nullopt},
        {"about 1 year", std::nullopt},
        {"", std::nullopt},
        {"1 year 1 year", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> days = ReadAge(c.text);
        EXPECT_EQ(days.has_value(), c.days.has_value()) << '"' << c.text << '"';
        if (days && c.days) {
            EXPECT_NEAR(*days, *c.days, 1e-9) << '"' << c.text << '"';
        }
    }
}

TEST(ReadersTest, Heights)
{
    struct Case {
        const char* text;
        // For a number without a unit this is the number as written, not yet cm.
        std::optional<double> cm;
        std::optional<HeightUnit> unit;
        // Has a default so that rows whose text names no position can leave it out.
        Position position = Position::AsUsual;
    };
    // An empty unit, named so that the rows show what is meant. Refused texts use it as a filler
    // that is never compared.
    const std::optional<HeightUnit> bare;
    // The unit tells the system, not the word used: feet count as In, metres and mm as Cm. 4 ft 1
    // in are 49 in, and 49 * 2.54 = 124.46. A bare number after feet is taken as inches, but one
    // after metres is refused. A comma may stand for the decimal point, and any word left over, as
    // in "about 3 ft", makes the whole text unreadable.
    const Case cases[] = {
        {"20 in", 50.8, HeightUnit::In},
        {"20\"", 50.8, HeightUnit::In},
        {"20 inches", 50.8, HeightUnit::In},
        {"20.5 in", 52.07, HeightUnit::In},
        {"4 ft 1 in", 124.46, HeightUnit::In},
        {"4' 1\"", 124.46, HeightUnit::In},
        {"4'1\"", 124.46, HeightUnit::In},
        {"4' 1", 124.46, HeightUnit::In},
        {"4 ft", 121.92, HeightUnit::In},
        {"4\u2019 1\u201D", 124.46, HeightUnit::In},
        {"96 cm", 96.0, HeightUnit::Cm},
        {"96cm", 96.0, HeightUnit::Cm},
        {"96,5 cm", 96.5, HeightUnit::Cm},
        {"96.5 CM", 96.5, HeightUnit::Cm},
        {"1.05 m", 105.0, HeightUnit::Cm},
        {"1,05 m", 105.0, HeightUnit::Cm},
        {"1 m 5 cm", 105.0, HeightUnit::Cm},
        {"960 mm", 96.0, HeightUnit::Cm},
        {"85 cm standing", 85.0, HeightUnit::Cm, Position::Standing},
        {"33 in lying", 83.82, HeightUnit::In, Position::Lying},
        {"34", 34.0, bare},
        {"96,5", 96.5, bare},
        {"about 3 ft", std::nullopt, bare},
        {"3 ft?", std::nullopt, bare},
        {"1 in 4 ft", std::nullopt, bare},
        {"1 m 5 in", std::nullopt, bare},
        {"1 m 5", std::nullopt, bare},
        {"96 kg", std::nullopt, bare},
        {"cm", std::nullopt, bare},
        {"0 cm", std::nullopt, bare},
        {"tall", std::nullopt, bare},
        {"", std::nullopt, bare},
        {"96 cm sitting", std::nullopt, bare},
    };
    for (const Case& c : cases) {
        const std::optional<HeightReading> reading = ReadHeight(c.text);
        EXPECT_EQ(reading.has_value(), c.cm.has_value()) << '"' << c.text << '"';
        // Nothing more to compare for a refused text.
        if (!reading || !c.cm)
            continue;
        EXPECT_NEAR(reading->value, *c.cm, 1e-9) << '"' << c.text << '"';
        // The unit must stay empty for a bare number: the choice between cm and inches needs the
        // age, which this reader does not have.
        EXPECT_EQ(reading->unit, c.unit) << '"' << c.text << '"';
        EXPECT_EQ(reading->position, c.position) << '"' << c.text << '"';
    }
}

TEST(ReadersTest, Weights)
{
    struct Case {
        const char* text;
        // Like the heights: without a unit this is the number as written.
        std::optional<double> kg;
        std::optional<WeightUnit> unit;
    };
    const std::optional<WeightUnit> bare;
    // 7 lb 6 oz are 7.375 lb, about 3.345 kg; the 16.0 matters, as 6 / 16 in whole numbers would
    // be 0. A bare number after pounds is taken as ounces, but after kg it is refused. Pounds do
    // not mix with grams, and the larger unit comes first. Ounces alone count as Lb, grams alone
    // as Kg.
    const Case cases[] = {
        {"7 lb 6 oz", (7 + 6 / 16.0) * kKgPerPound, WeightUnit::Lb},
        {"7 lbs 6 oz", (7 + 6 / 16.0) * kKgPerPound, WeightUnit::Lb},
        {"7 lb 6", (7 + 6 / 16.0) * kKgPerPound, WeightUnit::Lb},
        {"22 lb", 22 * kKgPerPound, WeightUnit::Lb},
        {"22 lbs", 22 * kKgPerPound, WeightUnit::Lb},
        {"22 lbs.", 22 * kKgPerPound, WeightUnit::Lb},
        {"22lb", 22 * kKgPerPound, WeightUnit::Lb},
        {"52 pounds", 52 * kKgPerPound, WeightUnit::Lb},
        {"12 oz", 12 / 16.0 * kKgPerPound, WeightUnit::Lb},
        {"12.5 kg", 12.5, WeightUnit::Kg},
        {"12,5 kg", 12.5, WeightUnit::Kg},
        {"12.5 KG", 12.5, WeightUnit::Kg},
        {"3400 g", 3.4, WeightUnit::Kg},
        {"3 kg 400 g", 3.4, WeightUnit::Kg},
        {"22", 22.0, bare},
        {"12,5", 12.5, bare},
        {"about 22 lb", std::nullopt, bare},
        {"22 lb?", std::nullopt, bare},
        {"6 oz 7 lb", std::nullopt, bare},
        {"7 lb 6 g", std::nullopt, bare},
        {"12 kg 5", std::nullopt, bare},
        {"22 cm", std::nullopt, bare},
        {"heavy", std::nullopt, bare},
        {"", std::nullopt, bare},
    };
    for (const Case& c : cases) {
        const std::optional<WeightReading> reading = ReadWeight(c.text);
        EXPECT_EQ(reading.has_value(), c.kg.has_value()) << '"' << c.text << '"';
        if (!reading || !c.kg)
            continue;
        // A small tolerance, since converted values need not match to the last bit.
        EXPECT_NEAR(reading->value, *c.kg, 1e-9) << '"' << c.text << '"';
        EXPECT_EQ(reading->unit, c.unit) << '"' << c.text << '"';
    }
}

}  // namespace
