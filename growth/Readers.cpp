/*
 * Turns free text for sex, dates, ages, heights and weights into values, or into an empty optional
 * when some part of the text does not fit. Each reader first has Tokens cut the text, then matches
 * the tokens from the left and refuses whatever is left over. Heights and weights share
 * ReadAmount, which like ReadAge finds its units through FindUnit; the token index is passed by
 * reference and moves on as units are taken. No state is kept between calls.
 */
#include "growth/Growth.h"

#include <array>
#include <chrono>
#include <cmath>
#include <span>

namespace growth {
namespace {

// The free text cut into numbers, words (lower case) and single marks.
struct Token {
    // Mark is the default kind, so Tokens sets only the text of a mark. A number's text stays
    // empty.
    enum Kind { Number, Word, Mark } kind = Mark;
    double number = 0;
    // Leading zeros count: "05" has two digits and passes as a two-digit year, while "5" does not.
    int digits = 0;  // of a number's whole part
    std::string text;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The bytes of a single (or, with `single` false, a double) quote at `at`,
// plain or typographic; 0 for none.
std::size_t QuoteAt(std::string_view text, std::size_t at, bool single)
{
    if (at < text.size() && text[at] == (single ? '\'' : '"'))
        return 1;
    // Mark also asks about the position after a quote, which may be the end of the text; substr
    // would throw beyond it.
    const std::string_view rest = text.substr(std::min(at, text.size()));
    for (const std::string_view quote : single ? std::array<std::string_view, 2>{"\u2018", "\u2019"}
                                               : std::array<std::string_view, 2>{"\u201C", "\u201D"})
        if (rest.starts_with(quote))
            return quote.size();
    return 0;
}

// A mark is one whole character, with i on its last byte. Typographic
// quotes stand for the plain ones; two primes for a double one.
std::string Mark(std::string_view text, std::size_t& i)
{
    if (const std::size_t single = QuoteAt(text, i, true)) {
        // Two single quotes in a row, as in 5'', become one double quote and so read as inches,
        // not as feet twice.
        if (const std::size_t second = QuoteAt(text, i + single, true)) {
            // Tokens steps past the mark with its own ++i, so i must stop on the last byte here,
            // not after it.
            i += single + second - 1;
            return "\"";
        }
        i += single - 1;
        return "'";
    }
    if (const std::size_t quote = QuoteAt(text, i, false)) {
        i += quote - 1;
        return "\"";
    }
    const std::size_t start = i;
    // A byte from 0xC0 up leads a UTF-8 sequence and bytes of the form 10xxxxxx continue it.
    // Taking them together keeps a character such as "é" from becoming two marks.
    if (static_cast<unsigned char>(text[i]) >= 0xC0)
        while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
            ++i;
    return std::string(text.substr(start, i + 1 - start));
}

// With `decimals`, "96.5" and "96,5" are one number; dates keep their dots.
std::vector<Token> Tokens(std::string_view text, bool decimals)
{
    std::vector<Token> tokens;
    tokens.reserve(8);
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (IsDigit(c)) {
            Token token;
            token.kind = Token::Number;
            const std::size_t start = i;
            for (; i < text.size() && IsDigit(text[i]); ++i)
                token.number = token.number * 10 + (text[i] - '0');
            token.digits = static_cast<int>(i - start);
            // The separator belongs to the number only when a digit follows, so in "3 years, 2
            // months" or "96." it stays a mark. For "96.5" the whole part gives 96, scale becomes
            // 0.1 and 5 * 0.1 is added.
            if (decimals && i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && IsDigit(text[i + 1])) {
                double scale = 1;
                for (++i; i < text.size() && IsDigit(text[i]); ++i) {
                    scale /= 10;
                    token.number += (text[i] - '0') * scale;
                }
            }
            tokens.push_back(std::move(token));
        } else if (IsLetter(c)) {
            Token token;
            token.kind = Token::Word;
            // Setting bit 0x20 turns an ASCII capital into its small letter and leaves small
            // letters alone, so the readers compare with lower-case words only.
            for (; i < text.size() && IsLetter(text[i]); ++i)
                token.text += static_cast<char>(text[i] | 0x20);
            tokens.push_back(std::move(token));
        } else {
            Token token;
            token.text = Mark(text, i);
            tokens.push_back(std::move(token));
            ++i;
        }
    }
    return tokens;
}

// Compares the first byte only, so `mark` must be ASCII. Mark returns at least one byte, so
// text[0] exists.
bool IsMark(const Token& token, char mark) { return token.kind == Token::Mark && token.text[0] == mark; }

// A word for a unit (or an abbreviation followed by a dot, taken with it).
template <typename Unit>
const Unit* FindUnit(std::span<const Unit> units, const std::vector<Token>& tokens, std::size_t& i)
{
    // On failure i is left where it was, so the caller can still read the token as something else,
    // such as "lying" after a bare height.
    if (i >= tokens.size() || tokens[i].kind == Token::Number)
        return nullptr;
    for (const Unit& unit : units)
        for (std::string_view word : unit.words)
            if (!word.empty() && tokens[i].text == word) {
                ++i;
                // The dot is taken only after a word: "4 ft. 1 in." reads through, but a dot after
                // a quote mark remains and makes the reader refuse the text.
                if (i < tokens.size() && IsMark(tokens[i], '.') && tokens[i - 1].kind == Token::Word)
                    ++i;
                return &unit;
            }
    return nullptr;
}

// A unit of length or weight: its factor to cm or kg, its system (metric
// or imperial) and its rank, larger for larger units: "4 ft 1 in" and
// "7 lb 6 oz" go from larger to smaller units of one system.
struct MeasureUnit {
    // Rows with fewer than four words are padded with empty ones, which FindUnit skips. A unit
    // with more words gets another row with the same factor, system and rank.
    std::array<std::string_view, 4> words;
    double factor;
    bool metric;
    // Ranks are compared within one table and one system. ReadAmount relies on feet and pounds
    // having rank 1, and inches and ounces rank 0.
    int rank;
};

constexpr MeasureUnit kLengthUnits[] = {
    {{"cm", "centimeter", "centimeters", "centimetres"}, 1, true, 1},
    {{"centimetre"}, 1, true, 1},
    {{"mm"}, 0.1, true, 0},
    {{"m", "meter", "meters", "metres"}, 100, true, 2},
    {{"metre"}, 100, true, 2},
    {{"in", "inch", "inches", "\""}, kCmPerInch, false, 0},
    {{"ft", "foot", "feet", "'"}, 12 * kCmPerInch, false, 1},
};
constexpr MeasureUnit kWeightUnits[] = {
    {{"kg", "kgs", "kilo", "kilos"}, 1, true, 2},
    {{"kilogram", "kilograms"}, 1, true, 2},
    {{"g", "gram", "grams", "gr"}, 0.001, true, 1},
    {{"lb", "lbs", "pound", "pounds"}, kKgPerPound, false, 1},
    {{"oz", "ounce", "ounces"}, kKgPerPound / 16, false, 0},
};

struct Amount {
    // In cm or kg once a unit was read; a bare number is kept as written, for the caller to
    // interpret.
    double value = 0;
    std::optional<bool> metric;  // empty for a bare number
    std::size_t end = 0;         // the first token not read
};

// A number, or numbers each with its unit from larger to smaller units of
// one system; a last bare number after feet or pounds is in inches or
// ounces ("4' 1", "7 lb 6").
std::optional<Amount> ReadAmount(const std::vector<Token>& tokens, std::span<const MeasureUnit> units)
{
    // For "7 lb 6" the loop first adds 7 * kKgPerPound, then finds no unit after 6, picks ounces
    // and adds 6 * kKgPerPound / 16, which makes 7.375 pounds in kg. "4' 1" likewise gives 49
    // inches in cm.
    Amount amount;
    const MeasureUnit* last = nullptr;
    std::size_t i = 0;
    while (i < tokens.size() && tokens[i].kind == Token::Number) {
        const double number = tokens[i++].number;
        const MeasureUnit* unit = FindUnit(units, tokens, i);
        if (!unit) {
            if (!last) {
                amount.value = number;
                break;
            }
            // Only feet or pounds may be followed by a bare number: "1 m 75" is refused, and so is
            // another bare number after the inches in "4' 1 2".
            if (last->metric || last->rank != 1)
                return std::nullopt;
            for (const MeasureUnit& smaller : units)
                if (!smaller.metric && smaller.rank == 0)
                    unit = &smaller;
        }
        // Equal ranks are refused too, so a unit cannot be repeated, and "1 in 4 ft" or "1 m 3 in"
        // is not added up.
        if (last && (unit->metric != last->metric || unit->rank >= last->rank))
            return std::nullopt;
        amount.value += number * unit->factor;
        amount.metric = unit->metric;
        last = unit;
    }
    // The text did not start with a number; empty text ends here as well.
    if (i == 0)
        return std::nullopt;
    amount.end = i;
    return amount;
}

}  // namespace

std::optional<Sex> ReadSex(std::string_view text)
{
    const std::vector<Token> tokens = Tokens(text, false);
    // Exactly one word is accepted, so "boy 2" or "m/f" is refused rather than guessed from its
    // first word.
    if (tokens.size() != 1 || tokens[0].kind != Token::Word)
        return std::nullopt;
    const std::string& word = tokens[0].text;
    if (word == "m" || word == "male" || word == "boy")
        return Sex::Boy;
    if (word == "f" || word == "female" || word == "girl")
        return Sex::Girl;
    return std::nullopt;
}

// Counts calendar days, leap days included: 28 February to 1 March 2024 is 2. The result is
// negative when `to` is earlier. Both must be real dates, as ReadDate makes sure of.
int DaysBetween(const Date& from, const Date& to)
{
    using namespace std::chrono;
    const auto days = [](const Date& date) {
        return sys_days(year_month_day(year(date.year), month(static_cast<unsigned>(date.month)),
                                       day(static_cast<unsigned>(date.day))));
    };
    return static_cast<int>((days(to) - days(from)).count());
}

std::optional<Date> ReadDate(std::string_view text, int thisYear)
{
    static constexpr std::string_view kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                                   "july",    "august",   "september", "october", "november", "december"};
    // Decimals are off because "14.3.2020" would otherwise begin with the number 14.3.
    std::vector<Token> tokens = Tokens(text, false);
    // Commas, and the dot after an abbreviated month, say nothing.
    std::erase_if(tokens, [](const Token& token) { return IsMark(token, ','); });
    for (std::size_t i = 1; i < tokens.size(); ++i)
        if (IsMark(tokens[i], '.') && tokens[i - 1].kind == Token::Word)
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));

    // Any beginning of a month's name from three letters on counts, as "sep" or "sept". Three
    // letters already tell all twelve apart, while "ma" or "ju" would not. 0 means no month.
    const auto monthOf = [&](const Token& token) -> int {
        if (token.kind != Token::Word || token.text.size() < 3)
            return 0;
        for (int m = 0; m < 12; ++m)
            if (kMonths[m].starts_with(token.text))
                return m + 1;
        return 0;
    };
    // -1 stands for a token that is no number and fails the range check below.
    const auto number = [](const Token& token) { return token.kind == Token::Number ? token.number : -1; };
    // With thisYear 2024, "24" gives 2024, "98" gives 2024 - 26 = 1998 and "25" gives 2024 - 99 =
    // 1925. 0 means no year and is refused below.
    const auto yearOf = [&](const Token& token) -> int {
        if (token.kind != Token::Number || (token.digits != 2 && token.digits != 4))
            return 0;
        const int year = static_cast<int>(token.number);
        if (token.digits == 4)
            return year;
        // The nearest past century: the latest such year not after this one.
        return thisYear - ((thisYear - year) % 100 + 100) % 100;
    };

    Date date;
    // The separator decides the order: 3/14/2020 has the month first, 2020-03-14 the year and
    // 14.3.2020 the day. Both separators must be the same.
    if (tokens.size() == 5 && tokens[1].kind == Token::Mark && tokens[3].kind == Token::Mark &&
        tokens[1].text == tokens[3].text) {
        const char separator = tokens[1].text[0];
        if (separator == '/') {
            date = {yearOf(tokens[4]), static_cast<int>(number(tokens[0])), static_cast<int>(number(tokens[2]))};
        } else if (separator == '-' && tokens[0].digits == 4) {
            date = {yearOf(tokens[0]), static_cast<int>(number(tokens[2])), static_cast<int>(number(tokens[4]))};
        } else if (separator == '.') {
            date = {yearOf(tokens[4]), static_cast<int>(number(tokens[2])), static_cast<int>(number(tokens[0]))};
        }
    } else if (tokens.size() == 3 && tokens[2].digits == 4) {
        // "March 14, 2020" and "14 Mar. 2020" both arrive as three tokens, since the comma and the
        // dot are gone. Beside a month's name the year needs four digits.
        if (monthOf(tokens[0]))
            date = {yearOf(tokens[2]), monthOf(tokens[0]), static_cast<int>(number(tokens[1]))};
        else if (monthOf(tokens[1]))
            date = {yearOf(tokens[2]), monthOf(tokens[1]), static_cast<int>(number(tokens[0]))};
    }
    // chrono's day holds no more than 255.
    if (date.year <= 0 || date.month <= 0 || date.day <= 0 || date.month > 12 || date.day > 31)
        return std::nullopt;
    using namespace std::chrono;
    // Catches days the month does not have, such as 30 February, or 29 February outside a leap
    // year.
    if (!year_month_day(year(date.year), month(static_cast<unsigned>(date.month)), day(static_cast<unsigned>(date.day)))
             .ok())
        return std::nullopt;
    return date;
}

