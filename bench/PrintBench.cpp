// All Medical with three full tables (32 immunizations, 32 medical tests,
// 32 growth records) drawn into a PDF file, beside loading the record file
// that holds them: a report is drawn straight through while the program
// waits, so it must take no longer than a user notices.
#include "platform/Printer.h"
#include "printing/PrintJob.h"
#include "resources/Resources.h"
#include "shell/KidFrame.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The number becomes a string first; adding n to the pointer itself would only move along the
// text. Numbered("Type ", 7) gives "Type 7".
std::string Numbered(const char* field, int n) { return field + std::to_string(n); }

// A record file with the three tables full, every field filled.
bool MakeRecordFile(const std::string& path)
{
    EmptyStore();
    if (!MakeEmptyKidInfo())
        return false;
    SetField(KidInfo->Name, "Anna Example");
    for (int n = 1; n <= 32; ++n) {
        // Each of the three calls must leave its Sel index on the record just made, since the
        // lines below fill the record found there.
        if (!MakeEmptyImmunize() || !MakeEmptyMedical() || !MakeEmptyGrowth())
            return false;
        Immunization& immunization = *Immunizations[SelImmunize];
        SetField(immunization.Vaccine, Numbered("Vaccine ", n));
        SetField(immunization.Type, Numbered("Type ", n));
        SetField(immunization.Applied, Numbered("06/02/20", n % 100));
        SetField(immunization.Reaction, Numbered("Reaction ", n));
        SetField(immunization.Doctor, Numbered("Dr. Doctor ", n));
        MedicalTest& test = *MedicalTests[SelMedical];
        SetField(test.Name, Numbered("Test ", n));
        SetField(test.Applied, Numbered("09/20/20", n % 100));
        SetField(test.Reaction, Numbered("Result ", n));
        SetField(test.Doctor, Numbered("Dr. Doctor ", n));
        GrowthRecord& growth = *GrowthRecords[SelGrowth];
        SetField(growth.Date, Numbered("03/14/20", n % 100));
        SetField(growth.Age, Numbered("Months ", n));
        SetField(growth.Height, Numbered("Inches ", n));
        SetField(growth.Weight, Numbered("Pounds ", n));
    }
    // WriteNurvel takes the path from FileName, so it is set before the call. The store stays
    // filled afterwards, and the first document in main is drawn from it without a load.
    SetField(FileName, path);
    return WriteNurvel();
}

// Emptying the store is timed together with the load. It also makes the counts checked after the
// loop those of the last load alone.
void LoadRecordFile(benchmark::State& state, const std::string* path)
{
    for (auto _ : state) {
        EmptyStore();
        SetField(FileName, *path);
        LoadInitialData();
        benchmark::DoNotOptimize(NumGrowth);
    }
    if (NumImmunize != 32 || NumMedical != 32 || NumGrowth != 32)
        state.SkipWithError("the record file did not load whole");
}

// Draws what the store holds: the records from MakeRecordFile or, when the load benchmark ran
// before, the same ones read back.
void AllMedicalPdf(benchmark::State& state, const std::string* pdf)
{
    // Looked up once, outside the timed loop; making the PDF device context is inside it and
    // counts as part of each document.
    const PrintCommand& allMedical = *FindPrintCommand(1102);
    for (auto _ : state) {
        const auto hDC = platform::CreatePdfDC(*pdf);
        if (PrintDocument(*hDC, allMedical) != JobResult::Printed)
            state.SkipWithError("the document was not written");
    }
    // Each round writes to the same path, so this is the size of the last document.
    state.counters["pdf_KiB"] = static_cast<double>(std::filesystem::file_size(*pdf)) / 1024.0;
}

}  // namespace

int main(int argc, char** argv)
{
    // A writable array, because mkdtemp puts the folder's real name in place of the X's.
    char folderTemplate[] = "/tmp/nurvel-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = folderTemplate;
    // Set before QApplication is made, which picks its platform plugin while being constructed;
    // offscreen needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", folderTemplate, 1);
    if (!std::getenv("XDG_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", folderTemplate, 1);
    // Qt is shown only the program name, so the benchmark flags in argv are left for
    // benchmark::Initialize. QApplication keeps a reference to this count, which must live as long
    // as app.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    RegisterResources();
    const KidFonts fonts = MakeKidFonts();

    const std::string kid = (folder / "full.kid").string();
    const std::string pdf = (folder / "all-medical.pdf").string();
    if (!MakeRecordFile(kid)) {
        std::fprintf(stderr, "cannot make %s\n", kid.c_str());
        return 1;
    }
    // The first document also makes the scaled fonts, which later ones find
    // made.
    const auto start = std::chrono::steady_clock::now();
    if (PrintDocument(*platform::CreatePdfDC(pdf), *FindPrintCommand(1102)) != JobResult::Printed) {
        std::fprintf(stderr, "cannot write %s\n", pdf.c_str());
        return 1;
    }
    const std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - start;
    std::printf("first All Medical 32+32+32 as PDF, fonts made on the way: %.1f ms\n",
                first.count());

    // The benchmarks hold pointers to kid and pdf and run only in RunSpecifiedBenchmarks, so both
    // strings must live until then.
    benchmark::RegisterBenchmark("load record file 32+32+32", LoadRecordFile, &kid)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("All Medical 32+32+32 as PDF", AllMedicalPdf, &pdf)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
