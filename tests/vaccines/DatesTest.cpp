// The date rules of the CDSi logic specification, on its own examples, and
// the durations of the supporting data.
#include "vaccines/Vaccines.h"

#include <gtest/gtest.h>

namespace {

using vaccines::Date;

// A date, a duration as the supporting data writes it, and the day it must lead to.
struct Sum {
    Date from;
    const char* duration;
    Date to;
};

// The rows with day 31 and February 29 test the step to the next month: March 31 plus 6 months
// would be September 31, so October 1 is expected. The 5 weeks from February 1 end on March 7 in
// the leap year 2000 and on March 8 in 2001.
const Sum kSums[] = {
    {{2000, 1, 1}, "3 years", {2003, 1, 1}},          {{2000, 1, 1}, "6 months", {2000, 7, 1}},
    {{2000, 11, 1}, "6 months", {2001, 5, 1}},        {{2000, 1, 1}, "3 days", {2000, 1, 4}},
    {{2000, 1, 1}, "3 weeks", {2000, 1, 22}},         {{2000, 2, 1}, "5 weeks", {2000, 3, 7}},
    {{2001, 2, 1}, "5 weeks", {2001, 3, 8}},          {{2000, 1, 15}, "0 days - 4 days", {2000, 1, 11}},
    {{2000, 3, 31}, "6 months", {2000, 10, 1}},       {{2000, 8, 31}, "6 months", {2001, 3, 1}},
    {{2000, 1, 31}, "6 months - 4 days", {2000, 7, 27}}, {{2000, 2, 29}, "1 year", {2001, 3, 1}},
    {{2017, 3, 14}, "12 months - 4 days", {2018, 3, 10}}, {{2017, 3, 14}, "7 years + 4 weeks", {2024, 4, 11}},
};

TEST(VaccineDates, AddByTheDateRules)
{
    for (const Sum& sum : kSums) {
        const std::optional<vaccines::Duration> duration = vaccines::ReadDuration(sum.duration);
        ASSERT_TRUE(duration) << sum.duration;
        // Compared as text so that a failure prints readable dates.
        EXPECT_EQ(vaccines::IsoDate(vaccines::Add(sum.from, *duration)), vaccines::IsoDate(sum.to))
            << vaccines::IsoDate(sum.from) << " + " << sum.duration;
    }
}

// Each text breaks one rule, such as a missing number, unit or sign between two terms.
TEST(VaccineDates, DurationsThatAreNotOnesAreRefused)
{
    for (const char* text : {"", "months", "4", "4 fortnights", "4 weeks 3 days", "- 4 days", "4 weeks +"})
        EXPECT_FALSE(vaccines::ReadDuration(text)) << '"' << text << '"';
}

}  // namespace
