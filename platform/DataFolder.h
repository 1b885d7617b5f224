// The program's data folder: the help file and the example record files
// with their pictures, found from where the program itself lies, never from
// the environment or the current folder.
#pragma once

#include <filesystem>

namespace platform {

// The data folder of the program file at that path: ../share/nurvel beside
// its bin/ when installed, else ../data beside app/ in the build; empty when
// neither is a folder.
std::filesystem::path FindDataFolder(const std::filesystem::path& program);

// The data folder of the running program, found once.
const std::filesystem::path& DataFolder();

}  // namespace platform
