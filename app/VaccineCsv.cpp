/*
 * Writes two CSV views of one vaccine assessment: a line per vaccine group, and a line per dose
 * and antigen. Both go through Assessed, which settles the date, loads the record file into the
 * store and has the store assessed, in that order. An empty result from it means exit status 2
 * with nothing written to out. Otherwise the whole text is built first, written at once, and
 * ExitStatus decides between 0 and 1.
 */
#include "app/VaccineCsv.h"

#include "app/Csv.h"

#include "growth/Growth.h"
#include "store/Dump.h"
#include "vaccines/StoreAssessment.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

// No date gives an empty field.
std::string Iso(const std::optional<vaccines::Date>& date)
{
    return date ? vaccines::IsoDate(*date) : std::string();
}

// The record file loaded and assessed on `on`; none for a wrong date or a
// file that cannot be read.
std::optional<vaccines::Assessment> Assessed(const std::string& path, const std::string& on, std::ostream& err)
{
    vaccines::Date asOf = vaccines::Today();
    if (!on.empty()) {
        const std::optional<vaccines::Date> date = growth::ReadDate(on, asOf.year);
        // The date must come out again exactly as it was typed, so another spelling that ReadDate
        // accepts is still refused. The check comes before the load, so a wrong date leaves the
        // file unread.
        if (!date || vaccines::IsoDate(*date) != on) {
            err << "--on wants a date as YYYY-MM-DD\n";
            return std::nullopt;
        }
        asOf = *date;
    }
    if (LoadRecordFile(path, err) != 0)
        return std::nullopt;
    return vaccines::AssessStore(asOf);
}

// An empty notCounted list gives 0, as does one where each entry was understood though it did not
// count.
int ExitStatus(const vaccines::Assessment& assessment)
{
    return std::ranges::all_of(assessment.notCounted, &vaccines::NotCounted::understood) ? 0 : 1;
}

}  // namespace

int WriteVaccinesCsv(const std::string& path, const std::string& on, std::ostream& out, std::ostream& err)
{
    const std::optional<vaccines::Assessment> assessment = Assessed(path, on, err);
    if (!assessment)
        return 2;
    std::string csv = "group,status,dose,earliest,recommended,past_due,latest,note\n";
    if (!assessment->problem.empty()) {
        // A problem with the whole assessment is repeated for each group: seven commas after the
        // name leave six columns empty and put the text in the eighth, note.
        for (const std::string_view group : vaccines::kGroups)
            csv += CsvField(group) + ",,,,,,," + CsvField(assessment->problem) + '\n';
    }
    for (const vaccines::GroupResult& group : assessment->groups) {
        csv += CsvField(group.group) + ',' + std::string(vaccines::StatusName(group.status)) + ',';
        // A dose number of 0 leaves the column empty.
        if (group.dose > 0)
            csv += std::to_string(group.dose);
        csv += ',' + Iso(group.earliest) + ',' + Iso(group.recommended) + ',' + Iso(group.pastDue) + ',' +
               Iso(group.latest) + ',' + CsvField(group.note) + '\n';
    }
    out << csv;
    return ExitStatus(*assessment);
}

int WriteVaccineDosesCsv(const std::string& path, const std::string& on, std::ostream& out, std::ostream& err)
{
    const std::optional<vaccines::Assessment> assessment = Assessed(path, on, err);
    if (!assessment)
        return 2;
    std::string csv = "record,applied,vaccine,cvx,antigen,status,reason\n";
    std::size_t notCounted = 0;
    // Merges the records not counted into the dose lines by record number. The index only moves
    // forward, so both lists must be in ascending record order. With doses for records 0 and 2 and
    // record 1 not counted, the call before record 2 writes record 1, and the lines read 1, 2, 3.
    const auto writeNotCounted = [&](std::size_t before) {
        for (; notCounted < assessment->notCounted.size() && assessment->notCounted[notCounted].record < before;
             ++notCounted) {
            const vaccines::NotCounted& record = assessment->notCounted[notCounted];
            // Records are counted from 0 inside and from 1 in the output.
            csv += std::to_string(record.record + 1) + ",,,,,," + CsvField(record.reason) + '\n';
        }
    };
    for (const vaccines::DoseResult& dose : assessment->doses) {
        writeNotCounted(dose.record);
        csv += std::to_string(dose.record + 1) + ',' + vaccines::IsoDate(dose.applied) + ',' +
               CsvField(vaccines::ShortName(dose.cvx)) + ',' + std::to_string(dose.cvx) + ',' + CsvField(dose.antigen) +
               ',' + std::string(vaccines::StatusName(dose.status)) + ',' + CsvField(dose.reason) + '\n';
    }
    // No record number reaches this bound, so it writes those left after the last dose, or all of
    // them when there are no doses.
    writeNotCounted(SIZE_MAX);
    out << csv;
    return ExitStatus(*assessment);
}
