// nurvel --growth FILE: the growth records' z-scores as CSV.
#pragma once

#include <ostream>
#include <string>

// Loads the record file as --dump does (messages to err) and writes one line
// per growth record and measure to out:
//   date,age_days,measure,value,unit,z,percentile,note
// Returns 0 when every record was plotted, 1 when some record was not (its
// lines say why), 2 when the file could not be read.
int WriteGrowthCsv(const std::string& path, std::ostream& out, std::ostream& err);
