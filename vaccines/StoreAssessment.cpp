/*
 * Turns the child held in the store's globals into the plain texts that Assess takes, and supplies
 * the current date for callers that need one.
 */
#include "vaccines/StoreAssessment.h"

#include "growth/StoreAnalysis.h"
#include "store/Store.h"
#include "store/Text.h"

#include <chrono>

namespace vaccines {

Date Today()
{
    using namespace std::chrono;
    // floor drops the time of day, leaving the UTC calendar day.
    const year_month_day today(floor<days>(system_clock::now()));
    return {static_cast<int>(today.year()), static_cast<int>(static_cast<unsigned>(today.month())),
            static_cast<int>(static_cast<unsigned>(today.day()))};
}

Assessment AssessStore(const Date& asOf)
{
    if (!KidInfo) {
        Assessment none;
        none.asOf = asOf;
        return none;
    }
    std::vector<RecordText> records;
    // Every record is passed on in store order, even with empty texts, so a result's record number
    // is also its index in Immunizations.
    for (int i = 0; i < NumImmunize; ++i) {
        const Immunization& record = *Immunizations[i];
        records.push_back({std::string(FieldText(record.Vaccine)), std::string(FieldText(record.Type)),
                           std::string(FieldText(record.Applied))});
    }
    return Assess(FieldText(KidInfo->BirthDate), FieldText(KidInfo->Gender), records, asOf, growth::ThisYear());
}

}  // namespace vaccines
