// The user's own folder for the program, ~/Nurvel. Started from the desktop
// (--home), the program works there as it works in the build's data
// folder: the system file, the examples and their pictures lie side by side.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

// The user's home folder: $HOME when it names an absolute path, else the
// user's entry in the password database; empty when neither gives one.
std::filesystem::path HomeOfUser();

// Makes home/Nurvel (for the user alone) when absent and copies each of the
// files from dataFolder into it that it does not hold yet; a file already
// there, changed or not, is left as it is. Each problem goes to problems as
// one line. Returns the folder, or nothing when there is no folder to work in.
std::optional<std::filesystem::path> PrepareHomeFolder(const std::filesystem::path& home,
                                                       const std::filesystem::path& dataFolder,
                                                       std::span<const std::string_view> files,
                                                       std::ostream& problems);
