// Folding one record file into another on the command line.
#pragma once

#include <ostream>
#include <string>

// Merges the record file copy into the record file into, two-way (paths in
// UTF-8, as the command line gives them), and writes into. Tells what was
// added (and what did not fit) on out, failures on err. 0 when every record
// was taken in, 1 when records were left out, 2 when a file could not be
// read or written.
int MergeRecordFiles(const std::string& copy, const std::string& into, std::ostream& out, std::ostream& err);
