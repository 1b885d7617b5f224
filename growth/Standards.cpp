#include "growth/Growth.h"
#include "growth/Tables.h"

#include <algorithm>
#include <cmath>

namespace growth {
namespace {

using tables::Row;

// How each measure is read: its tables, how far they reach, whether the
// weight rule applies beyond ±3, and the WHO's flags.
struct MeasureKind {
    std::string_view name;
    std::string_view unit;
    // The 2006 standards and the 2007 reference; for weight-for-height the
    // lying (length) and standing (height) tables of the 2006 standards.
    const std::span<const Row>* standards;
    const std::span<const Row>* reference;
    double lastDay;
    bool weightRule;
    double flagLow;
    double flagHigh;
};

constexpr MeasureKind kKinds[] = {
    {"weight-for-age", "kg", &tables::weianthro, &tables::wfawho2007, 120 * kDaysPerMonth, true, -6, 5},
    {"height-for-age", "cm", &tables::lenanthro, &tables::hfawho2007, 228 * kDaysPerMonth, false, -6, 6},
    {"bmi-for-age", "kg/m2", &tables::bmianthro, &tables::bfawho2007, 228 * kDaysPerMonth, true, -5, 5},
    {"weight-for-height", "kg", &tables::wflanthro, &tables::wfhanthro, kLastStandardsDay, true, -5, 5},
};

const MeasureKind& KindOf(Measure measure) { return kKinds[static_cast<int>(measure)]; }

// Table keys are written with at most four decimals.
constexpr double kKeyTolerance = 1e-9;

std::span<const Row> RowsOf(std::span<const Row> table, Sex sex)
{
    const int code = sex == Sex::Boy ? 1 : 2;
    const auto first = std::partition_point(table.begin(), table.end(), [&](const Row& row) { return row.sex < code; });
    const auto last = std::partition_point(first, table.end(), [&](const Row& row) { return row.sex == code; });
    return {first, last};
}

// L, M and S at key, linearly between the rows on either side of it.
std::optional<Lms> Interpolated(std::span<const Row> rows, double key)
{
    if (rows.empty() || !(key >= rows.front().key - kKeyTolerance) || !(key <= rows.back().key + kKeyTolerance))
        return std::nullopt;
    // The tables step evenly (a day, a month or 0.1 cm): the row is found
    // by its place, and searched for only where a table might not.
    const double step = rows.size() > 1 ? rows[1].key - rows[0].key : 1;
    const double place = std::max(0.0, std::ceil((key - rows.front().key) / step - 1e-6));
    auto after = place < static_cast<double>(rows.size()) ? rows.begin() + static_cast<std::ptrdiff_t>(place)
                                                          : rows.end();
    if (after == rows.end() || after->key < key - kKeyTolerance ||
        (after != rows.begin() && (after - 1)->key >= key - kKeyTolerance))
        after = std::partition_point(rows.begin(), rows.end(),
                                     [&](const Row& row) { return row.key < key - kKeyTolerance; });
    if (after == rows.end())
        --after;
    if (after == rows.begin() || std::abs(after->key - key) <= kKeyTolerance)
        return Lms{after->l, after->m, after->s};
    const Row& before = *(after - 1);
    const double t = (key - before.key) / (after->key - before.key);
    return Lms{std::lerp(before.l, after->l, t), std::lerp(before.m, after->m, t), std::lerp(before.s, after->s, t)};
}

// The 2006 standards are read at whole days, half a day rounding up.
double WholeDay(double ageDays) { return std::floor(ageDays + 0.5); }

}  // namespace

std::optional<Source> SourceAt(Measure measure, double ageDays)
{
    if (!(ageDays >= 0) || ageDays > LastDay(measure))
        return std::nullopt;
    return WholeDay(ageDays) <= kLastStandardsDay ? Source::Standards2006 : Source::Reference2007;
}

std::string_view SourceName(Source source)
{
    return source == Source::Standards2006 ? "WHO Child Growth Standards" : "WHO Growth Reference 2007";
}

double LastDay(Measure measure) { return KindOf(measure).lastDay; }

Range HeightRange(double ageDays)
{
    return ageDays < kFirstStandingDay ? Range{45, 110} : Range{65, 120};
}

std::optional<Lms> StandardAt(Measure measure, Sex sex, double ageDays, double heightCm)
{
    const std::optional<Source> source = SourceAt(measure, ageDays);
    if (!source)
        return std::nullopt;
    const MeasureKind& kind = KindOf(measure);
    if (measure == Measure::WeightForHeight)
        return Interpolated(RowsOf(ageDays < kFirstStandingDay ? *kind.standards : *kind.reference, sex), heightCm);
    if (*source == Source::Standards2006)
        return Interpolated(RowsOf(*kind.standards, sex), WholeDay(ageDays));
    return Interpolated(RowsOf(*kind.reference, sex), ageDays / kDaysPerMonth);
}

double ValueAtZ(const Lms& lms, double z)
{
    if (lms.l == 0)
        return lms.m * std::exp(lms.s * z);
    return lms.m * std::pow(1 + lms.l * lms.s * z, 1 / lms.l);
}

double ZScore(Measure measure, const Lms& lms, double value)
{
    const double z = lms.l == 0 ? std::log(value / lms.m) / lms.s
                                : (std::pow(value / lms.m, lms.l) - 1) / (lms.l * lms.s);
    if (!KindOf(measure).weightRule || std::abs(z) <= 3)
        return z;
    // The skewed curves crowd together far out; the WHO measures beyond ±3
    // in steps of the distance between the 2 and 3 curves instead.
    if (z > 3) {
        const double sd3 = ValueAtZ(lms, 3);
        return 3 + (value - sd3) / (sd3 - ValueAtZ(lms, 2));
    }
    const double sd3neg = ValueAtZ(lms, -3);
    return -3 + (value - sd3neg) / (ValueAtZ(lms, -2) - sd3neg);
}

// Adding zero turns a rounded -0 into 0, which prints without its sign.
double RoundZ(double z) { return std::round(z * 100) / 100 + 0.0; }

double Percentile(double z) { return 50 * std::erfc(-z / std::sqrt(2.0)); }

bool Flagged(Measure measure, double z)
{
    const MeasureKind& kind = KindOf(measure);
    return z < kind.flagLow || z > kind.flagHigh;
}

std::string_view MeasureName(Measure measure) { return KindOf(measure).name; }

std::string_view MeasureUnit(Measure measure) { return KindOf(measure).unit; }

}  // namespace growth
