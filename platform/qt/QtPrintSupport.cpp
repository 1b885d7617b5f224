#include "platform/qt/QtPrintSupport.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform::qt {
namespace {

// Installed, the module lies in the program's own library folder, found
// from the program's path; in the build, the build's programs find it
// through their run path.
void* OpenModule()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            (program.parent_path() / NURVEL_INSTALLED_PRINT_MODULE).lexically_normal();
        if (std::filesystem::is_regular_file(installed, error))
            return ::dlopen(installed.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    return ::dlopen(NURVEL_PRINT_MODULE, RTLD_NOW | RTLD_LOCAL);
}

PrintSupport* Load()
{
    void* module = OpenModule();
    const auto entry = module ? reinterpret_cast<PrintSupport* (*)()>(::dlsym(module, "NurvelPrintSupport"))
                              : nullptr;
    if (!entry) {
        std::fprintf(stderr, "nurvel: no printing: %s\n", ::dlerror());
        return nullptr;
    }
    return entry();
}

}  // namespace

PrintSupport* LoadPrintSupport()
{
    static PrintSupport* const support = Load();
    return support;
}

}  // namespace platform::qt
