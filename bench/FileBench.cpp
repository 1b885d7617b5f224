// Saving a full record file (19 portraits, 14 fingerprint cards, 10
// contacts, 32 of each other table; every field full of Latin text that fits
// Windows-1252) with WriteNurvel, against the floor of
// writing the same bytes safely by hand: a temporary file beside it, flushed,
// renamed over the old file, the folder flushed. And loading the file back.
#include "bench/FullStore.h"
#include "bench/Report.h"
#include "bench/Scratch.h"
#include "store/RecordFile.h"
#include "store/Store.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The least a safe save can do.
void WriteSafely(const std::string& folder, const std::string& path, const std::string& bytes)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0)
        Fail("cannot write " + temporary);
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0 || ::fsync(directory) != 0 || ::close(directory) != 0)
        Fail("cannot flush " + folder);
}

struct Scratch {
    std::string folder;
    std::string recordFile;  // written by WriteNurvel
    std::string floorFile;   // written by hand
    std::string bytes;       // of the full record file
};

void SaveNurvel(benchmark::State& state, const Scratch* scratch)
{
    SetField(FileName, scratch->recordFile);
    for (auto _ : state)
        if (!WriteNurvel())
            Fail("WriteNurvel failed");
}

void SaveFloor(benchmark::State& state, const Scratch* scratch)
{
    for (auto _ : state)
        WriteSafely(scratch->folder, scratch->floorFile, scratch->bytes);
}

void LoadNurvel(benchmark::State& state, const Scratch* scratch)
{
    SetField(FileName, scratch->recordFile);
    for (auto _ : state) {
        state.PauseTiming();
        EmptyStore();
        state.ResumeTiming();
        LoadInitialData();
    }
    if (NumPortrait != 19 || NumGrowth != 32)
        Fail("the record file did not load whole");
    state.counters["file_KiB"] = static_cast<double>(scratch->bytes.size()) / 1024.0;
}

}  // namespace

int main(int argc, char** argv)
{
    const RecordFileScratch folder;
    Scratch scratch;
    scratch.folder = folder.Folder();
    scratch.recordFile = folder.File("full.kid");
    scratch.floorFile = folder.File("floor.kid");

    FillFullStore(kLatinWords);
    SetField(FileName, scratch.recordFile);
    if (!WriteNurvel())
        Fail("WriteNurvel failed");
    scratch.bytes = FileBytes(scratch.recordFile);

    using Function = void (*)(benchmark::State&, const Scratch*);
    const std::pair<const char*, Function> benchmarks[] = {
        {"save/nurvel", SaveNurvel}, {"save/floor", SaveFloor}, {"load/nurvel", LoadNurvel}};
    for (const auto& [name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function, &scratch)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"save/nurvel", "save/floor", 1.2}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
