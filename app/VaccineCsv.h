// nurvel --vaccines FILE and --vaccine-doses FILE, with --on YYYY-MM-DD: the
// immunizations assessed against the schedule, as CSV.
#pragma once

#include <ostream>
#include <string>

// Reads the command line after the option: FILE, then --on and a date or
// nothing. Loads the record file as --dump does (messages to err) and writes
//   --vaccines:      group,status,dose,earliest,recommended,past_due,latest,note
//                    one line per vaccine group;
//   --vaccine-doses: record,applied,vaccine,cvx,antigen,status,reason
//                    one line per record and antigen it counts for, and one
//                    with no antigen for a record not counted.
// Returns 0 when every record was understood, 1 when some was not, 2 for a
// wrong command line or a file that cannot be read.
int WriteVaccinesCsv(int argc, char** argv, std::ostream& out, std::ostream& err);
int WriteVaccineDosesCsv(int argc, char** argv, std::ostream& out, std::ostream& err);
