// The date rules of the CDSi logic specification (CALCDT-1 to CALCDT-6).
#include "vaccines/Vaccines.h"

#include <cctype>
#include <chrono>
#include <cstdio>

namespace vaccines {

namespace {

// Counts the date as days since 1970-01-01, so that adding days carries over months and leap
// years. The month must lie in 1 to 12.
std::chrono::sys_days Days(const Date& date)
{
    using namespace std::chrono;
    return sys_days(year_month_day(year(date.year), month(static_cast<unsigned>(date.month)),
                                   day(static_cast<unsigned>(date.day))));
}

Date FromDays(std::chrono::sys_days days)
{
    using namespace std::chrono;
    const year_month_day ymd(days);
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

}  // namespace

// Reads terms such as "6 months - 4 days" into years, months and days, here 6 months and -4 days.
// The first term has no sign of its own; text left over or an unknown unit refuses the whole
// duration.
std::optional<Duration> ReadDuration(std::string_view text)
{
    Duration duration;
    int sign = 1;
    bool any = false;
    std::size_t i = 0;
    const auto skipSpace = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    while (true) {
        skipSpace();
        if (i == text.size())
            break;
        // From the second term on a sign must stand between terms, so "4 weeks 3 days" is refused.
        if (any) {
            if (text[i] != '+' && text[i] != '-')
                return std::nullopt;
            sign = text[i] == '-' ? -1 : 1;
            ++i;
            skipSpace();
        }
        int number = 0;
        const std::size_t digits = i;
        // At most five digits are taken, which keeps the number far from overflowing. A sixth is
        // then found where the unit should begin, and the text is refused.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - digits < 5)
            number = number * 10 + (text[i++] - '0');
        if (i == digits)
            return std::nullopt;
        skipSpace();
        const std::size_t word = i;
        while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
            ++i;
        std::string unit(text.substr(word, i - word));
        for (char& c : unit)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Lets "month" and "months" through as the same unit.
        if (unit.ends_with('s'))
            unit.pop_back();
        if (unit == "year")
            duration.years += sign * number;
        else if (unit == "month")
            duration.months += sign * number;
        else if (unit == "week")
            duration.days += sign * number * 7;
        else if (unit == "day")
            duration.days += sign * number;
        else
            return std::nullopt;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return duration;
}

// Moves by years and months first and by days last; the order matters at the end of a month.
Date Add(const Date& date, const Duration& duration)
{
    using namespace std::chrono;
    // Months counted from year 0: November 2000 plus 6 months is 24010 + 6 = 24016, which gives
    // year 2001 and remainder 4, so May.
    const int months = date.year * 12 + (date.month - 1) + duration.years * 12 + duration.months;
    Date moved{months / 12, months % 12 + 1, date.day};
    const year_month_day ymd(year(moved.year), month(static_cast<unsigned>(moved.month)),
                             day(static_cast<unsigned>(moved.day)));
    // A day the month does not have: the first of the next month.
    if (!ymd.ok())
        moved = FromDays(sys_days(year_month_day_last(year(moved.year), month_day_last(month(
                                                                              static_cast<unsigned>(moved.month)))))
                         + days(1));
    // January 31 plus "6 months - 4 days" reaches July 31 first and then July 27.
    return duration.days == 0 ? moved : AddDays(moved, duration.days);
}

Date AddDays(const Date& date, int days)
{
    return FromDays(Days(date) + std::chrono::days(days));
}

std::string IsoDate(const Date& date)
{
    // Ten characters and the terminator for a year of four digits.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

}  // namespace vaccines
