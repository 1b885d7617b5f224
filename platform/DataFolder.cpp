/*
 * Works out the data folder from the program file's own path and keeps it in one static, which
 * DataFolder reads and SetDataFolder replaces.
 */
#include "platform/DataFolder.h"

#include "platform/DataFolderTesting.h"

#include <system_error>

namespace platform {
namespace {

std::filesystem::path& Current()
{
    // The search runs on the first call only; an unreadable link leaves the folder empty.
    static std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::filesystem::path() : FindDataFolder(program);
    }();
    return folder;
}

}  // namespace

std::filesystem::path FindDataFolder(const std::filesystem::path& program)
{
    const std::filesystem::path programFolder = program.parent_path();
    for (const char* relative : {NURVEL_INSTALLED_DATA, NURVEL_BUILD_DATA}) {
        // Folds the .. by text alone, without following links: /a/bin/../share/nurvel becomes
        // /a/share/nurvel.
        const std::filesystem::path folder = (programFolder / relative).lexically_normal();
        // With an error code, a failed check counts as no folder instead of throwing.
        std::error_code error;
        if (std::filesystem::is_directory(folder, error))
            return folder;
    }
    return {};
}

const std::filesystem::path& DataFolder() { return Current(); }

namespace detail {

void SetDataFolder(std::filesystem::path folder) { Current() = std::move(folder); }

}  // namespace detail
}  // namespace platform