// The age in days: "2 years, 3 months old" is 2 * kDaysPerYear + 3 * kDaysPerMonth. A number
// without a unit is refused, as it could mean months or years.
std::optional<double> ReadAge(std::string_view text)
{
    struct AgeUnit {
        std::array<std::string_view, 4> words;
        // Serves as the rank too: each further unit must have fewer days than the one before.
        double days;
    };
    static constexpr AgeUnit kAgeUnits[] = {
        {{"y", "yr", "yrs", "year"}, kDaysPerYear}, {{"years", "yo"}, kDaysPerYear},
        {{"m", "mo", "mos", "month"}, kDaysPerMonth}, {{"months", "mth", "mths"}, kDaysPerMonth},
        {{"w", "wk", "wks", "week"}, 7},            {{"weeks"}, 7},
        {{"d", "day", "days"}, 1},
    };
    std::vector<Token> tokens = Tokens(text, true);
    std::erase_if(tokens, [](const Token& token) {
        return IsMark(token, ',') || (token.kind == Token::Word && (token.text == "and" || token.text == "old"));
    });
    if (tokens.size() == 1 && tokens[0].kind == Token::Word &&
        (tokens[0].text == "birth" || tokens[0].text == "newborn" || tokens[0].text == "born"))
        return 0.0;
    if (tokens.size() == 2 && tokens[0].text == "at" && tokens[1].text == "birth")
        return 0.0;
    double days = 0;
    // 0 until a unit has been read. It tells an empty text, which is refused, from "0 days", which
    // is a valid age of 0.
    double lastUnit = 0;
    std::size_t i = 0;
    while (i < tokens.size()) {
        if (tokens[i].kind != Token::Number)
            return std::nullopt;
        const double number = tokens[i++].number;
        const AgeUnit* unit = FindUnit(std::span<const AgeUnit>(kAgeUnits), tokens, i);
        // From larger to smaller units: "2 years 3 months".
        if (!unit || (lastUnit && unit->days >= lastUnit))
            return std::nullopt;
        days += number * unit->days;
        lastUnit = unit->days;
    }
    if (!lastUnit)
        return std::nullopt;
    return days;
}

