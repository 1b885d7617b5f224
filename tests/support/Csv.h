// The CSV that the command line writes and the CDC's test cases are kept in.
#pragma once

#include <string>
#include <vector>

using Row = std::vector<std::string>;

// The lines, each cut into its fields; quoted fields unquoted. The last line
// may lack its line end.
std::vector<Row> ReadCsv(const std::string& text);
