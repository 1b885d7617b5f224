// nurvel --vaccines FILE and --vaccine-doses FILE, with --on YYYY-MM-DD: the
// immunizations assessed against the schedule, as CSV.
#pragma once

#include <ostream>
#include <string>

// `on` is the date of the assessment as YYYY-MM-DD, or empty for today. Loads the record file as --dump does (messages to err) and writes
//   --vaccines:      group,status,dose,earliest,recommended,past_due,latest,note
//                    one line per vaccine group;
//   --vaccine-doses: record,applied,vaccine,cvx,antigen,status,reason
//                    one line per record and antigen it counts for, and one
//                    with no antigen for a record not counted.
// Returns 0 when every record was understood, 1 when some was not, 2 for a
// wrong date or a file that cannot be read.
int WriteVaccinesCsv(const std::string& path, const std::string& on, std::ostream& out, std::ostream& err);
int WriteVaccineDosesCsv(const std::string& path, const std::string& on, std::ostream& out, std::ostream& err);