std::optional<HeightReading> ReadHeight(std::string_view text)
{
    const std::vector<Token> tokens = Tokens(text, true);
    const std::optional<Amount> amount = ReadAmount(tokens, kLengthUnits);
    // Refuses zero, which no measured height can be.
    if (!amount || !(amount->value > 0))
        return std::nullopt;
    HeightReading reading;
    // With a unit the value is already in cm, even for feet and inches; reading.unit then only
    // records the system it was written in.
    reading.value = amount->value;
    if (amount->metric)
        reading.unit = *amount->metric ? HeightUnit::Cm : HeightUnit::In;
    // A single word for the position may follow the amount; anything else left over refuses the
    // whole text.
    if (amount->end + 1 == tokens.size() && tokens.back().text == "lying")
        reading.position = Position::Lying;
    else if (amount->end + 1 == tokens.size() && tokens.back().text == "standing")
        reading.position = Position::Standing;
    else if (amount->end != tokens.size())
        return std::nullopt;
    return reading;
}

std::optional<WeightReading> ReadWeight(std::string_view text)
{
    const std::vector<Token> tokens = Tokens(text, true);
    const std::optional<Amount> amount = ReadAmount(tokens, kWeightUnits);
    // Unlike a height, a weight may have nothing after its amount.
    if (!amount || amount->end != tokens.size() || !(amount->value > 0))
        return std::nullopt;
    WeightReading reading;
    // In kg whenever a unit was written: "7 lb 6 oz" is stored in kg, with Lb as its unit.
    reading.value = amount->value;
    if (amount->metric)
        reading.unit = *amount->metric ? WeightUnit::Kg : WeightUnit::Lb;
    return reading;
}

std::string NotUnderstood(std::string_view field, std::string_view text)
{
    return std::string(field) + " \"" + std::string(text) + "\" not understood";
}

}  // namespace growth
