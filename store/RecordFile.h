// The record file, which holds one child's whole store, and the system file
// "nurvel.sys", which names the record file chosen last.
#pragma once

#include <optional>
#include <string>
#include <string_view>

extern const char SysFile[];   // "nurvel.sys"
extern const char HelpFile[];  // "nurvel.hlp"

// Writes the whole store to FileName. The old file is replaced only once
// the new content is completely written; when that fails the user is told
// ("Error Writing %s Nurvel File") and the old file stays. The first write to
// a file that did not load whole keeps that file beside it first (NAME.bak,
// or NAME.1.bak ...), once per load however often the write fails, and says
// so once written. True when written.
bool WriteNurvel();

namespace platform {
class SaveFile;
}

// Writes the whole store in record-file layout into a file being saved, in
// pieces of at most 64 KiB. True when every piece was written.
bool WriteStore(platform::SaveFile& file);

// Writes a whole file's content, kill-safe (see platform::SaveFile).
bool SaveWhole(const std::string& path, const std::string& content);
// Reads a whole file; nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& name);
// Whether a file holds exactly these bytes, read a piece at a time; false
// when it cannot be opened or read.
bool FileHolds(const std::string& name, std::string_view bytes);

// A record file shared with other writers (store/SharedFile.h) is written
// and followed by the sharing, which sits above the record file and is
// told through this; an unshared file is written whole as it is.
class RecordFileSharing {
public:
    virtual ~RecordFileSharing() = default;
    // Nothing is written, not even the copy of a file loaded in part.
    virtual bool ReadOnly() const = 0;
    // Replaces name with the store, merged with what others changed first.
    // True when written; a failure was told.
    virtual bool Write(const std::string& name) = 0;
    // The store now holds name as read, whole or only in part.
    virtual void Loaded(const std::string& name, bool whole) = 0;
};
// Nothing (the default) writes unshared.
void ShareThrough(RecordFileSharing* sharing);

// Reads FileName into the store, whose counts must be 0; the messages of
// every failure are shown on the way. Use it through LoadInitialData.
// A load that stops early (the file cannot be opened or read to its end, a
// table is full, memory runs out) marks the file to be kept before it is
// next written; so does a damaged file, which is told as such: one of
// nothing but zero bytes, or whose texts are cut short.
void ReadNurvel();

// Resets counts and selections, then ReadNurvel.
void LoadInitialData();

// Whether the record file opens as loading opens it; when it does not, the
// user is told ("Error Opening %s Nurvel File"). A file that cannot be
// opened is never chosen: its empty store would be written over it.
bool RecordFileOpens(const std::string& name);

// The store as the record file FileName holds it on disk, the selections
// kept where they still name a record: after a failed save, what is shown
// is then what is kept. A file that is not there gives an empty store with
// an empty personal record.
void ReadBackRecordFile();

// Sets FileName from the system file when there is a usable one.
void ReadSystem();
// Stores FileName in the system file. True when written.
bool WriteSystem();
