// Points the program's data folder elsewhere: test programs do not lie
// where the program does. Not part of the program's interface.
#pragma once

#include <filesystem>

namespace platform::detail {

void SetDataFolder(std::filesystem::path folder);

}  // namespace platform::detail
