// The CDC's CDSi supporting data 4.64, as the build writes it from
// vaccines/data (vaccines/Antigen.xsl, vaccines/Schedule.xsl). Texts are kept
// as the data gives them ("12 months - 4 days", "20090807", "21; 94; 121")
// and read where they are used; an empty text is an empty element.
#pragma once

#include <string_view>
#include <vector>

namespace vaccines::tables {

using Text = std::string_view;

struct Age {
    Text absMinAge, minAge, earliestRecAge, latestRecAge, maxAge, effectiveDate, cessationDate;
};

struct Interval {
    bool fromPrevious = false;
    int fromTargetDose = 0;  // 0 when the interval is not from a target dose
    Text fromMostRecent;     // CVX codes separated by ';'
    Text absMinInt, minInt, earliestRecInt, latestRecInt;
    bool priority = false;
    Text effectiveDate, cessationDate;
};

struct DoseVaccine {
    int cvx = 0;
    Text beginAge, endAge;
    bool forecastVaccineType = false;
};

struct Condition {
    Text conditionType, startDate, endDate, beginAge, endAge, interval;
    int doseCount = 0;
    Text doseType, doseCountLogic, vaccineTypes, seriesGroups;
};

struct ConditionSet {
    bool anyCondition = false;  // conditionLogic OR; otherwise every condition
    Text effectiveDate, cessationDate;
    std::vector<Condition> conditions;
};

struct ConditionalSkip {
    Text context;           // Evaluation, Forecast or Both
    bool anySet = false;    // setLogic OR; otherwise the one set
    std::vector<ConditionSet> sets;
};

struct SeriesDose {
    std::vector<Age> ages;
    std::vector<Interval> intervals;
    std::vector<Interval> allowableIntervals;  // only absMinInt is given
    std::vector<DoseVaccine> preferable, allowable, inadvertent;
    std::vector<ConditionalSkip> skips;
    bool recurring = false;
};

struct Series {
    Text name, vaccineGroup;
    Text requiredGender;  // "Female;Unknown;", ";" when any
    bool defaultSeries = false;
    bool productPath = false;
    int seriesGroup = 0;
    int preference = 0;
    Text minAgeToStart, maxAgeToStart;
    std::vector<SeriesDose> doses;
};

struct Antigen {
    Text name;
    Text immunityBirthDate;  // born before it: immune (MM/DD/YYYY)
    std::vector<Series> series;
};

struct LiveVirusConflict {
    int previousCvx = 0;
    int currentCvx = 0;
    Text beginInterval, minEndInterval, endInterval;
};

struct VaccineGroup {
    Text name;
    bool administerFullGroup = false;
    std::vector<Text> antigens;
};

struct Association {
    Text antigen, beginAge, endAge;
};

struct Cvx {
    int cvx = 0;
    Text shortDescription;
    std::vector<Association> antigens;
};

struct Schedule {
    std::vector<LiveVirusConflict> conflicts;
    std::vector<VaccineGroup> groups;
    std::vector<Cvx> cvx;
};

// The antigens of the childhood groups with their standard series, and the
// schedule; built on first use.
const std::vector<Antigen>& Antigens();
const Schedule& ScheduleData();

}  // namespace vaccines::tables
