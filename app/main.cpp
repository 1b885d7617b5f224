// The desktop program and its command line:
//   nurvel              the program, in the current folder
//   nurvel FILE.kid     the program, opening FILE as "Select Another Kid" does
//   nurvel --dump FILE  the record file as text, without a display
//   nurvel --check FILE the record file's pictures, loaded as the windows would
#include "pictures/Check.h"
#include "resources/Resources.h"
#include "shell/KidFrame.h"
#include "store/Dump.h"

#include <cstring>
#include <iostream>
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

constexpr FileTool kFileTools[] = {
    {"--dump", "print the record file's contents as JSON; messages go to stderr", Dump},
    {"--check", "load every picture the record file names; messages go to stderr", Check},
};

int Usage()
{
    std::cerr << "usage: nurvel [FILE.kid]\n";
    for (const FileTool& tool : kFileTools)
        std::cerr << "       nurvel " << tool.option << " FILE    " << tool.help << '\n';
    std::cerr << "Exit status of the options: 0 when all went well, 1 when a message was "
                 "reported, 2 for a wrong command line.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
        for (const FileTool& tool : kFileTools)
            if (tool.option == argv[1])
                return argc == 3 ? tool.run(argv[2]) : Usage();
        return Usage();
    }

    TKidApp app("NURVEL", argc, argv);
    // The platform has taken its own options out of the command line.
    if (argc > 2)
        return Usage();
    if (argc == 2)
        app.OpenOnStart(argv[1]);
    RegisterResources();
    return app.Run();
}
