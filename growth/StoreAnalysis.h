// The child in the store against the WHO standards: what the chart, the
// report and --growth show.
#pragma once

#include "growth/Growth.h"

namespace growth {

// The current year, by which two-digit years are read.
int ThisYear();

// KidInfo's BirthDate and Gender and every growth record, analysed; an
// empty analysis when no record file is loaded.
Analysis AnalyseStore();

}  // namespace growth
