/*
 * Copies the loaded child's birth date, gender and growth records out of the store as text and
 * passes them to Analyse with the current year.
 */
#include "growth/StoreAnalysis.h"

#include "store/Store.h"
#include "store/Text.h"

#include <chrono>

namespace growth {

int ThisYear()
{
    using namespace std::chrono;
    // The system clock counts in UTC, so around New Year this can differ from the local year.
    return static_cast<int>(year_month_day(floor<days>(system_clock::now())).year());
}

Analysis AnalyseStore()
{
    if (!KidInfo)
        return {};
    std::vector<RecordText> records;
    for (int i = 0; i < NumGrowth; ++i) {
        const GrowthRecord& record = *GrowthRecords[i];
        records.push_back({std::string(FieldText(record.Date)), std::string(FieldText(record.Age)),
                           std::string(FieldText(record.Height)), std::string(FieldText(record.Weight))});
    }
    return Analyse(FieldText(KidInfo->BirthDate), FieldText(KidInfo->Gender), records, ThisYear());
}

}  // namespace growth
