// The desktop program and its command line:
//   nurvel              the program, in the current folder
//   nurvel FILE.kid     the program, opening FILE as "Select Another Kid" does
//   nurvel --dump FILE  the record file as text, without a display
//   nurvel --check FILE the record file's pictures, loaded as the windows would
//   nurvel --growth FILE the growth records against the WHO standards, as CSV
//   nurvel --vaccines FILE [--on YYYY-MM-DD]
//   nurvel --vaccine-doses FILE [--on YYYY-MM-DD]
//                       the immunizations against the CDC's schedule, as CSV
//   nurvel --print REPORT FILE [--pdf OUT] [--paper a4|letter|legal] [--landscape]
//                       a report of the record file, on the default printer
//                       or into a PDF file, without a display, on the
//                       paper and in the orientation given for this run
//   nurvel --merge COPY INTO
//                       the records of COPY that INTO lacks, added to INTO
//   nurvel --version    the version
// and before any but the last, --home: the same in the user's own folder
// ~/Nurvel, made ready first (the desktop launcher starts that way).
#include "app/GrowthCsv.h"
#include "app/HomeFolder.h"
#include "app/VaccineCsv.h"
#include "pictures/Check.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "printing/PrintJob.h"
#include "resources/Package.h"
#include "resources/Resources.h"
#include "shell/KidFrame.h"
#include "store/Dump.h"
#include "store/MergeFiles.h"

#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Options that work on one record file and need no display.
struct FileTool {
    std::string_view option;
    std::string_view help;
    int (*run)(const std::string& path);
};

int Dump(const std::string& path) { return DumpRecordFile(path, std::cout, std::cerr); }
int Check(const std::string& path) { return CheckRecordFile(path, std::cout, std::cerr); }
int Growth(const std::string& path) { return WriteGrowthCsv(path, std::cout, std::cerr); }

constexpr FileTool kFileTools[] = {
    {"--dump", "print the record file's contents as JSON; messages go to stderr", Dump},
    {"--check", "load every picture the record file names; messages go to stderr", Check},
    {"--growth", "print the growth records' WHO z-scores and percentiles as CSV", Growth},
};

int Usage()
{
    std::cerr << "usage: nurvel [--home] [FILE.kid]\n";
    for (const FileTool& tool : kFileTools)
        std::cerr << "       nurvel [--home] " << tool.option << " FILE    " << tool.help << '\n';
    std::cerr << "       nurvel [--home] --print REPORT FILE [--pdf OUT.pdf] [--paper a4|letter|legal]\n"
                 "                        [--landscape]\n"
                 "                        print a report on the default printer, or into OUT.pdf;\n"
                 "                        --paper and --landscape set the page for this run only\n"
                 "                        (--paper alone prints upright); REPORT is one of";
    for (const PrintCommand& command : PrintCommands())
        std::cerr << ' ' << command.name;
    std::cerr << "\n       nurvel [--home] --vaccines FILE [--on YYYY-MM-DD]\n"
                 "                        print each vaccine group's status and next dose as CSV\n"
                 "       nurvel [--home] --vaccine-doses FILE [--on YYYY-MM-DD]\n"
                 "                        print how each immunization counts as CSV\n"
                 "                        (ACIP schedule, CDC CDSi supporting data 4.64; the\n"
                 "                        child's doctor decides)\n"
                 "       nurvel [--home] --merge COPY.kid INTO.kid\n"
                 "                        add the records of COPY that INTO lacks to INTO;\n"
                 "                        exit 1 when some did not fit\n"
                 "       nurvel --version        print the version\n"
                 "--home works in ~/Nurvel, made on first use with the example files copied in;\n"
                 "a relative FILE is then taken from there.\n"
                 "Exit status of the options: 0 when all went well, 1 when a message was "
                 "reported or nothing was printed, 2 for a wrong command line;\n"
                 "for --growth 1 when a record was not plotted, for --vaccines and --vaccine-doses\n"
                 "1 when a record was not understood; 2 also when the file cannot be read.\n";
    return 2;
}

