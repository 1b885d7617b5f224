// Loading and saving a full record file whose every field is in Cyrillic
// (two bytes a character in UTF-8) or in Chinese (three), against the same
// full file in Latin text that fits Windows-1252. The others carry every
// text whole in the block behind the three texts and hold a transliterated
// stand-in in the fixed layout. A load reads the file into an empty store; a
// save writes the store loaded from it back, flushed, as the program does.
// Beside them, the disk alone writes each file's bytes as a save does: the
// files differ fourfold and fivefold in size, and what that costs the disk
// is part of every save.
#include "bench/FullStore.h"
#include "bench/Report.h"
#include "bench/Scratch.h"
#include "store/Fields.h"
#include "store/RecordFile.h"
#include "store/SharedFile.h"
#include "store/Store.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kCyrillic[] = {"Анна ", "Иванова ", "родилась ", "в ", "срок ", "в ", "Москве; ", "вес ",
                                 "при ", "рождении ", "3500 ", "граммов, ", "прививки ", "по ", "календарю, ",
                                 "аллергии ", "на ", "пенициллин ", "нет. "};
const char* const kChinese[] = {"王小明", "出生于", "北京市", "朝阳区", "，", "足月", "顺产", "，", "出生体重",
                                "三千五百克", "；", "疫苗", "按时", "接种", "，", "对", "青霉素", "无", "过敏", "。"};

struct ScriptFile {
    std::string script;
    std::span<const char* const> words;
    std::string path;
    std::size_t bytes = 0;
    std::string lastNarrative;  // of the last portrait, as filled
};

// The store holds the file whole, real texts included.
void CheckLoaded(const ScriptFile& file)
{
    if (NumPortrait != 19 || NumGrowth != 32 || !KidInfo || KindFields(0).back().In(Portraits[18]) != file.lastNarrative)
        Fail(file.script + ": the record file did not load whole");
}

long MinorFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// What a run of the benchmark shows beside its times. The page faults (per
// iteration, a load's emptying of the store included) tell
// how much of the heap malloc gave back to the system in between and took
// again: it depends on what ran before (the other benchmarks, interleaved),
// and moves the times of the larger files most.
void Count(benchmark::State& state, const ScriptFile& file, long faultsBefore)
{
    state.counters["file_KiB"] = static_cast<double>(file.bytes) / 1024.0;
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(MinorFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
}

void Load(benchmark::State& state, const ScriptFile* file)
{
    SetField(FileName, file->path);
    const long faults = MinorFaults();
    for (auto _ : state) {
        state.PauseTiming();
        EmptyStore();
        state.ResumeTiming();
        LoadInitialData();
    }
    Count(state, *file, faults);
    CheckLoaded(*file);
}

void Save(benchmark::State& state, const ScriptFile* file)
{
    SetField(FileName, file->path);
    EmptyStore();
    LoadInitialData();
    CheckLoaded(*file);
    const long faults = MinorFaults();
    for (auto _ : state)
        if (!WriteNurvel())
            Fail(file->script + ": WriteNurvel failed");
    Count(state, *file, faults);
}

// A save as the program makes it, the file shared with other writers: the
// file on disk is read and compared with the one loaded before it is
// replaced, and read again before the new one takes its place.
void SharedSave(benchmark::State& state, const ScriptFile* file)
{
    ShareRecordFile(true);
    Save(state, file);
    ShareRecordFile(false);
}

// The disk's share of a save: the file's bytes written as a save writes
// them (a new file, flushed, renamed over the old one, the folder flushed),
// without any work on the records.
void Disk(benchmark::State& state, const ScriptFile* file)
{
    const std::string bytes = FileBytes(file->path);
    const std::string copy = file->path + ".disk";
    for (auto _ : state)
        if (!SaveWhole(copy, bytes))
            Fail(file->script + ": the disk refused the copy");
}

}  // namespace

int main(int argc, char** argv)
{
    const RecordFileScratch folder;
    std::vector<ScriptFile> files = {{"windows-1252", kLatinWords, {}, 0, {}},
                                     {"cyrillic", kCyrillic, {}, 0, {}},
                                     {"chinese", kChinese, {}, 0, {}}};
    for (ScriptFile& file : files) {
        file.path = folder.File(file.script + ".kid");
        FillFullStore(file.words);
        file.lastNarrative = KindFields(0).back().In(Portraits[18]);
        SetField(FileName, file.path);
        if (!WriteNurvel())
            Fail(file.script + ": WriteNurvel failed");
        file.bytes = FileBytes(file.path).size();
        std::printf("%s: %zu bytes\n", file.script.c_str(), file.bytes);
    }

    const std::pair<const char*, void (*)(benchmark::State&, const ScriptFile*)> ways[] = {
        {"load", Load}, {"save", Save}, {"shared", SharedSave}, {"disk", Disk}};
    for (const auto& [way, run] : ways)
        for (const ScriptFile& file : files)
            benchmark::RegisterBenchmark((std::string(way) + "/" + file.script).c_str(), run, &file)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"load/cyrillic", "load/windows-1252", 1.3},
                            {"load/chinese", "load/windows-1252", 1.3},
                            {"save/cyrillic", "save/windows-1252", 1.3},
                            {"save/chinese", "save/windows-1252", 1.3},
                            {"shared/cyrillic", "shared/windows-1252", 1.3},
                            {"shared/chinese", "shared/windows-1252", 1.3},
                            {"disk/cyrillic", "disk/windows-1252", 0},
                            {"disk/chinese", "disk/windows-1252", 0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
