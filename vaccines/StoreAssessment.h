// The child of the record file in the store, assessed against the schedule.
#pragma once

#include "vaccines/Vaccines.h"

namespace vaccines {

// Today's date.
Date Today();

// KidInfo's BirthDate and Gender and every immunization record, assessed on
// `asOf`; an assessment with no groups when no record file is loaded.
Assessment AssessStore(const Date& asOf);

}  // namespace vaccines
