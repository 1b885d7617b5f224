// What the benchmarks print beside their figures: the machine they ran on
// (figures of two machines of one kind differ) and the ratios of medians
// measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The CPU model, the transparent huge pages mode and the load average.
void PrintMachine(std::FILE* out);

// The console report, then for each ratio the median real and CPU times of
// two benchmarks of the run divided, against its target. The CPU times are
// the process's, every thread included.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        std::string numerator;    // benchmark names as registered
        std::string denominator;
        double target;            // the real-time ratio it must not exceed; 0 for none
    };

    explicit RatioReporter(std::vector<Ratio> ratios);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Times {
        double real = 0;
        double cpu = 0;
    };

    std::vector<Ratio> m_ratios;
    std::map<std::string, Times> m_medians;
};
