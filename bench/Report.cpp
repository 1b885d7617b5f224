/*
 * Reads the machine's state from /proc and /sys and prints benchmark ratios after the library's
 * console table. ReportRuns gathers one pair of times per benchmark name as results come in;
 * Finalize, after the last of them, divides the pairs and prints the machine below. What cannot be
 * read comes out as "unknown" or as a load of -1, without stopping the report.
 */
#include "bench/Report.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// An empty start matches the first line. A file that cannot be opened, or has no such line, gives
// an empty string.
std::string FirstLineWith(const char* path, const std::string& start)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
        if (line.rfind(start, 0) == 0)
            return line;
    return {};
}

std::string CpuModel()
{
    const std::string line = FirstLineWith("/proc/cpuinfo", "model name");
    const auto colon = line.find(": ");
    return colon == std::string::npos ? "unknown" : line.substr(colon + 2);
}

// The mode in brackets, as in "always [madvise] never".
std::string HugePageMode()
{
    const std::string line = FirstLineWith("/sys/kernel/mm/transparent_hugepage/enabled", "");
    const auto open = line.find('[');
    const auto close = line.find(']', open);
    if (open == std::string::npos || close == std::string::npos)
        return "unknown";
    // For "always [madvise] never" open is 7 and close 15, so 7 characters from position 8 are
    // taken.
    return line.substr(open + 1, close - open - 1);
}

}  // namespace

void PrintMachine(std::FILE* out)
{
    // Others' work on the machine shows in the load average and stretches
    // real times far more than CPU times.
    std::ifstream loadavg("/proc/loadavg");
    double load[3] = {-1, -1, -1};
    loadavg >> load[0] >> load[1] >> load[2];
    std::fprintf(out, "CPU: %s\nTransparent huge pages: %s\nLoad average: %.2f %.2f %.2f\n",
                 CpuModel().c_str(), HugePageMode().c_str(), load[0], load[1], load[2]);
}

// Colours only on a terminal, as the library's own report does.
RatioReporter::RatioReporter(std::vector<Ratio> ratios)
    : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
      m_ratios(std::move(ratios))
{
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A benchmark run once has no median: its one run stands for it.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        // Keyed by the name as registered, without the suffix UseRealTime adds to the printed one.
        // The times are in the benchmark's own unit, so both sides of a ratio must be registered
        // with the same unit.
        if (!run.error_occurred && (median || single))
            m_medians[run.run_name.function_name] = {run.GetAdjustedRealTime(),
                                                     run.GetAdjustedCPUTime()};
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n%-58s %9s %9s %8s\n", "ratio of medians", "real", "CPU", "target");
    for (const Ratio& ratio : m_ratios) {
        const auto numerator = m_medians.find(ratio.numerator);
        const auto denominator = m_medians.find(ratio.denominator);
        // A benchmark filtered out or ended by an error has no entry, and its ratios are left out.
        if (numerator == m_medians.end() || denominator == m_medians.end())
            continue;
        const double real = numerator->second.real / denominator->second.real;
        const double cpu = numerator->second.cpu / denominator->second.cpu;
        const std::string name = ratio.numerator + " / " + ratio.denominator;
        // The verdict takes the unrounded real ratio: against a target of 1.5, 1.504 prints as
        // 1.50x and NOT MET.
        if (ratio.target > 0)
            std::printf("%-58s %8.2fx %8.2fx  <=%.2fx %s\n", name.c_str(), real, cpu, ratio.target,
                        real <= ratio.target ? "met" : "NOT MET");
        else
            std::printf("%-58s %8.2fx %8.2fx\n", name.c_str(), real, cpu);
    }
    std::printf("\n");
    PrintMachine(stdout);
}
