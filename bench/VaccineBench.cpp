// nurvel --vaccines of a record file with 32 immunizations, the routine
// childhood schedule written in the names families and clinics use, against
// --dump of the same file: the cost of the CDC's schedule and its logic on
// top of loading the file. Measured in this process (the two commands' own
// functions, output to memory) and as the program started for each.
#include "bench/Commands.h"
#include "bench/Report.h"
#include "bench/Scratch.h"

#include "app/VaccineCsv.h"
#include "store/Dump.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The day both vaccine benchmarks judge the schedule by, fixed so that the result does not shift
// with the day of the run. It lies after the last dose in kDoses, given at 194 months, on
// 03/15/2026.
constexpr char kAsOf[] = "2026-12-18";

// One dose as a family might write it down; months is the child's age when it was given, 0 meaning
// the day of birth.
struct Given {
    const char* vaccine;
    const char* type;
    int months;
};

// A girl's routine doses from birth to 16 years.
constexpr Given kDoses[32] = {
    {"Hep B", "birth dose", 0},  {"Pediarix", "", 2},      {"ActHIB", "", 2},        {"Prevnar 20", "", 2},
    {"RotaTeq", "", 2},          {"Pentacel", "", 4},      {"Hep B", "", 4},         {"PCV20", "", 4},
    {"RV5", "", 4},              {"CVX 110", "", 6},       {"Hib", "", 6},           {"Prevnar 20", "", 6},
    {"rotavirus", "", 6},        {"MMR", "", 12},          {"Varivax", "", 12},      {"Havrix", "", 12},
    {"PedvaxHIB", "", 15},       {"pneumococcal", "", 15}, {"DTaP", "booster", 18},  {"Hepatitis A", "", 18},
    {"IPV", "", 18},             {"Kinrix", "", 48},       {"ProQuad", "", 48},      {"Tdap", "", 132},
    {"Menveo", "", 132},         {"Gardasil 9", "", 132},  {"HPV", "", 138},         {"MenACWY", "", 192},
    {"Bexsero", "", 192},        {"MenB", "", 193},        {"Boostrix", "", 193},    {"CVX:03", "", 194},
};

// Builds the record in the program's global store and has the store write itself out, so the file
// has the layout the program itself produces. Whatever the store held before is dropped.
void MakeRecordFile(const std::string& path)
{
    using namespace std::chrono;
    EmptyStore();
    if (!MakeEmptyKidInfo())
        Fail("cannot make the personal record");
    SetField(KidInfo->Name, "Ann Example");
    SetField(KidInfo->Gender, "Female");
    // The same day as born below, once as text for the record and once for the arithmetic; change
    // both together or the doses no longer match their ages.
    SetField(KidInfo->BirthDate, "01/15/2010");
    const year_month_day born = year(2010) / January / 15;
    for (const Given& dose : kDoses) {
        // Adding months keeps the day, here the 15th, which every month has, so each date is
        // valid: 132 months after 2010-01-15 is 2021-01-15, stored as 01/15/2021.
        const year_month_day date = sys_days(born + months(dose.months));
        if (!MakeEmptyImmunize())
            Fail("cannot make an immunization record");
        // Relies on MakeEmptyImmunize having left SelImmunize at the record it just made.
        Immunization& record = *Immunizations[SelImmunize];
        char when[20];
        std::snprintf(when, sizeof when, "%02u/%02u/%d", static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
        SetField(record.Vaccine, dose.vaccine);
        SetField(record.Type, dose.type);
        SetField(record.Applied, when);
    }
    // WriteNurvel takes no path; the target is set through FileName beforehand.
    SetField(FileName, path);
    if (!WriteNurvel())
        Fail("cannot write " + path);
}

// Binds the fixed date, leaving the parameters InProcess needs to run it in the same way as
// DumpRecordFile.
int Vaccines(const std::string& path, std::ostream& out, std::ostream& err)
{
    return WriteVaccinesCsv(path, kAsOf, out, err);
}

}  // namespace

int main(int argc, char** argv)
{
    const RecordFileScratch folder;
    const std::string path = folder.File("vaccines.kid");
    MakeRecordFile(path);

    // The benchmark keeps the address of path, which therefore has to outlive the run below.
    benchmark::RegisterBenchmark("in-process/dump", InProcess, &path, &DumpRecordFile)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("in-process/vaccines", InProcess, &path, &Vaccines)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    // Real time is needed here because the work happens in a child process, whose CPU time is not
    // counted as this one's.
    benchmark::RegisterBenchmark("program/dump", Program, std::vector<std::string>{NURVEL_PROGRAM, "--dump", path})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("program/vaccines", Program,
                                 std::vector<std::string>{NURVEL_PROGRAM, "--vaccines", path, "--on", kAsOf})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        {{"in-process/vaccines", "in-process/dump", 0}, {"program/vaccines", "program/dump", 1.5}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
