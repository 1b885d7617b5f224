// Two writers on one record file, the soak test's program run longer: each
// run takes STEPS random changes on each side (default 2000) in a scratch
// folder made in the current folder, and prints what it wrote, took in and
// lost. Runs RUNS times (default 3), each with its own seed; the exit code
// is 1 when any run lost a record or brought one back.
//   nurvel_bench_sharing [STEPS [RUNS]]
#include "bench/Report.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    const std::string steps = argc > 1 ? argv[1] : "2000";
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    PrintMachine(stdout);
    const std::filesystem::path folder = std::filesystem::current_path() / "nurvel-bench-sharing";
    int failed = 0;
    for (int run = 1; run <= runs; ++run) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        const std::string command = std::string(NURVEL_SHARE_SOAK) + " '" + folder.string() + "' " + steps + " "
                                    + std::to_string(run);
        std::printf("run %d: ", run);
        std::fflush(stdout);
        failed += std::system(command.c_str()) != 0;
    }
    std::filesystem::remove_all(folder);
    return failed == 0 ? 0 : 1;
}
