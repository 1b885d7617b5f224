// Where the bitmap file of a picture record lies. A record keeps the path in
// a field of 49 characters, so photos kept beside the record file (or in a
// folder below it) are stored relative to the record file's folder; the
// record file and its photos can then move together. Paths are
// Windows-1252 text, as the records hold them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The most characters a stored path has: the field's width less its NUL.
constexpr std::size_t MaxPhotoPath = 49;

// Shown when a chosen photo's path does not fit.
extern const char PhotoPathTooLongText[];
extern const char PhotoPathTooLongCaption[];

// The path to store for the photo chosen in the file dialog (a path
// relative to the current directory is taken from there): relative to the
// folder of recordFile when the photo lies in it or below it, otherwise the
// whole path. Nothing when that path has more than MaxPhotoPath characters.
std::optional<std::string> StoredPhotoPath(const std::string& chosen, const std::string& recordFile);

// The file to open for a stored path. A relative path is looked up in the
// folder of recordFile first, then in the current directory. A path found
// in neither place, such as "C:\KIDS\ANNA.BMP" from a record file made under
// DOS, is looked up by its last name, ignoring case, in the folder of
// recordFile. When nothing is found the stored path comes back unchanged,
// so that opening it fails with the usual message.
std::string ResolvePhotoPath(const std::string& stored, const std::string& recordFile);
