#include "pictures/PhotoPath.h"

#include "platform/Win1252.h"
#include "store/Unicode.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

const char PhotoPathTooLongText[] =
    "The photo's path from the record file's folder is longer than 49 characters, so it cannot be kept. "
    "Choose a photo nearer the record file, or one from another folder: "
    "that is copied beside the record file under a name that fits.";
const char PhotoPathTooLongCaption[] = "Photo Path Too Long";
const char PhotoNotCopiedCaption[] = "Photo Not Copied";

namespace {

fs::path SystemPath(const std::string& utf8)
{
    return fs::path(utf8);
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

// Case folding of Windows-1252 letters, which is what DOS file names ignored;
// names with other letters match only exactly.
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
    const std::optional<std::string> x = platform::Utf8ToWin1252(a);
    const std::optional<std::string> y = platform::Utf8ToWin1252(b);
    if (!x || !y)
        return a == b;
    return x->size() == y->size() &&
           std::equal(x->begin(), x->end(), y->begin(), [](char p, char q) {
               return Fold(static_cast<unsigned char>(p)) == Fold(static_cast<unsigned char>(q));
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
        const std::string entryName = entry.path().filename().string();
        if (SameIgnoringCase(entryName, name) && IsFile(entry.path()))
            matches.push_back(entryName);
    }
    if (matches.empty())
        return std::nullopt;
    const auto exact = std::find(matches.begin(), matches.end(), name);
    const std::string& chosen = exact != matches.end() ? *exact : *std::min_element(matches.begin(), matches.end());
    return (folder / SystemPath(chosen)).string();
}

// The photo's path from the folder of recordFile; empty when it lies elsewhere.
fs::path PathInRecordFolder(const fs::path& photo, const std::string& recordFile)
{
    const fs::path folder = RecordFolder(recordFile);
    const fs::path relative = Canonical(photo).lexically_relative(Canonical(folder.empty() ? "." : folder));
    const bool inside = !relative.empty() && *relative.begin() != ".." && relative != ".";
    return inside ? fs::path(relative.generic_string()) : fs::path();
}

bool Taken(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The first free name for the copy in the pictures folder whose stored path,
// prefix included, fits: the photo's own name, then "NAME (2).EXT" and on,
// the name part cut where the whole would not fit. Nothing when not even one
// character of it fits.
std::optional<std::string> FreeCopyName(const fs::path& folder, const std::string& prefix, const std::string& name)
{
    const auto dot = name.rfind('.');
    const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    const std::string stem = name.substr(0, name.size() - extension.size());
    for (int number = 1;; ++number) {
        const std::string suffix = number == 1 ? "" : " (" + std::to_string(number) + ")";
        const std::size_t fixed = CountChars(prefix) + suffix.size() + CountChars(extension);
        if (fixed >= MaxPhotoPath)
            return std::nullopt;
        const std::string candidate = std::string(CutChars(stem, MaxPhotoPath - fixed)) + suffix + extension;
        if (!Taken(folder / SystemPath(candidate)))
            return candidate;
    }
}

TakenPhoto NotCopied(const std::string& folderName, const std::error_code& error)
{
    return {std::nullopt,
            "The photo could not be copied into the folder \"" + folderName +
                "\" beside the record file, so it is not kept: " + error.message() + ".",
            PhotoNotCopiedCaption};
}

TakenPhoto CopyBesideRecordFile(const std::string& chosen, const std::string& recordFile)
{
    const std::string recordName = LastName(recordFile);
    const std::string folderName = recordName.substr(0, recordName.rfind('.')) + " pictures";
    const auto copyName = FreeCopyName(RecordFolder(recordFile) / SystemPath(folderName), folderName + "/",
                                       LastName(chosen));
    if (!copyName)
        return {std::nullopt, PhotoPathTooLongText, PhotoPathTooLongCaption};
    const fs::path folder = RecordFolder(recordFile) / SystemPath(folderName);
    const fs::path copy = folder / SystemPath(*copyName);
    std::error_code error;
    const bool madeFolder = fs::create_directory(folder, error);
    if (error)
        return NotCopied(folderName, error);
    if (!fs::copy_file(SystemPath(chosen), copy, fs::copy_options::none, error)) {
        // A name taken meanwhile is another file: only a part written here goes.
        std::error_code ignored;
        if (error != std::errc::file_exists)
            fs::remove(copy, ignored);
        if (madeFolder)
            fs::remove(folder, ignored);
        return NotCopied(folderName, error);
    }
    return {folderName + "/" + *copyName, "", nullptr};
}

}  // namespace

std::optional<std::string> StoredPhotoPath(const std::string& chosen, const std::string& recordFile)
{
    const fs::path relative = PathInRecordFolder(SystemPath(chosen), recordFile);
    if (relative.empty())
        return std::nullopt;
    const std::string stored = relative.string();
    if (CountChars(stored) > MaxPhotoPath)
        return std::nullopt;
    return stored;
}

TakenPhoto TakePhoto(const std::string& chosen, const std::string& recordFile)
{
    if (PathInRecordFolder(SystemPath(chosen), recordFile).empty())
        return CopyBesideRecordFile(chosen, recordFile);
    if (auto stored = StoredPhotoPath(chosen, recordFile))
        return {std::move(stored), "", nullptr};
    return {std::nullopt, PhotoPathTooLongText, PhotoPathTooLongCaption};
}

std::string ResolvePhotoPath(const std::string& stored, const std::string& recordFile)
{
    if (stored.empty())
        return stored;
    const fs::path path = SystemPath(stored);
    const fs::path folder = RecordFolder(recordFile);
    if (path.is_relative() && !folder.empty() && IsFile(folder / path)) {
        return (folder / path).string();
    }
    if (IsFile(path))
        return stored;
    if (const auto found = FindIgnoringCase(folder, LastName(stored)))
        return *found;
    return stored;
}