// Makes ~/Nurvel ready and the current folder. Problems go to stderr; when
// there is no folder to work in, they are the answer too.
std::optional<std::string> EnterHomeFolder()
{
    std::ostringstream problems;
    const std::optional<std::filesystem::path> folder =
        PrepareHomeFolder(HomeOfUser(), platform::DataFolder(), kExampleFiles, problems);
    std::error_code error;
    if (folder)
        std::filesystem::current_path(*folder, error);
    if (error)
        problems << folder->string() << ": cannot be entered: " << error.message() << '\n';
    std::cerr << problems.str();
    if (folder && !error)
        return std::nullopt;
    return problems.str();
}

struct PaperName {
    std::string_view name;
    platform::Paper paper;
};

constexpr PaperName kPapers[] = {
    {"a4", platform::Paper::A4},
    {"letter", platform::Paper::Letter},
    {"legal", platform::Paper::Legal},
};

int Print(int argc, char** argv)
{
    const PrintCommand* command = argc > 3 ? FindPrintCommand(argv[2]) : nullptr;
    if (!command)
        return Usage();
    std::optional<std::string> pdf;
    platform::PageChoice page;
    for (int i = 4; i < argc; ++i) {
        const std::string_view option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--pdf" && hasValue && !pdf) {
            pdf = argv[++i];
        } else if (option == "--paper" && hasValue && !page.paper) {
            const std::string_view name = argv[++i];
            for (const PaperName& paper : kPapers)
                if (paper.name == name)
                    page.paper = paper.paper;
            if (!page.paper)
                return Usage();
        } else if (option == "--landscape" && !page.landscape) {
            page.landscape = true;
        } else {
            return Usage();
        }
    }
    if (page.paper && !page.landscape)
        page.landscape = false;
    // Nothing is shown, so no display is needed; Qt gets none of the
    // arguments, which are ours. Outside a desktop session Qt wants a
    // runtime folder of its own.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    int qtArgc = 1;
    TKidApp app("NURVEL", qtArgc, argv);
    RegisterResources();
    return PrintRecordFile(*command, argv[3], pdf, page, std::cerr);
}

}  // namespace

int main(int argc, char** argv)
{
    std::optional<std::string> homeProblem;
    if (argc > 1 && std::string_view(argv[1]) == "--home") {
        homeProblem = EnterHomeFolder();
        // The rest of the command line reads as if --home were not there.
        argv[1] = argv[0];
        ++argv;
        --argc;
    }

    if (argc > 1 && std::strcmp(argv[1], "--print") == 0)
        return homeProblem ? 1 : Print(argc, argv);

    if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
        if (homeProblem)
            return 1;
        if (std::string_view(argv[1]) == "--merge")
            return argc == 4 ? MergeRecordFiles(argv[2], argv[3], std::cout, std::cerr) : Usage();
        if (std::string_view(argv[1]) == "--vaccines" || std::string_view(argv[1]) == "--vaccine-doses") {
            if (argc != 3 && !(argc == 5 && std::string_view(argv[3]) == "--on"))
                return Usage();
            const std::string on = argc == 5 ? argv[4] : "";
            return std::string_view(argv[1]) == "--vaccines" ? WriteVaccinesCsv(argv[2], on, std::cout, std::cerr)
                                                              : WriteVaccineDosesCsv(argv[2], on, std::cout, std::cerr);
        }
        if (std::string_view(argv[1]) == "--version" && argc == 2) {
            std::cout << "nurvel " << kNurvelVersion << '\n' << kNurvelLicense << '\n';
            return 0;
        }
        for (const FileTool& tool : kFileTools)
            if (tool.option == argv[1])
                return argc == 3 ? tool.run(argv[2]) : Usage();
        return Usage();
    }

    // Lets the desktop match the windows to the launcher and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kNurvelAppId.data(), kNurvelAppId.size()));
    TKidApp app("NURVEL", argc, argv);
    if (homeProblem) {
        const std::string text = "Nurvel cannot work in its folder ~/Nurvel:\n" + *homeProblem;
        platform::MessageBox(nullptr, text,
                             "Nurvel", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return 1;
    }
    // The platform has taken its own options out of the command line.
    if (argc > 2)
        return Usage();
    if (argc == 2)
        app.OpenOnStart(argv[1]);
    RegisterResources();
    return app.Run();
}
