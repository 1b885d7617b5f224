// The processing model of the CDC's CDSi logic specification 4.6, in the order
// of its chapters: gather the data (4.1, 4.2), create the relevant patient
// series (5), evaluate (6) and forecast (7) each of them, select the best
// patient series (8) and identify and evaluate the vaccine groups (9).
#include "vaccines/Tables.h"
#include "vaccines/Vaccines.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <unordered_map>

namespace vaccines {

namespace {

using namespace tables;

// The lower bound used where the data names none, so that a range check needs no special case.
constexpr Date kFarPast{1900, 1, 1};
// The upper bound in the same way; the ranges that end at an age leave their end out.
constexpr Date kFarFuture{2999, 12, 31};

// The data's words are ASCII.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal length and equal letters, with case ignored.
bool SameWords(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// The supporting data's dates: YYYYMMDD or MM/DD/YYYY.
std::optional<Date> DataDate(Text text)
{
    if (text.empty())
        return std::nullopt;
    int digits[8];
    std::size_t count = 0;
    for (const char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // A ninth digit makes the text no date, and stops before the array would overflow.
            if (count == 8)
                return std::nullopt;
            digits[count++] = c - '0';
        }
    if (count != 8)
        return std::nullopt;
    const auto number = [&](std::size_t from, std::size_t size) {
        int value = 0;
        for (std::size_t i = from; i < from + size; ++i)
            value = value * 10 + digits[i];
        return value;
    };
    // The slash tells the two forms apart: "01/15/2024" has its year in digits 4 to 7, "20240115"
    // in digits 0 to 3.
    if (text.find('/') != Text::npos)
        return Date{number(4, 4), number(0, 2), number(2, 2)};
    return Date{number(0, 4), number(4, 2), number(6, 2)};
}

// The tables' texts stay where they are for the whole run: each is read once.
const std::optional<Duration>& TableDuration(Text text)
{
    // The key is the address and not the characters, so a text passed here must belong to the
    // tables; one in a temporary buffer could meet the entry of another. The map is shared and has
    // no lock, so calls must not overlap.
    static std::unordered_map<const char*, std::optional<Duration>> read;
    const auto found = read.find(text.data());
    if (found != read.end())
        return found->second;
    // A text that cannot be read is stored as nothing and not tried again. The returned reference
    // stays good, since an unordered_map does not move its elements when it grows.
    return read.emplace(text.data(), ReadDuration(text)).first->second;
}

// No date comes back both for an empty duration and for one that cannot be read, so a caller
// treats the two alike.
std::optional<Date> Plus(const Date& date, Text duration)
{
    if (duration.empty())
        return std::nullopt;
    const std::optional<Duration>& read = TableDuration(duration);
    if (!read)
        return std::nullopt;
    return Add(date, *read);
}

// Callers pass the open bound, or the date they already have, so that an absent duration changes
// nothing.
Date PlusOr(const Date& date, Text duration, const Date& ifEmpty)
{
    return Plus(date, duration).value_or(ifEmpty);
}

// RELEVANT-1 and RELEVANT-2: an element applies on the anchor date between
// its effective and cessation dates.
bool Relevant(Text effective, Text cessation, const Date& anchor)
{
    // Both end dates belong to the period, unlike the age ranges, whose end is left out.
    return DataDate(effective).value_or(kFarPast) <= anchor && anchor <= DataDate(cessation).value_or(kFarFuture);
}

// "21; 94; 121", read once like the durations.
bool ListHas(Text list, int cvx)
{
    // Keyed by address like TableDuration, with the same condition that the list belongs to the
    // tables.
    static std::unordered_map<const char*, std::vector<int>> read;
    auto found = read.find(list.data());
    if (found == read.end()) {
        std::vector<int> codes;
        int number = -1;
        // Runs one step past the end so that a number standing last is stored too: in "21; 94;
        // 121" the 121 is closed at index 11, the length of the text.
        for (std::size_t i = 0; i <= list.size(); ++i) {
            if (i < list.size() && std::isdigit(static_cast<unsigned char>(list[i]))) {
                number = (number < 0 ? 0 : number * 10) + (list[i] - '0');
            } else {
                if (number >= 0)
                    codes.push_back(number);
                // A value of -1 means no number is open, so the semicolon and the space after it
                // do not store one twice.
                number = -1;
            }
        }
        found = read.emplace(list.data(), std::move(codes)).first;
    }
    return std::ranges::find(found->second, cvx) != found->second.end();
}

// ---- 4.1 Gather necessary data, 4.2 organize immunization history ----

struct Given {
    // The index in the records passed to Assess, by which results find their way back after the
    // doses are sorted.
    std::size_t record = 0;
    Date date;
    int cvx = 0;
    const Cvx* known = nullptr;  // its antigens, looked up once
};

// What one assessment knows of the child. Other structures hold pointers to the elements of doses,
// so the vector must not be changed once the evaluation has begun.
struct Patient {
    Date birth;
    std::string_view gender;  // Male, Female or Unknown
    Date asOf;
    std::vector<Given> doses;  // by date
};

const Cvx* FindCvx(int code)
{
    // Built on the first call. The values point into the schedule data, and if a code stood there
    // twice the first entry would be kept.
    static const std::map<int, const Cvx*> byCode = [] {
        std::map<int, const Cvx*> map;
        for (const Cvx& cvx : ScheduleData().cvx)
            map.emplace(cvx.cvx, &cvx);
        return map;
    }();
    const auto found = byCode.find(code);
    return found == byCode.end() ? nullptr : found->second;
}

// The live virus conflicts of a vaccine given after another, by the CVX code
// of the later one: most doses are of no live vaccine and have none.
const std::vector<const LiveVirusConflict*>& ConflictsOf(int currentCvx)
{
    // Turned round once, from a flat list into one keyed by the later vaccine, so that most
    // lookups end without a scan.
    static const std::unordered_map<int, std::vector<const LiveVirusConflict*>> byCurrent = [] {
        std::unordered_map<int, std::vector<const LiveVirusConflict*>> map;
        for (const LiveVirusConflict& conflict : ScheduleData().conflicts)
            map[conflict.currentCvx].push_back(&conflict);
        return map;
    }();
    // An empty list that lasts, so that a reference can be returned for a vaccine without
    // conflicts.
    static const std::vector<const LiveVirusConflict*> none;
    const auto found = byCurrent.find(currentCvx);
    return found == byCurrent.end() ? none : found->second;
}

// The antigen administered records of one antigen.
std::vector<const Given*> AntigenDoses(const Patient& patient, Text antigen)
{
    // Keeps the doses in date order and points at the patient's own entries, which lets
    // Inadvertent and Conflicted recognise a dose by its address. A dose counts from the begin age
    // on and no longer on the day of the end age.
    std::vector<const Given*> doses;
    doses.reserve(patient.doses.size());
    for (const Given& given : patient.doses)
        if (given.known)
                for (const Association& association : given.known->antigens)
                    if (association.antigen == antigen &&
                        PlusOr(patient.birth, association.beginAge, kFarPast) <= given.date &&
                        given.date < PlusOr(patient.birth, association.endAge, kFarFuture))
                        doses.push_back(&given);
    return doses;
}

// ---- 5 Create relevant patient series ----

enum class TargetStatus { NotSatisfied, Satisfied, Skipped };

// One dose of the series and what became of it. A skipped target counts as passed but not as a
// valid dose.
struct TargetDose {
    const SeriesDose* dose = nullptr;
    TargetStatus status = TargetStatus::NotSatisfied;
    // An index into the antigen's records, read by ReferenceDate when an interval counts from this
    // target; -1 until the target is satisfied.
    int satisfiedBy = -1;  // the antigen record
};

// The result of one antigen record. The status starts as Valid, so it means nothing until
// evaluated is set.
struct Evaluated {
    bool evaluated = false;
    DoseStatus status = DoseStatus::Valid;
    std::string reason;
    // Set for a vaccine the target dose lists as given by mistake; intervals are then not counted
    // from this record.
    bool inadvertent = false;
};

// The outcome of Forecast. The dates are filled for a series that is not complete; with any other
// status they stay empty. The unadjusted dates are those before they are held back to the earliest
// date.
struct SeriesForecast {
    GroupStatus status = GroupStatus::NotComplete;
    int dose = 0;
    std::optional<Date> earliest, unadjustedRecommended, recommended, unadjustedPastDue, pastDue, latest;
    // True when at least one interval applies and all that apply carry a priority;
    // IdentifyVaccineGroup then takes the earliest date of the antigens instead of the latest.
    bool priority = false;
    // The index of the target forecast, from which FinishDate adds the intervals still to come.
    std::size_t target = 0;
};

// One series as this child goes through it. The list of targets grows when a recurring dose is
// satisfied, while evaluations keeps one entry per antigen record at the same index.
struct PatientSeries {
    const Series* series = nullptr;
    std::vector<TargetDose> targets;
    std::vector<Evaluated> evaluations;  // one per antigen record
    SeriesForecast forecast;

    int ValidDoses() const
    {
        return static_cast<int>(std::ranges::count_if(
            targets, [](const TargetDose& target) { return target.status == TargetStatus::Satisfied; }));
    }
};

// The data ends each gender with a semicolon, and a lone one asks for none. The search respects
// case, so "Male;" is not found inside "Female;".
bool GenderFits(const Series& series, std::string_view gender)
{
    if (series.requiredGender == ";")
        return true;
    return series.requiredGender.find(std::string(gender) + ";") != Text::npos;
}

// Makes one PatientSeries, with all targets open, for each series open to the child's gender. The
// last argument is the number of antigen records.
std::vector<PatientSeries> RelevantSeries(const Antigen& antigen, const Patient& patient, std::size_t doses)
{
    std::vector<PatientSeries> relevant;
    relevant.reserve(antigen.series.size());
    for (const Series& series : antigen.series) {
        if (!GenderFits(series, patient.gender))
            continue;
        PatientSeries patientSeries;
        patientSeries.series = &series;
        patientSeries.targets.reserve(series.doses.size());
        for (const SeriesDose& dose : series.doses)
            patientSeries.targets.push_back({&dose});
        // All results exist before the evaluation starts, because the rules look up earlier ones
        // by index.
        patientSeries.evaluations.resize(doses);
        relevant.push_back(std::move(patientSeries));
    }
    return relevant;
}

// ---- 6 Evaluate, 7 forecast ----

class SeriesRun {
public:
    // Holds references, so the patient, the doses and the series must outlive the run. Evaluate
    // comes first: Forecast goes on from the target it stopped at and reads its results.
    SeriesRun(const Patient& patient, const Antigen& antigen, const std::vector<const Given*>& doses,
              PatientSeries& series)
        : m_patient(patient), m_antigen(antigen), m_doses(doses), m_series(series)
    {
    }

    // 4.4: each antigen administered record against the current target dose.
    void Evaluate()
    {
        for (std::size_t i = 0; i < m_doses.size(); ++i) {
            // This reference stays good through the step, as only the targets may grow in it.
            Evaluated& evaluated = m_series.evaluations[i];
            evaluated.evaluated = true;
            // Several targets in a row may be skipped by one dose, for example when a child starts
            // late. The skip is judged on the day of the dose and by the records before it.
            while (m_target < m_series.targets.size() && Skipped(m_target, "Evaluation", m_doses[i]->date, i))
                m_series.targets[m_target++].status = TargetStatus::Skipped;
            if (m_target >= m_series.targets.size()) {
                evaluated.status = DoseStatus::Extraneous;
                evaluated.reason = "Series Already Complete";
                continue;
            }
            // The target stays open, and the next record is tried against the same one.
            if (!EvaluateDose(i))
                continue;
            TargetDose& target = m_series.targets[m_target];
            target.status = TargetStatus::Satisfied;
            target.satisfiedBy = static_cast<int>(i);
            // A recurring dose puts a fresh copy of itself right behind, so the series does not
            // end there. The insertion can move the vector's elements, so target must not be used
            // after it.
            if (target.dose->recurring)
                m_series.targets.insert(m_series.targets.begin() + static_cast<std::ptrdiff_t>(m_target) + 1,
                                        TargetDose{target.dose});
            ++m_target;
        }
    }

    // Works out the next dose on the assessment date. A pass that ends in a dose which would be
    // skipped by its own earliest date goes round again with the target after it.
    void Forecast()
    {
        SeriesForecast& forecast = m_series.forecast;
        while (true) {
            // 7.1
            while (m_target < m_series.targets.size() &&
                   Skipped(m_target, "Forecast", m_patient.asOf, m_doses.size()))
                m_series.targets[m_target++].status = TargetStatus::Skipped;
            // Clears what an earlier pass has filled in.
            forecast = {};
            // Skipped targets do not count: after two satisfied and one skipped, this is dose 3.
            forecast.dose = m_series.ValidDoses() + 1;
            forecast.target = m_target;
            // 7.2
            if (const std::optional<Date> immune = DataDate(m_antigen.immunityBirthDate); immune && m_patient.birth < *immune) {
                // A birth before the date the data gives counts as immunity, whatever doses were
                // recorded.
                forecast.status = GroupStatus::Immune;
                return;
            }
            // 7.4
            if (m_target >= m_series.targets.size()) {
                // No target is left. If all were skipped and no dose was valid, nothing was
                // completed, so the series is not recommended instead of complete.
                forecast.status = m_series.ValidDoses() > 0 ? GroupStatus::Complete : GroupStatus::NotRecommended;
                return;
            }
            const SeriesDose& dose = *m_series.targets[m_target].dose;
            const Age age = AgeAt(dose, m_patient.asOf);
            const std::optional<Date> maxAge = Plus(m_patient.birth, age.maxAge);
            const Date earliest = CandidateEarliest(dose, age);
            // The maximum age itself is already too old. The series has aged out when the
            // assessment date has reached it, or when the earliest possible date would.
            if ((maxAge && !(m_patient.asOf < *maxAge)) || (maxAge && !(earliest < *maxAge))) {
                forecast.status = GroupStatus::AgedOut;
                return;
            }
            // 7.5
            forecast.status = GroupStatus::NotComplete;
            forecast.earliest = earliest;
            std::optional<Date> earliestInterval, latestInterval;
            bool anyInterval = false;
            forecast.priority = true;
            for (const Interval& interval : dose.intervals) {
                if (!Relevant(interval.effectiveDate, interval.cessationDate, m_patient.asOf))
                    continue;
                anyInterval = true;
                // One applying interval without priority takes it from the whole forecast.
                forecast.priority = forecast.priority && interval.priority;
                // The number of all records is passed as the current one, so the interval may
                // count from the last of them.
                const std::optional<Date> reference = ReferenceDate(interval, m_doses.size(), m_patient.asOf);
                if (!reference)
                    continue;
                // Of several intervals the one that ends last decides, since all of them have to
                // pass.
                if (const std::optional<Date> date = Plus(*reference, interval.earliestRecInt))
                    earliestInterval = earliestInterval ? std::max(*earliestInterval, *date) : *date;
                if (const std::optional<Date> date = Plus(*reference, interval.latestRecInt))
                    latestInterval = latestInterval ? std::max(*latestInterval, *date) : *date;
            }
            // Without an interval the flag would still be true from its start value.
            forecast.priority = forecast.priority && anyInterval;
            // The recommended age comes first, then the recommended interval, and then the
            // earliest date, so a value is present from here on.
            forecast.unadjustedRecommended = Plus(m_patient.birth, age.earliestRecAge);
            if (!forecast.unadjustedRecommended)
                forecast.unadjustedRecommended = earliestInterval ? earliestInterval : forecast.earliest;
            // The last day that is still in time, one before the latest recommended age. For a
            // birth on 2024-01-15 and "5 months + 4 weeks" that age is reached on July 13, and the
            // past due date is July 12.
            if (const std::optional<Date> latestAge = Plus(m_patient.birth, age.latestRecAge))
                forecast.unadjustedPastDue = AddDays(*latestAge, -1);
            else if (latestInterval)
                forecast.unadjustedPastDue = AddDays(*latestInterval, -1);
            // The maximum age is left out of the range, so the last possible day is the one
            // before.
            if (maxAge)
                forecast.latest = AddDays(*maxAge, -1);
            // An interval or a conflict may push the earliest date beyond the recommended age; a
            // child is not called in before the dose may be given.
            forecast.recommended = std::max(earliest, *forecast.unadjustedRecommended);
            if (forecast.unadjustedPastDue)
                forecast.pastDue = std::max(earliest, *forecast.unadjustedPastDue);
            // 7.6: a dose that would be skipped when the child comes is not forecast.
            if (!Skipped(m_target, "Forecast", earliest, m_doses.size()))
                return;
            // The loop then takes the next target; if this was the last one, the next pass ends as
            // complete or not recommended.
            m_series.targets[m_target++].status = TargetStatus::Skipped;
        }
    }

private:
    // The first entry in force on the anchor date is taken. With none in force the ages come back
    // empty, which Plus and PlusOr read as no limit.
    static Age AgeAt(const SeriesDose& dose, const Date& anchor)
    {
        for (const Age& age : dose.ages)
            if (Relevant(age.effectiveDate, age.cessationDate, anchor))
                return age;
        return {};
    }

    // The record before `current` from which intervals count (CALCDTINT-1).
    std::optional<Date> PreviousDose(std::size_t current) const
    {
        // Goes backwards from the record before current; the test comes before the decrement, so
        // the unsigned index ends at 0 without wrapping.
        for (std::size_t j = current; j-- > 0;) {
            const Evaluated& evaluated = m_series.evaluations[j];
            // A dose that was not valid still starts the interval anew. An extraneous or
            // inadvertent one does not, and the search goes on behind it.
            if (evaluated.evaluated && !evaluated.inadvertent &&
                (evaluated.status == DoseStatus::Valid || evaluated.status == DoseStatus::NotValid))
                return m_doses[j]->date;
        }
        return std::nullopt;
    }

    // CALCDTINT-1, -2 and -8.
    std::optional<Date> ReferenceDate(const Interval& interval, std::size_t current, const Date& date) const
    {
        if (interval.fromPrevious)
            return PreviousDose(current);
        if (interval.fromTargetDose > 0) {
            // The data counts target doses from 1.
            const std::size_t n = static_cast<std::size_t>(interval.fromTargetDose) - 1;
            // A target that was skipped or is still open has no date, and the interval then has no
            // reference.
            if (n < m_series.targets.size() && m_series.targets[n].status == TargetStatus::Satisfied)
                return m_doses[static_cast<std::size_t>(m_series.targets[n].satisfiedBy)]->date;
            return std::nullopt;
        }
        // Looks through all doses of the child and not just those of this antigen. They are in
        // date order, so the last match is the most recent, and a dose on the same day is not
        // counted.
        if (!interval.fromMostRecent.empty()) {
            std::optional<Date> recent;
            for (const Given& given : m_patient.doses)
                if (given.date < date && ListHas(interval.fromMostRecent, given.cvx) && !Inadvertent(given))
                    recent = given.date;
            return recent;
        }
        return std::nullopt;
    }

    bool Inadvertent(const Given& given) const
    {
        // Compares addresses, which works because m_doses points at the patient's own entries. A
        // dose that does not count for this antigen has no result here and is taken as not
        // inadvertent.
        for (std::size_t j = 0; j < m_doses.size(); ++j)
            if (m_doses[j] == &given)
                return m_series.evaluations[j].inadvertent;
        return false;
    }

    // 6.2 and 7.1: a conditional skip of the target dose is met on `reference`,
    // counting the antigen records before `current`.
    bool Skipped(std::size_t target, std::string_view context, const Date& reference, std::size_t current) const
    {
        for (const ConditionalSkip& skip : m_series.targets[target].dose->skips) {
            // Evaluate asks with "Evaluation" and Forecast with "Forecast"; a skip marked for both
            // answers either.
            if (skip.context != context && skip.context != "Both")
                continue;
            bool any = false;
            bool all = true;
            for (const ConditionSet& set : skip.sets) {
                if (!Relevant(set.effectiveDate, set.cessationDate, reference))
                    continue;
                const bool met = SetMet(set, reference, current);
                any = any || met;
                all = all && met;
            }
            // A skip with no set in force is not met: asking for any besides all keeps an empty
            // list from counting as fulfilled.
            if (skip.anySet ? any : (any && all))
                return true;
        }
        return false;
    }

    // Joins the conditions of one set by the same rule as Skipped joins the sets, and a set
    // without conditions is not met either.
    bool SetMet(const ConditionSet& set, const Date& reference, std::size_t current) const
    {
        bool any = false;
        bool all = true;
        for (const Condition& condition : set.conditions) {
            const bool met = ConditionMet(condition, reference, current);
            any = any || met;
            all = all && met;
        }
        return set.anyCondition ? any : (any && all);
    }

    // Decides one condition on the reference date. Age and count conditions share the age bounds,
    // which stay open where the data gives none.
    bool ConditionMet(const Condition& condition, const Date& reference, std::size_t current) const
    {
        const Date beginAge = PlusOr(m_patient.birth, condition.beginAge, kFarPast);
        const Date endAge = PlusOr(m_patient.birth, condition.endAge, kFarFuture);
        // The day of the begin age counts and the day of the end age does not.
        if (SameWords(condition.conditionType, "Age"))
            return beginAge <= reference && reference < endAge;
        if (SameWords(condition.conditionType, "Interval")) {
            // CALCDTSKIP-5: from the immediate previous dose administered.
            if (current == 0)
                return false;
            // Counts from the record just before, whatever its result, unlike PreviousDose, which
            // passes over some.
            const std::optional<Date> date = Plus(m_doses[current - 1]->date, condition.interval);
            return date && *date <= reference;
        }
        // Compared by its beginning, so a type with more words after these is handled here as
        // well.
        if (condition.conditionType.starts_with("Vaccine Count")) {
            const Date start = DataDate(condition.startDate).value_or(kFarPast);
            const Date end = DataDate(condition.endDate).value_or(kFarFuture);
            const bool validOnly = SameWords(condition.doseType, "Valid");
            int count = 0;
            // Only the records before current are looked at; Forecast passes their full number, so
            // there all of them count.
            for (std::size_t j = 0; j < current; ++j) {
                const Given& given = *m_doses[j];
                // An empty list of vaccines lets every vaccine count.
                if (!condition.vaccineTypes.empty() && !ListHas(condition.vaccineTypes, given.cvx))
                    continue;
                // Age range and date range both take their first day in and leave their last day
                // out.
                if (given.date < beginAge || !(given.date < endAge) || given.date < start || !(given.date < end))
                    continue;
                if (validOnly && m_series.evaluations[j].status != DoseStatus::Valid)
                    continue;
                ++count;
            }
            // Three counted doses against a limit of three are not "greater than", but are "equal
            // to".
            if (SameWords(condition.doseCountLogic, "greater than"))
                return count > condition.doseCount;
            if (SameWords(condition.doseCountLogic, "equal to"))
                return count == condition.doseCount;
            if (SameWords(condition.doseCountLogic, "less than"))
                return count < condition.doseCount;
            // A comparison in other words leaves the condition unmet, so the target dose is not
            // skipped for it.
            return false;
        }
        // A completed series of another series group needs the outcome of that
        // group, which a healthy child's standard series never wait for.
        return false;
    }

    // True when one entry has the dose's code and covers the child's age on that day. An entry
    // without ages covers any age.
    static bool VaccineFits(const std::vector<DoseVaccine>& vaccines, const Given& given, const Date& birth)
    {
        return std::ranges::any_of(vaccines, [&](const DoseVaccine& vaccine) {
            return vaccine.cvx == given.cvx && PlusOr(birth, vaccine.beginAge, kFarPast) <= given.date &&
                   given.date < PlusOr(birth, vaccine.endAge, kFarFuture);
        });
    }

    // 6.5 and 6.6: every interval of the kind is kept.
    bool IntervalsKept(const std::vector<Interval>& intervals, std::size_t current) const
    {
        const Date& date = m_doses[current]->date;
        // An empty list passes as kept. That is why EvaluateDose turns to the allowable intervals
        // only when the dose has some; otherwise a missing list would excuse any dose given too
        // soon.
        for (const Interval& interval : intervals) {
            if (!Relevant(interval.effectiveDate, interval.cessationDate, date))
                continue;
            const std::optional<Date> reference = ReferenceDate(interval, current, date);
            // With nothing to count from, as for the first dose, the interval cannot be broken.
            if (!reference)
                continue;
            // A dose on the very day the minimum interval ends is in time.
            if (const std::optional<Date> absolute = Plus(*reference, interval.absMinInt); absolute && date < *absolute)
                return false;
        }
        return true;
    }

    // 6.7: the live virus conflicts (CALCDTCONFLICT-1, -2).
    bool Conflicted(std::size_t current) const
    {
        const Given& given = *m_doses[current];
        for (const LiveVirusConflict* conflict : ConflictsOf(given.cvx)) {
            // Looks at all doses of the child, because the earlier live vaccine may belong to
            // another antigen.
            for (const Given& previous : m_patient.doses) {
                // Two live vaccines on the same day are no conflict.
                if (!(previous.date < given.date) || conflict->previousCvx != previous.cvx)
                    continue;
                // Stays true for an earlier dose outside this antigen's records, since this run
                // has no result for it.
                bool valid = true;
                for (std::size_t j = 0; j < current; ++j)
                    if (m_doses[j] == &previous)
                        valid = m_series.evaluations[j].status == DoseStatus::Valid;
                const std::optional<Date> begin = Plus(previous.date, conflict->beginInterval);
                const std::optional<Date> end =
                    Plus(previous.date, valid ? conflict->minEndInterval : conflict->endInterval);
                // The window takes in its first day and leaves out its last. Its end depends on
                // whether the earlier dose was valid, and if either end cannot be computed there
                // is no conflict.
                if (begin && end && *begin <= given.date && given.date < *end)
                    return true;
            }
        }
        return false;
    }

    // 6.1 to 6.10 for one record against the current target dose; true when
    // it satisfies it.
    bool EvaluateDose(std::size_t current)
    {
        const Given& given = *m_doses[current];
        const SeriesDose& dose = *m_series.targets[m_target].dose;
        Evaluated& evaluated = m_series.evaluations[current];
        // 6.3
        if (std::ranges::any_of(dose.inadvertent, [&](const DoseVaccine& v) { return v.cvx == given.cvx; })) {
            // Ends the check at once, so this is the one reason given; the flag also keeps later
            // intervals from counting from this dose.
            evaluated.status = DoseStatus::NotValid;
            evaluated.reason = "Inadvertent Vaccine";
            evaluated.inadvertent = true;
            return false;
        }
        // 6.4
        const Age age = AgeAt(dose, given.date);
        // Too old makes the dose extraneous and not invalid, and the remaining checks are left
        // out.
        if (!(given.date < PlusOr(m_patient.birth, age.maxAge, kFarFuture))) {
            evaluated.status = DoseStatus::Extraneous;
            evaluated.reason = "Age: Too Old";
            return false;
        }
        // Every reason the dose is not valid, in the order of the decision
        // table of 6.10: the CDC's test cases name one or another of them.
        const auto notValid = [&](std::string_view reason) {
            // Called once for each rule broken, joining the reasons with "; " as in "Age: Too
            // Young; Interval: Too Soon".
            evaluated.status = DoseStatus::NotValid;
            if (!evaluated.reason.empty())
                evaluated.reason += "; ";
            evaluated.reason += reason;
        };
        if (given.date < PlusOr(m_patient.birth, age.absMinAge, kFarPast))
            notValid("Age: Too Young");
        // 6.5, 6.6
        if (!IntervalsKept(dose.intervals, current) &&
            (dose.allowableIntervals.empty() || !IntervalsKept(dose.allowableIntervals, current)))
            notValid("Interval: Too Soon");
        // 6.7
        if (Conflicted(current))
            notValid("Live Virus Conflict");
        // 6.8, 6.9
        if (!VaccineFits(dose.preferable, given, m_patient.birth) && !VaccineFits(dose.allowable, given, m_patient.birth))
            notValid("Vaccine: Not Preferable or Allowable");
        // The status was Valid before the checks, so NotValid here means that at least one of them
        // has called notValid.
        if (evaluated.status == DoseStatus::NotValid)
            return false;
        // 6.10
        evaluated.status = DoseStatus::Valid;
        return true;
    }

    // FORECASTDTCAN-1.
    Date CandidateEarliest(const SeriesDose& dose, const Age& age) const
    {
        // Starts at the minimum age, or at birth without one; each step below can move the date
        // later but not earlier.
        Date earliest = PlusOr(m_patient.birth, age.minAge, m_patient.birth);
        for (const Interval& interval : dose.intervals) {
            if (!Relevant(interval.effectiveDate, interval.cessationDate, m_patient.asOf))
                continue;
            // The interval's end counts from the last fitting dose. A missing interval falls back
            // to the date reached so far.
            if (const std::optional<Date> reference = ReferenceDate(interval, m_doses.size(), m_patient.asOf))
                earliest = std::max(earliest, PlusOr(*reference, interval.minInt, earliest));
        }
        // CALCDTCONFLICT-3, for each preferable vaccine of the dose.
        for (const DoseVaccine& vaccine : dose.preferable)
            for (const LiveVirusConflict* conflict : ConflictsOf(vaccine.cvx))
                for (const Given& previous : m_patient.doses)
                    if (conflict->previousCvx == previous.cvx)
                        earliest = std::max(earliest, PlusOr(previous.date, conflict->endInterval, earliest));
        // The next dose cannot come before one already given, even one that was not valid.
        for (std::size_t j = 0; j < m_doses.size(); ++j)
            if (m_series.evaluations[j].evaluated)
                earliest = std::max(earliest, m_doses[j]->date);
        return earliest;
    }

    const Patient& m_patient;
    const Antigen& m_antigen;
    const std::vector<const Given*>& m_doses;
    PatientSeries& m_series;
    // The target now open. It moves forward through both Evaluate and Forecast and is not set
    // back, which is how the second goes on where the first ended.
    std::size_t m_target = 0;
};

// ---- 8 Select best patient series ----

struct Scored {
    // Points at the series in the caller's vector; the score may become negative.
    PatientSeries* series = nullptr;
    int score = 0;
};

// SELECTB-12: the earliest date plus the minimum intervals still to come.
std::optional<Date> FinishDate(const PatientSeries& series)
{
    // A forecast has an earliest date just while the series is not complete, so a complete or aged
    // out one has no finish date.
    if (!series.forecast.earliest)
        return std::nullopt;
    Date finish = *series.forecast.earliest;
    // Begins after the forecast target, whose own interval is already in the earliest date. With
    // an earliest date of 2024-04-12 and two more doses 4 weeks apart, the finish is 2024-06-07.
    // Intervals that count from other doses are left out.
    for (std::size_t t = series.forecast.target + 1; t < series.targets.size(); ++t)
        for (const Interval& interval : series.targets[t].dose->intervals)
            if (interval.fromPrevious)
                finish = PlusOr(finish, interval.minInt, finish);
    return finish;
}

// SELECTB-3.
bool Completable(const PatientSeries& series, const Date& birth)
{
    // True when the last dose could still be given before its maximum age; no maximum age means no
    // limit but the far future.
    const std::optional<Date> finish = FinishDate(series);
    if (!finish || series.targets.empty())
        return false;
    const SeriesDose& last = *series.targets.back().dose;
    const Text maxAge = last.ages.empty() ? Text() : last.ages.front().maxAge;
    return *finish < PlusOr(birth, maxAge, kFarFuture);
}

// Points for a condition true for one series (+), for several (0), or not (-).
void Award(std::vector<Scored>& scored, auto holds, int points, bool tieScoresNothing = true)
{
    // With three series, 2 points and two that fulfil the condition, the two get 0 and the third
    // gets -2. If ties do score, the two get 2 each.
    const auto count = std::ranges::count_if(scored, [&](const Scored& s) { return holds(*s.series); });
    for (Scored& s : scored) {
        if (!holds(*s.series))
            s.score -= points;
        else if (count == 1 || !tieScoresNothing)
            s.score += points;
    }
}

// Chooses one series of a group: first it keeps those that may be scored, then it takes a sole
// complete or sole started one without scoring, and otherwise compares points. The group must not
// be empty, since its first series is the last resort.
PatientSeries* PrioritizedSeries(const std::vector<PatientSeries*>& group, const std::vector<const Given*>& doses,
                                 const Date& birth)
{
    const auto valid = [](const PatientSeries& s) { return s.ValidDoses(); };
    const bool noneValid = std::ranges::all_of(group, [&](PatientSeries* s) { return valid(*s) == 0; });
    const bool anyDefault = std::ranges::any_of(group, [](PatientSeries* s) { return s->series->defaultSeries; });
    // 8.1 SELECTSCORE-2.
    std::vector<PatientSeries*> scorable;
    for (PatientSeries* series : group) {
        // With no valid dose anywhere and no default series to fall back on, every series of the
        // group takes part.
        bool include = noneValid && !anyDefault;
        for (std::size_t j = 0; j < doses.size() && !include; ++j)
            if (series->evaluations[j].status == DoseStatus::Valid && series->evaluations[j].evaluated) {
                // The first valid dose alone decides: it must have been given before the maximum
                // age to start this series.
                include = doses[j]->date < PlusOr(birth, series->series->maxAgeToStart, kFarFuture);
                break;
            }
        if (include)
            scorable.push_back(series);
    }
    const auto isComplete = [](const PatientSeries* s) { return s->forecast.status == GroupStatus::Complete; };
    // Started but not finished. A series that has aged out is neither in process nor complete,
    // even with valid doses.
    const auto inProcess = [&](const PatientSeries* s) {
        return valid(*s) > 0 && s->forecast.status == GroupStatus::NotComplete;
    };
    // Stays null when the group has no default series; if it had several, the last would be taken.
    PatientSeries* fallback = nullptr;
    for (PatientSeries* series : group)
        if (series->series->defaultSeries)
            fallback = series;
    // 8.2
    if (scorable.empty())
        return fallback ? fallback : group.front();
    if (scorable.size() == 1)
        return scorable.front();
    const auto completes = std::ranges::count_if(scorable, isComplete);
    const auto inProcesses = std::ranges::count_if(scorable, inProcess);
    // A single complete series wins over any number of started ones.
    if (completes == 1)
        return *std::ranges::find_if(scorable, isComplete);
    if (completes == 0 && inProcesses == 1)
        return *std::ranges::find_if(scorable, inProcess);
    // There are valid doses, but no series is complete or can still go on, so the default one
    // stands for the group.
    if (completes == 0 && inProcesses == 0 && fallback && !noneValid)
        return fallback;
    // 8.3 to 8.6
    std::vector<Scored> scored;
    // Only series of one kind are compared: the complete ones if there are two or more, else those
    // in process, else those without a valid dose. The scoring branches below follow the same
    // three cases.
    for (PatientSeries* series : scorable)
        if ((completes >= 2 && isComplete(series)) || (completes < 2 && inProcesses >= 2 && inProcess(series)) ||
            (completes < 2 && inProcesses < 2 && valid(*series) == 0))
            scored.push_back({series});
    // The remaining mixtures, in which no series belongs to the kind compared.
    if (scored.empty())
        return fallback ? fallback : scorable.front();
    int most = 0;
    for (const Scored& s : scored)
        most = std::max(most, valid(*s.series));
    const auto mostValid = [&](const PatientSeries& s) { return valid(s) == most; };
    if (completes >= 2) {
        // Among complete series just the number of valid doses earns a point, and a tie leaves it
        // to the preference.
        Award(scored, mostValid, 1);
    } else if (inProcesses >= 2) {
        // Two points for a product series in which every dose evaluated was valid, so that one
        // brand is carried on; several series may earn them.
        Award(
            scored,
            [&](const PatientSeries& s) {
                return s.series->productPath &&
                       std::ranges::all_of(s.evaluations, [](const Evaluated& e) {
                           return !e.evaluated || e.status == DoseStatus::Valid;
                       });
            },
            2, false);
        // The heaviest rule: a series that can no longer be finished in time loses 3 points, which
        // puts it 6 behind one that can.
        Award(scored, [&](const PatientSeries& s) { return Completable(s, birth); }, 3, false);
        Award(scored, mostValid, 2);
        std::size_t fewest = SIZE_MAX;
        // Open targets only; those skipped or satisfied are no longer to come.
        const auto left = [](const PatientSeries& s) {
            return static_cast<std::size_t>(std::ranges::count_if(
                s.targets, [](const TargetDose& t) { return t.status == TargetStatus::NotSatisfied; }));
        };
        for (const Scored& s : scored)
            fewest = std::min(fewest, left(*s.series));
        Award(scored, [&](const PatientSeries& s) { return left(s) == fewest; }, 2);
        std::optional<Date> first;
        // Completable is asked first because it guarantees that FinishDate has a value to
        // dereference.
        for (const Scored& s : scored)
            if (Completable(*s.series, birth) && (!first || *FinishDate(*s.series) < *first))
                first = FinishDate(*s.series);
        Award(scored, [&](const PatientSeries& s) { return Completable(s, birth) && FinishDate(s) == first; }, 1);
    } else {
        // No dose is valid yet, so the series that can start first, can be finished and is not
        // tied to a product gains the points.
        std::optional<Date> start;
        for (const Scored& s : scored)
            if (s.series->forecast.earliest && (!start || *s.series->forecast.earliest < *start))
                start = s.series->forecast.earliest;
        Award(scored, [&](const PatientSeries& s) { return start && s.forecast.earliest == start; }, 1);
        Award(scored, [&](const PatientSeries& s) { return Completable(s, birth); }, 1, false);
        Award(scored, [](const PatientSeries& s) { return !s.series->productPath; }, 1, false);
    }
    // 8.7 SELECTBEST-2.
    return std::ranges::max_element(scored, [](const Scored& a, const Scored& b) {
               // With equal scores the lower preference number wins: a series counts as less when
               // its number is greater. If both are equal, the one that comes first stays.
               return a.score < b.score ||
                      (a.score == b.score && a.series->series->preference > b.series->series->preference);
           })->series;
}

// 8.8: one prioritized series per series group; a complete one stands for
// the antigen.
PatientSeries* BestSeries(std::vector<PatientSeries>& relevant, const std::vector<const Given*>& doses,
                          const Date& birth)
{
    // A map keeps the groups in the order of their numbers. The pointers lead into relevant, which
    // must not grow while they are in use.
    std::map<int, std::vector<PatientSeries*>> groups;
    for (PatientSeries& series : relevant)
        groups[series.series->seriesGroup].push_back(&series);
    PatientSeries* best = nullptr;
    for (auto& [number, group] : groups) {
        PatientSeries* prioritized = PrioritizedSeries(group, doses, birth);
        // The series of the lowest group number stands unless it is incomplete and a later group
        // has a complete one.
        if (!best || (prioritized->forecast.status == GroupStatus::Complete &&
                      best->forecast.status != GroupStatus::Complete))
            best = prioritized;
    }
    return best;
}

// ---- 9 Identify and evaluate vaccine group ----

std::optional<Date> Earliest(std::optional<Date> a, std::optional<Date> b)
{
    // A missing date does not count as the earlier one; the result is empty just when both are.
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

// Joins the chosen series of a group's antigens into one line. At least one series must be passed.
// A single antigen keeps its own status; for several, the first status in the order below that any
// of them has decides.
GroupResult IdentifyVaccineGroup(const tables::VaccineGroup& group, const std::vector<const PatientSeries*>& forecasts,
                         const Patient& patient)
{
    GroupResult result;
    result.group = std::string(group.name);
    const auto any = [&](GroupStatus status) {
        return std::ranges::any_of(forecasts, [&](const PatientSeries* s) { return s->forecast.status == status; });
    };
    // Table 9-4 (one antigen gives its own status).
    if (any(GroupStatus::AgedOut))
        result.status = GroupStatus::AgedOut;
    else if (any(GroupStatus::NotRecommended))
        result.status = GroupStatus::NotRecommended;
    else if (any(GroupStatus::NotComplete))
        result.status = GroupStatus::NotComplete;
    else if (std::ranges::all_of(forecasts, [](const PatientSeries* s) { return s->forecast.status == GroupStatus::Immune; }))
        result.status = GroupStatus::Immune;
    else
        result.status = GroupStatus::Complete;
    // Outside Not Complete a group of several antigens gets no dose and no dates, even when one of
    // its antigens still has a dose to come.
    if (forecasts.size() > 1 && result.status != GroupStatus::NotComplete) {
        if (result.status == GroupStatus::AgedOut)
            result.note = "past the age for this series";
        return result;
    }
    std::vector<const SeriesForecast*> due;
    for (const PatientSeries* series : forecasts)
        if (series->forecast.status == GroupStatus::NotComplete)
            due.push_back(&series->forecast);
    // Reached by a group of one antigen whose series is not waiting for a dose.
    if (due.empty()) {
        if (result.status == GroupStatus::AgedOut)
            result.note = "past the age for this series";
        if (result.status == GroupStatus::NotRecommended)
            result.note = "not recommended at this time due to past immunization history";
        return result;
    }
    // Priority in one antigen is enough to change the rule for the group's earliest date.
    const bool priority = std::ranges::any_of(due, [](const SeriesForecast* f) { return f->priority; });
    std::optional<Date> earliest, recommended, pastDue, latest;
    int dose = 0;
    for (const SeriesForecast* forecast : due) {
        // Normally the latest of the antigens' dates is taken, so that one vaccine can serve them
        // all; with priority the first antigen that is due sets the date.
        if (priority)
            earliest = Earliest(earliest, forecast->earliest);
        else if (forecast->earliest)
            earliest = earliest ? std::max(*earliest, *forecast->earliest) : forecast->earliest;
        // The strictest antigen sets the other dates: the first recommended, the first past due
        // and the first last day.
        recommended = Earliest(recommended, forecast->recommended);
        pastDue = Earliest(pastDue, forecast->pastDue);
        latest = Earliest(latest, forecast->latest);
        // Here 0 means no forecast seen yet. For antigens at doses 2 and 4, a group given in full
        // reports 2 and another reports 4.
        dose = dose == 0 ? forecast->dose
                         : (group.administerFullGroup ? std::min(dose, forecast->dose) : std::max(dose, forecast->dose));
    }
    // MULTIANTVG-1: not before the last dose of the group.
    if (priority && due.size() > 1)
        for (const Given& given : patient.doses)
            for (const Cvx& cvx : ScheduleData().cvx)
                if (cvx.cvx == given.cvx &&
                    std::ranges::any_of(cvx.antigens, [&](const Association& a) {
                        return std::ranges::find(group.antigens, a.antigen) != group.antigens.end();
                    }))
                    earliest = std::max(*earliest, given.date);
    // Each forecast in due is Not Complete and so has an earliest date, which is why earliest can
    // be dereferenced here.
    result.dose = dose;
    result.earliest = earliest;
    // The dates come from different antigens, so they have to be held back once more to the
    // group's own earliest date.
    result.recommended = recommended ? std::max(*recommended, *earliest) : earliest;
    if (pastDue)
        result.pastDue = std::max(*pastDue, *earliest);
    result.latest = latest;
    return result;
}

}  // namespace

// The names are what the command line prints and its tests compare, so a change here changes the
// output.
std::string_view StatusName(DoseStatus status)
{
    switch (status) {
    case DoseStatus::Valid:
        return "Valid";
    case DoseStatus::NotValid:
        return "Not Valid";
    case DoseStatus::Extraneous:
        return "Extraneous";
    case DoseStatus::SubStandard:
        return "Sub standard";
    }
    // Reached for a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when a status is added without its name.
    return {};
}

std::string_view StatusName(GroupStatus status)
{
    switch (status) {
    case GroupStatus::NotComplete:
        return "Not Complete";
    case GroupStatus::Complete:
        return "Complete";
    case GroupStatus::AgedOut:
        return "Aged Out";
    case GroupStatus::Immune:
        return "Immune";
    case GroupStatus::NotRecommended:
        return "Not Recommended";
    }
    return {};
}

// The past due date itself counts as late. A group without one, or with no dose to come, is not
// late.
bool IsLate(const GroupResult& group, const Date& asOf)
{
    return group.status == GroupStatus::NotComplete && group.pastDue && *group.pastDue <= asOf;
}

// Sorts the records into doses that can be counted and entries with a reason, runs every group
// over the doses and reports by record. The order of the output does not depend on the order in
// which the antigens are evaluated.
Assessment Assess(std::string_view birthDate, std::string_view gender, const std::vector<RecordText>& records,
                  const Date& asOf, int thisYear)
{
    Assessment assessment;
    assessment.asOf = asOf;
    // A missing birth date does not end the work yet: the records are still read, so that those
    // not understood can be listed.
    const std::optional<Date> birth = growth::ReadDate(birthDate, thisYear);
    Patient patient;
    patient.asOf = asOf;
    const std::optional<growth::Sex> sex = growth::ReadSex(gender);
    // A gender that cannot be read leaves the child out of series that ask for Male or Female
    // alone.
    patient.gender = !sex ? "Unknown" : *sex == growth::Sex::Boy ? "Male" : "Female";

    // 4.1: the doses that can be counted.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const RecordText& record = records[i];
        const std::optional<int> cvx = ReadVaccine(record.vaccine, record.type);
        // A code that can be read but has no short name, such as CVX 999, is treated as not
        // understood.
        if (!cvx || ShortName(*cvx).empty()) {
            // Quotes the field the user has filled in, the vaccine before the type.
            const std::string& named = record.vaccine.empty() ? record.type : record.vaccine;
            assessment.notCounted.push_back({i, growth::NotUnderstood("vaccine", named), false});
            continue;
        }
        const std::optional<Date> applied = growth::ReadDate(record.applied, thisYear);
        // The vaccine is looked at before the date, so a record lacking both is listed for its
        // vaccine.
        if (!applied) {
            assessment.notCounted.push_back(
                {i, record.applied.empty() ? std::string("no date") : growth::NotUnderstood("date", record.applied), false});
            continue;
        }
        // A dose on the day of birth counts; without a birth date this check is left out.
        if (birth && *applied < *birth) {
            assessment.notCounted.push_back({i, std::string(growth::kBeforeBirth)});
            continue;
        }
        // A dose on the assessment date itself still counts.
        if (asOf < *applied) {
            assessment.notCounted.push_back({i, "after the date of the assessment"});
            continue;
        }
        patient.doses.push_back({i, *applied, *cvx, FindCvx(*cvx)});
    }
    // Returns with the list of records not counted but with no groups and no doses, since every
    // rule needs an age.
    if (!birth) {
        assessment.problem = std::string(kNoBirthDate);
        return assessment;
    }
    patient.birth = *birth;
    // 4.2: by date; doses of one day keep the order they were written in.
    std::ranges::stable_sort(patient.doses, [](const Given& a, const Given& b) { return a.date < b.date; });

    // Each record's results in the order of the groups, listed by record at the end.
    std::vector<std::vector<DoseResult>> byRecord(records.size());
    for (const std::string_view groupName : kGroups) {
        // Each name in kGroups must be a group of the schedule data, because the result is used
        // without a test for the end.
        const auto group = std::ranges::find(ScheduleData().groups, groupName, &tables::VaccineGroup::name);
        // The series of every antigen of the group, kept until the group is evaluated.
        std::vector<std::vector<PatientSeries>> relevantByAntigen;
        std::vector<const PatientSeries*> best;
        for (const Text antigenName : group->antigens) {
            const auto antigen = std::ranges::find(Antigens(), antigenName, &Antigen::name);
            // An antigen without series in the tables adds nothing to its group.
            if (antigen == Antigens().end())
                continue;
            const std::vector<const Given*> doses = AntigenDoses(patient, antigenName);
            // 5, then 4.4 for each relevant patient series.
            std::vector<PatientSeries>& relevant =
                relevantByAntigen.emplace_back(RelevantSeries(*antigen, patient, doses.size()));
            // No series fits the child's gender, so the antigen takes no part in the group's
            // status.
            if (relevant.empty())
                continue;
            for (PatientSeries& series : relevant) {
                // Each series is run over the same doses on its own, and the results are kept in
                // the series itself.
                SeriesRun run(patient, *antigen, doses, series);
                run.Evaluate();
                run.Forecast();
            }
            // 8
            const PatientSeries* chosen = BestSeries(relevant, doses, patient.birth);
            // The pointer stays good while relevantByAntigen grows: its inner vectors are moved,
            // and their elements stay where they are.
            best.push_back(chosen);
            // The results of the chosen series alone are reported. A combination vaccine gets a
            // line from each of its antigens, all gathered under its record.
            for (std::size_t j = 0; j < doses.size(); ++j) {
                const Evaluated& evaluated = chosen->evaluations[j];
                byRecord[doses[j]->record].push_back({doses[j]->record, doses[j]->date, doses[j]->cvx,
                                                      std::string(antigenName), evaluated.status, evaluated.reason});
            }
        }
        // 9
        if (!best.empty())
            assessment.groups.push_back(IdentifyVaccineGroup(*group, best, patient));
    }
    // Yields the lines in the order the records were written, and within a record in the order of
    // the groups.
    for (std::vector<DoseResult>& results : byRecord)
        std::ranges::move(results, std::back_inserter(assessment.doses));
    // The move above emptied the strings but not the vectors, so an empty one still means that no
    // antigen has counted this dose.
    for (const Given& given : patient.doses)
        if (byRecord[given.record].empty())
            assessment.notCounted.push_back({given.record, "counts for no group evaluated here"});
    // The last entries were added after the others and in date order. A record is listed at most
    // once, so its number settles the order.
    std::ranges::sort(assessment.notCounted, {}, &NotCounted::record);
    return assessment;
}

}  // namespace vaccines
