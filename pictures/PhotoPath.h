// Where the bitmap file of a picture record lies. A record keeps the path in
// a field of 49 characters, so photos are stored relative to the record
// file's folder: one chosen from elsewhere is copied into the folder
// "NAME pictures" beside the record file NAME.kid first. The record file and
// its photos then move, back up and sync together. Paths are Windows-1252
// text, as the records hold them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The most characters a stored path has: the field's width less its NUL.
constexpr std::size_t MaxPhotoPath = 49;

// Shown when a chosen photo's path does not fit, and when a photo from
// elsewhere could not be copied beside the record file.
extern const char PhotoPathTooLongText[];
extern const char PhotoPathTooLongCaption[];
extern const char PhotoNotCopiedCaption[];

// The path to store for a photo in the folder of recordFile or below it,
// relative to that folder (a chosen path relative to the current directory
// is taken from there). Nothing when the photo lies elsewhere or the path
// does not fit in MaxPhotoPath characters.
std::optional<std::string> StoredPhotoPath(const std::string& chosen, const std::string& recordFile);

// What taking a chosen photo into the record came to: the path to store, or
// the message to show when nothing is kept.
struct TakenPhoto {
    std::optional<std::string> stored;
    std::string text;
    const char* caption = nullptr;
};

// A photo in the folder of recordFile or below it is stored as
// StoredPhotoPath says. One from elsewhere is copied into "NAME pictures"
// beside the record file under its own name, " (2)", " (3)"... added before
// the extension when that name is taken and the name shortened, extension
// kept, when the path would not fit; the copy's path is stored. A copy that
// fails leaves neither a part of the file nor a folder it made.
TakenPhoto TakePhoto(const std::string& chosen, const std::string& recordFile);

// The file to open for a stored path. A relative path is looked up in the
// folder of recordFile first, then in the current directory. A path found
// in neither place, such as "C:\KIDS\ANNA.BMP" from a record file made under
// DOS, is looked up by its last name, ignoring case, in the folder of
// recordFile. When nothing is found the stored path comes back unchanged,
// so that opening it fails with the usual message.
std::string ResolvePhotoPath(const std::string& stored, const std::string& recordFile);
