// nurvel --growth of a record file with 32 growth records, from birth to 18
// years in the free-text forms people write, against --dump of the same
// file: the cost of the WHO standards, their lookup and the readers on top
// of loading the file. Measured in this process (the two commands' own
// functions, output to memory) and as the program started for each.
#include "bench/Commands.h"
#include "bench/Report.h"
#include "bench/Scratch.h"

#include "app/GrowthCsv.h"
#include "growth/Growth.h"
#include "store/Dump.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Ages in months of the 32 records.
constexpr int kMonths[32] = {0,  1,  2,  3,  4,  5,  6,  8,   10,  12,  15,  18,  21,  24,  30,  36,
                             42, 48, 54, 60, 66, 72, 84, 96, 108, 120, 132, 144, 156, 180, 204, 216};

std::string Format(const char* format, double value)
{
    char text[20];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A boy on the median curves, his records written by turns in inches and
// pounds with US dates and in centimetres and kilograms with ISO dates.
void MakeRecordFile(const std::string& path)
{
    using namespace std::chrono;
    EmptyStore();
    if (!MakeEmptyKidInfo())
        Fail("cannot make the personal record");
    SetField(KidInfo->Name, "Ben Example");
    SetField(KidInfo->Gender, "Male");
    SetField(KidInfo->BirthDate, "01/15/2008");
    const sys_days born = year(2008) / January / 15;
    for (int i = 0; i < 32; ++i) {
        const double ageDays = std::floor(kMonths[i] * growth::kDaysPerMonth);
        const year_month_day date(born + days(static_cast<int>(ageDays)));
        const double cm = growth::StandardAt(growth::Measure::HeightForAge, growth::Sex::Boy, ageDays)->m;
        const double kg =
            ageDays <= growth::LastDay(growth::Measure::WeightForAge)
                ? growth::StandardAt(growth::Measure::WeightForAge, growth::Sex::Boy, ageDays)->m
                : growth::StandardAt(growth::Measure::BmiForAge, growth::Sex::Boy, ageDays)->m * cm * cm / 1e4;
        if (!MakeEmptyGrowth())
            Fail("cannot make a growth record");
        GrowthRecord& record = *GrowthRecords[SelGrowth];
        char when[20];
        if (i % 2 == 0) {
            std::snprintf(when, sizeof when, "%02u/%02u/%d", static_cast<unsigned>(date.month()),
                          static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
            SetField(record.Height, Format("%.1f in", cm / growth::kCmPerInch));
            SetField(record.Weight, Format("%.1f lb", kg / growth::kKgPerPound));
        } else {
            std::snprintf(when, sizeof when, "%d-%02u-%02u", static_cast<int>(date.year()),
                          static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
            SetField(record.Height, Format("%.1f cm", cm));
            SetField(record.Weight, Format("%.2f kg", kg));
        }
        SetField(record.Date, when);
        SetField(record.Age, kMonths[i] == 0 ? std::string("Birth") : std::to_string(kMonths[i]) + " months");
    }
    SetField(FileName, path);
    if (!WriteNurvel())
        Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv)
{
    const RecordFileScratch folder;
    const std::string path = folder.File("growth.kid");
    MakeRecordFile(path);

    benchmark::RegisterBenchmark("in-process/dump", InProcess, &path, &DumpRecordFile)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("in-process/growth", InProcess, &path, &WriteGrowthCsv)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("program/dump", Program, std::vector<std::string>{NURVEL_PROGRAM, "--dump", path})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("program/growth", Program, std::vector<std::string>{NURVEL_PROGRAM, "--growth", path})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        {{"in-process/growth", "in-process/dump", 1.5}, {"program/growth", "program/dump", 1.5}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
