/*
 * Turns the free text of growth records into points on the WHO measures. For each record, Analyse
 * settles the age first, then the values written with a unit, and last the bare numbers, because
 * ReadBare tests a unit by running Place through Plausible, which needs the age and the sex. The
 * settled values then go through the same Place to make the points that are kept. A step that
 * fails leaves a reason, so a record that cannot be plotted is still listed.
 */
#include "growth/Growth.h"

#include <cmath>
#include <span>

namespace growth {
namespace {

// Empty text is blank too; only spaces and tabs are skipped.
bool Blank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// BMI-for-age and weight-for-height answer yes here and in NeedsWeight, so they need both values.
bool NeedsHeight(Measure measure) { return measure != Measure::WeightForAge; }
bool NeedsWeight(Measure measure) { return measure != Measure::HeightForAge; }

// The length read against the standards: lying under 731 days, standing
// from 731; a measure taken the other way differs by 0.7 cm.
double Adjusted(double heightCm, Position position, double ageDays)
{
    // 90 cm standing at 700 days is read as 90.7, and 90 cm lying at 800 days as 89.3. AsUsual
    // passes through unchanged.
    if (ageDays < kFirstStandingDay && position == Position::Standing)
        return heightCm + 0.7;
    if (ageDays >= kFirstStandingDay && position == Position::Lying)
        return heightCm - 0.7;
    return heightCm;
}

// The measures a record is listed under: those its values give;
// weight-for-length/height only under 5 years, and weight-for-age not
// after 10 years where BMI-for-age takes its place.
bool Listed(Measure measure, bool height, bool weight, std::optional<double> age)
{
    if ((NeedsHeight(measure) && !height) || (NeedsWeight(measure) && !weight))
        return false;
    // Without an age the limits below cannot be applied, so whatever the values allow is listed.
    if (!age)
        return true;
    if (measure == Measure::WeightForHeight)
        return *age <= LastDay(measure);
    // A weight without a height stays listed past the last day, as BMI cannot replace it; Place
    // then gives the reason.
    if (measure == Measure::WeightForAge)
        return *age <= LastDay(measure) || !height;
    return true;
}

std::optional<double> ValueOf(Measure measure, std::optional<double> heightCm, std::optional<double> weightKg)
{
    switch (measure) {
    case Measure::WeightForAge: return weightKg;
    case Measure::HeightForAge: return heightCm;
    case Measure::BmiForAge:
        // 10 kg at 80 cm gives 10 / 0.8² = 15.625.
        if (heightCm && weightKg)
            return *weightKg / std::pow(*heightCm / 100, 2);
        return std::nullopt;
    // The value is the weight; the height only picks the row of the table, but without it there is
    // nothing to compare.
    case Measure::WeightForHeight: return heightCm ? weightKg : std::nullopt;
    }
    return std::nullopt;
}

// A measure's point for a child of known sex and age, with the values read.
Point Place(Measure measure, Sex sex, double age, std::optional<double> heightCm, std::optional<double> weightKg)
{
    // The caller must hold the values the measure needs, since `point.value` is dereferenced
    // below. Plausible ensures this through Listed, Analyse by checking its reasons first.
    Point point;
    point.measure = measure;
    point.value = ValueOf(measure, heightCm, weightKg);
    if (measure == Measure::WeightForHeight)
        point.heightCm = heightCm;
    point.source = SourceAt(measure, age);
    const std::optional<Lms> lms = StandardAt(measure, sex, age, heightCm.value_or(0));
    // The source was found by age alone, so having one without an L, M and S means the length was
    // outside the table. It is cleared afterwards because no standard was used.
    if (!lms) {
        point.reason = point.source ? "no WHO standard at this length" : "no WHO standard at this age";
        point.source.reset();
        return point;
    }
    const double z = ZScore(measure, *lms, *point.value);
    point.z = RoundZ(z);
    point.percentile = Percentile(z);
    point.flagged = Flagged(measure, *point.z);
    // A flagged point carries both a z and a reason, so a reason alone does not mean that it was
    // not plotted.
    if (point.flagged)
        point.reason = kFlaggedReason;
    return point;
}

// Whether values put a child among the standards without a flag.
bool Plausible(Sex sex, double age, std::optional<double> heightCm, std::optional<double> weightKg)
{
    // One flag rejects the values, and at least one measure must give a z; values outside all the
    // tables tried are not plausible.
    bool placed = false;
    for (Measure measure : kMeasures) {
        if (!Listed(measure, heightCm.has_value(), weightKg.has_value(), age))
            continue;
        const Point point = Place(measure, sex, age, heightCm, weightKg);
        if (point.flagged)
            return false;
        placed = placed || point.z.has_value();
    }
    return placed;
}

// The units a bare number may be in, with their factor to cm or kg.
struct Candidate {
    double factor;
    bool metric;
};
constexpr Candidate kHeightCandidates[] = {{1, true}, {kCmPerInch, false}};
// The last factor is for grams: 3400 becomes 3.4 kg.
constexpr Candidate kWeightCandidates[] = {{1, true}, {kKgPerPound, false}, {0.001, true}};

// A bare number is read in the one unit that places it, with the record's
// other value where that has a unit, without a WHO flag; where units of both
// systems do, the other value's system decides.
std::optional<double> ReadBare(std::span<const Candidate> candidates, double number, std::optional<bool> otherMetric,
                               const auto& plausible)
{
    std::vector<Candidate> placed;
    for (const Candidate& candidate : candidates)
        if (plausible(number * candidate.factor))
            placed.push_back(candidate);
    // Kilograms and grams are both metric, so this can still leave two candidates.
    if (placed.size() > 1 && otherMetric)
        std::erase_if(placed, [&](const Candidate& candidate) { return candidate.metric != *otherMetric; });
    // None or several left means the number stays unread. If 20 fits as inches alone, the result
    // is 20 * 2.54 = 50.8 cm.
    if (placed.size() != 1)
        return std::nullopt;
    return number * placed.front().factor;
}

}  // namespace

Analysis Analyse(std::string_view birthDate, std::string_view gender, const std::vector<RecordText>& records,
                 int thisYear)
{
    Analysis analysis;
    analysis.sex = ReadSex(gender);
    analysis.birth = ReadDate(birthDate, thisYear);
    int metricHeights = 0, imperialHeights = 0, metricWeights = 0, imperialWeights = 0;

    for (std::size_t index = 0; index < records.size(); ++index) {
        const RecordText& text = records[index];
        const bool hasHeight = !Blank(text.height);
        const bool hasWeight = !Blank(text.weight);
        if (!hasHeight && !hasWeight)
            continue;
        RecordResult result;
        // Records with neither value are skipped, so this index, not the position in
        // `analysis.records`, leads back to the input.
        result.index = index;
        result.date = text.date;

        // When it was measured, or why that is not known.
        std::string reason;
        // A readable date with a birth date wins over the written age, even when it falls before
        // birth. The age text serves when either date is missing or unreadable.
        const std::optional<Date> date = ReadDate(text.date, thisYear);
        if (date && analysis.birth) {
            const int days = DaysBetween(*analysis.birth, *date);
            if (days < 0)
                reason = kBeforeBirth;
            else
                result.age = days;
        } else if (const std::optional<double> age = ReadAge(text.age)) {
            result.age = age;
        } else if (date) {
            reason = kNoBirthDate;
        } else if (!Blank(text.date)) {
            reason = NotUnderstood("date", text.date);
        } else if (!Blank(text.age)) {
            reason = NotUnderstood("age", text.age);
        } else {
            reason = kNoDateOrAge;
        }
        // Rounds to the nearest day: 182.625 becomes 183.
        if (result.age)
            result.ageDays = static_cast<int>(std::floor(*result.age + 0.5));
        // A missing sex is reported only when the age is settled, so an age problem comes first.
        if (reason.empty() && !analysis.sex)
            reason = kNoSex;

        std::optional<HeightReading> height;
        std::optional<WeightReading> weight;
        if (hasHeight)
            height = ReadHeight(text.height);
        if (hasWeight)
            weight = ReadWeight(text.weight);
        if (height && height->unit)
            ++(*height->unit == HeightUnit::Cm ? metricHeights : imperialHeights);
        if (weight && weight->unit)
            ++(*weight->unit == WeightUnit::Kg ? metricWeights : imperialWeights);

        // The values in cm (as the standards read it at this age) and kg.
        std::optional<double> heightCm, weightKg;
        // Set only when both age and sex are known, which is what makes dereferencing
        // `analysis.sex` valid wherever this is checked.
        const std::optional<double> knownAge = reason.empty() ? result.age : std::nullopt;
        const auto adjusted = [&](double cm) { return Adjusted(cm, height->position, knownAge.value_or(0)); };
        if (height && height->unit)
            heightCm = knownAge ? adjusted(height->value) : height->value;
        if (weight && weight->unit)
            weightKg = weight->value;
        // Runs before the weight's turn: if both numbers are bare, `weightKg` is still empty and
        // the height is judged by itself, then the weight is judged with the height found here.
        if (knownAge && height && !height->unit) {
            const std::optional<bool> otherMetric =
                weight && weight->unit ? std::optional<bool>(*weight->unit == WeightUnit::Kg) : std::nullopt;
            const std::optional<double> cm = ReadBare(kHeightCandidates, height->value, otherMetric, [&](double value) {
                return Plausible(*analysis.sex, *knownAge, adjusted(value), weightKg);
            });
            // ReadBare returns the plain conversion, so the adjustment used in the test is applied
            // again.
            if (cm)
                heightCm = adjusted(*cm);
        }
        if (knownAge && weight && !weight->unit) {
            const std::optional<bool> otherMetric =
                height && height->unit ? std::optional<bool>(*height->unit == HeightUnit::Cm) : std::nullopt;
            const std::optional<double> kg = ReadBare(kWeightCandidates, weight->value, otherMetric, [&](double value) {
                return Plausible(*analysis.sex, *knownAge, heightCm, value);
            });
            weightKg = kg;
        }
        // A bare number that fits no unit counts as not understood only when age and sex are
        // known; otherwise the missing one is the reason.
        const std::string heightReason =
            hasHeight && (!height || (knownAge && !heightCm)) ? NotUnderstood("height", text.height) : "";
        const std::string weightReason =
            hasWeight && (!weight || (knownAge && !weightKg)) ? NotUnderstood("weight", text.weight) : "";

        // Goes by the text written, not the value read, so an unreadable height still lists its
        // measures with a reason.
        for (Measure measure : kMeasures) {
            if (!Listed(measure, hasHeight, hasWeight, result.age))
                continue;
            Point point;
            point.measure = measure;
            point.value = ValueOf(measure, heightCm, weightKg);
            // Only a value the measure needs can block it: an unreadable height leaves
            // weight-for-age to be placed.
            if (NeedsHeight(measure) && !heightReason.empty())
                point.reason = heightReason;
            else if (NeedsWeight(measure) && !weightReason.empty())
                point.reason = weightReason;
            else if (!reason.empty())
                point.reason = reason;
            else
                point = Place(measure, *analysis.sex, *knownAge, heightCm, weightKg);
            // The first reason is kept; a flagged point is plotted, so its reason does not count.
            if (!point.reason.empty() && !point.flagged && result.reason.empty())
                result.reason = point.reason;
            result.points.push_back(std::move(point));
        }
        if (!result.reason.empty())
            analysis.allPlotted = false;
        analysis.records.push_back(std::move(result));
    }
    // A tie keeps the metric default; bare numbers were not counted.
    if (imperialHeights > metricHeights)
        analysis.heightUnit = HeightUnit::In;
    if (imperialWeights > metricWeights)
        analysis.weightUnit = WeightUnit::Lb;
    return analysis;
}

}  // namespace growth
