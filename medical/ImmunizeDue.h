// What is due: the child's immunizations assessed against the CDC's
// schedule, as the immunization window's "Show Due" view and its report
// show them and a screen reader reads them.
#pragma once

#include "platform/Readable.h"
#include "vaccines/Vaccines.h"

#include <string>
#include <vector>

namespace medical {

// The child in the store, assessed today.
vaccines::Assessment AssessImmunizations();

// "As of 12/18/2026".
std::string AsOfLine(const vaccines::Assessment& assessment);

// One row per vaccine group, the late ones first with their status marked
// "LATE": group, status, next dose, the date it may be given from, the date
// it is due and the date it is late from. Texts are
// Windows-1252.
platform::ReadableTable DueTable(const vaccines::Assessment& assessment);
// True for the rows of DueTable that are late.
bool IsLateRow(const std::vector<std::string>& row);

// Every record not counted or not valid, with its reason in the logic's
// words; empty when every record counts.
std::vector<std::string> RecordLines(const vaccines::Assessment& assessment);

// The source, what is not evaluated and who decides, one line each.
std::vector<std::string> SourceLines();

}  // namespace medical
