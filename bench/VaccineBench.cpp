// nurvel --vaccines of a record file with 32 immunizations, the routine
// childhood schedule written in the names families and clinics use, against
// --dump of the same file: the cost of the CDC's schedule and its logic on
// top of loading the file. Measured in this process (the two commands' own
// functions, output to memory) and as the program started for each.
#include "Report.h"

#include "app/VaccineCsv.h"
#include "platform/MessageBox.h"
#include "store/Dump.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

constexpr char kAsOf[] = "2026-12-18";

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

void MakeRecordFile(const std::string& path)
{
    using namespace std::chrono;
    EmptyStore();
    if (!MakeEmptyKidInfo())
        Fail("cannot make the personal record");
    SetField(KidInfo->Name, "Ann Example");
    SetField(KidInfo->Gender, "Female");
    SetField(KidInfo->BirthDate, "01/15/2010");
    const year_month_day born = year(2010) / January / 15;
    for (const Given& dose : kDoses) {
        const year_month_day date = sys_days(born + months(dose.months));
        if (!MakeEmptyImmunize())
            Fail("cannot make an immunization record");
        Immunization& record = *Immunizations[SelImmunize];
        char when[20];
        std::snprintf(when, sizeof when, "%02u/%02u/%d", static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
        SetField(record.Vaccine, dose.vaccine);
        SetField(record.Type, dose.type);
        SetField(record.Applied, when);
    }
    SetField(FileName, path);
    if (!WriteNurvel())
        Fail("cannot write " + path);
}

using Command = int (*)(const std::string&, std::ostream&, std::ostream&);

int Dump(const std::string& path, std::ostream& out, std::ostream& err) { return DumpRecordFile(path, out, err); }
int Vaccines(const std::string& path, std::ostream& out, std::ostream& err)
{
    return WriteVaccinesCsv(path, kAsOf, out, err);
}

void InProcess(benchmark::State& state, const std::string* path, Command command)
{
    std::ostringstream out, err;
    for (auto _ : state) {
        out.str({});
        if (command(*path, out, err) != 0)
            state.SkipWithError(("the command failed: " + err.str()).c_str());
        benchmark::DoNotOptimize(out.str().size());
    }
}

// The program started with its option, output to /dev/null, to its end.
void Program(benchmark::State& state, const std::string* path, const char* option)
{
    std::string program = NURVEL_PROGRAM, optionText = option, on = "--on", asOf = kAsOf;
    const bool dated = optionText == "--vaccines";
    char* argv[] = {program.data(), optionText.data(), const_cast<char*>(path->c_str()), dated ? on.data() : nullptr,
                    asOf.data(), nullptr};
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t child = 0;
        const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the program failed");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) -> int {
        Fail(request.caption + ": " + request.text);
    });
    char folderTemplate[] = "nurvel-bench-XXXXXX";
    if (!::mkdtemp(folderTemplate))
        Fail("cannot make a scratch folder here");
    const std::filesystem::path folder = std::filesystem::absolute(folderTemplate);
    const std::string path = (folder / "vaccines.kid").string();
    if (path.size() >= sizeof FileName)
        Fail("the scratch path is too long for a record file name");
    MakeRecordFile(path);

    benchmark::RegisterBenchmark("in-process/dump", InProcess, &path, &Dump)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("in-process/vaccines", InProcess, &path, &Vaccines)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("program/dump", Program, &path, "--dump")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("program/vaccines", Program, &path, "--vaccines")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        {{"in-process/vaccines", "in-process/dump", 1.5}, {"program/vaccines", "program/dump", 1.5}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
