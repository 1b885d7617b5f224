/*
 * Turns the vaccine logic's assessment of the stored immunizations into the table and lines that
 * are painted and read aloud. AssessImmunizations comes first, and its result is passed to the
 * functions that build the texts. RecordLines also looks up the records in the store by number, so
 * the store must not change between the assessment and that call. DueTable and IsLateRow are tied
 * together by the prefix kLate in the second column.
 */
#include "medical/ImmunizeDue.h"

#include "store/Store.h"
#include "store/Text.h"
#include "vaccines/StoreAssessment.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace medical {

namespace {

constexpr std::string_view kLate = "LATE: ";

// A missing date gives an empty text and so a blank cell; March 5, 2026 gives "03/05/2026".
std::string UsDate(const std::optional<vaccines::Date>& date)
{
    if (!date)
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date->month, date->day, date->year);
    return text;
}

}  // namespace

vaccines::Assessment AssessImmunizations()
{
    return vaccines::AssessStore(vaccines::Today());
}

std::string AsOfLine(const vaccines::Assessment& assessment)
{
    return "As of " + UsDate(assessment.asOf);
}

platform::ReadableTable DueTable(const vaccines::Assessment& assessment)
{
    platform::ReadableTable table;
    table.headings = {"Group", "Status", "Dose", "Earliest", "Due", "Late From"};
    // A problem concerns the whole assessment, so each group gets it as its status and the
    // remaining cells stay blank.
    if (!assessment.problem.empty()) {
        for (const std::string_view group : vaccines::kGroups)
            table.rows.push_back({std::string(group), assessment.problem, "", "", "", ""});
        return table;
    }
    std::vector<vaccines::GroupResult> groups = assessment.groups;
    // Works on a copy, as the assessment is const. The order within the late and the other groups
    // is kept: A, B late, C, D late becomes B, D, A, C.
    std::stable_partition(groups.begin(), groups.end(), [&](const vaccines::GroupResult& group) {
        return vaccines::IsLate(group, assessment.asOf);
    });
    for (const vaccines::GroupResult& group : groups) {
        std::string status(vaccines::StatusName(group.status));
        // The mark must stay at the front of the status, where IsLateRow looks for it; the note
        // goes behind.
        if (vaccines::IsLate(group, assessment.asOf))
            status = std::string(kLate) + status;
        if (!group.note.empty())
            status += " (" + group.note + ")";
        table.rows.push_back({group.group, status, group.dose > 0 ? std::to_string(group.dose) : "",
                              UsDate(group.earliest), UsDate(group.recommended), UsDate(group.pastDue)});
    }
    return table;
}

bool IsLateRow(const std::vector<std::string>& row)
{
    return row.size() > 1 && row[1].starts_with(kLate);
}

std::vector<std::string> RecordLines(const vaccines::Assessment& assessment)
{
    // The record's own words, so that a parent finds it in the table.
    const auto named = [](std::size_t record) {
        std::string text = "Record " + std::to_string(record + 1);
        // Records count from 0 in the store and from 1 in the text. A number past the last record
        // gets no name, and the array is not touched.
        if (record < static_cast<std::size_t>(NumImmunize)) {
            const Immunization& immunization = *Immunizations[record];
            text += " (" + std::string(FieldText(immunization.Vaccine));
            if (!FieldText(immunization.Applied).empty())
                text += ", " + std::string(FieldText(immunization.Applied));
            text += ")";
        }
        return text;
    };
    // The map sorts by record number, so the lines come out in record order, and the "not counted"
    // ones of a record stand before its invalid doses.
    std::map<std::size_t, std::vector<std::string>> lines;
    for (const vaccines::NotCounted& record : assessment.notCounted)
        lines[record.record].push_back(named(record.record) + ": not counted, " + record.reason);
    // A combination vaccine is one line for the antigens it fails alike.
    std::map<std::pair<std::size_t, std::string>, std::vector<std::string>> invalid;
    for (const vaccines::DoseResult& dose : assessment.doses)
        if (dose.status != vaccines::DoseStatus::Valid)
            invalid[{dose.record, std::string(vaccines::StatusName(dose.status)) +
                                      (dose.reason.empty() ? "" : ", " + dose.reason)}]
                .push_back(dose.antigen);
    for (const auto& [key, antigens] : invalid) {
        std::string line = named(key.first) + ": " + key.second + " for ";
        // Three antigens are joined as "A, B and C", two as "A and B", and one stands alone.
        for (std::size_t i = 0; i < antigens.size(); ++i)
            line += (i == 0 ? "" : i + 1 == antigens.size() ? " and " : ", ") + antigens[i];
        lines[key.first].push_back(line);
    }
    std::vector<std::string> all;
    for (const auto& [record, texts] : lines)
        all.insert(all.end(), texts.begin(), texts.end());
    return all;
}

std::vector<std::string> SourceLines()
{
    return {"Source: " + std::string(vaccines::kSource) + ".", std::string(vaccines::kDoctorDecides),
            std::string(vaccines::kNotEvaluated)};
}

}  // namespace medical
