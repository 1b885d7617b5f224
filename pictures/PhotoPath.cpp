#include "pictures/PhotoPath.h"

#include "platform/Win1252.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

const char PhotoPathTooLongText[] =
    "The photo's path is longer than 49 characters, so it cannot be kept. "
    "Keep photos in the record file's folder or in a folder below it: "
    "their paths are then stored from there.";
const char PhotoPathTooLongCaption[] = "Photo Path Too Long";

namespace {

fs::path SystemPath(const std::string& win1252)
{
    return fs::path(platform::Win1252ToUtf8(win1252));
}

std::optional<std::string> Win1252Path(const fs::path& path)
{
    return platform::Utf8ToWin1252(path.string());
}

// The folder of the record file, as a path to open things in: empty for a
// bare file name, which stands for the current directory.
fs::path RecordFolder(const std::string& recordFile)
{
    return SystemPath(recordFile).parent_path();
}

bool IsFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The path with symbolic links and "." and ".." resolved as far as it exists.
fs::path Canonical(const fs::path& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return path.lexically_normal();
    const fs::path canonical = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
}

// Case folding of Windows-1252 letters, which is what DOS file names ignored.
unsigned char Fold(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Fold(static_cast<unsigned char>(x)) == Fold(static_cast<unsigned char>(y));
           });
}

// The last name of a path written with either kind of slash.
std::string LastName(const std::string& stored)
{
    const auto cut = stored.find_last_of("/\\");
    return cut == std::string::npos ? stored : stored.substr(cut + 1);
}

// A file of that name, ignoring case, in the folder. A name that matches
// exactly wins; among the others the first in name order, so that the
// choice does not depend on the order the folder lists them in.
std::optional<std::string> FindIgnoringCase(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    if (error)
        return std::nullopt;
    std::vector<std::string> matches;
    for (const fs::directory_entry& entry : entries) {
        const auto entryName = Win1252Path(entry.path().filename());
        if (entryName && SameIgnoringCase(*entryName, name) && IsFile(entry.path()))
            matches.push_back(*entryName);
    }
    if (matches.empty())
        return std::nullopt;
    const auto exact = std::find(matches.begin(), matches.end(), name);
    const std::string& chosen = exact != matches.end() ? *exact : *std::min_element(matches.begin(), matches.end());
    return Win1252Path(folder / SystemPath(chosen));
}

}  // namespace

std::optional<std::string> StoredPhotoPath(const std::string& chosen, const std::string& recordFile)
{
    const fs::path photo = SystemPath(chosen);
    const fs::path folder = RecordFolder(recordFile);
    const fs::path relative = Canonical(photo).lexically_relative(Canonical(folder.empty() ? "." : folder));
    const bool inside = !relative.empty() && *relative.begin() != ".." && relative != ".";
    std::error_code error;
    fs::path whole = fs::absolute(photo, error);
    if (error)
        whole = photo;
    const auto stored = Win1252Path(inside ? fs::path(relative.generic_string()) : whole.lexically_normal());
    if (!stored || stored->size() > MaxPhotoPath)
        return std::nullopt;
    return stored;
}

std::string ResolvePhotoPath(const std::string& stored, const std::string& recordFile)
{
    if (stored.empty())
        return stored;
    const fs::path path = SystemPath(stored);
    const fs::path folder = RecordFolder(recordFile);
    if (path.is_relative() && !folder.empty() && IsFile(folder / path)) {
        if (const auto found = Win1252Path(folder / path))
            return *found;
    }
    if (IsFile(path))
        return stored;
    if (const auto found = FindIgnoringCase(folder, LastName(stored)))
        return *found;
    return stored;
}
