// The record file as a file that others write too: a second Nurvel, a sync
// service, a parent's copy. What this Nurvel last read or wrote is kept, so
// that a change made elsewhere is merged in before a write instead of being
// overwritten, and taken in when it arrives.
#pragma once

#include <optional>
#include <string>

// The desktop program shares its record file; the command-line tools and
// the store's other users write files no one else writes, and go without
// these checks.
void ShareRecordFile(bool on);

// The store as it was last read from or written to name: the base of the
// next merge. Forgotten, there is no base and a write replaces the file.
void RememberRecordFile(const std::string& name);
void ForgetRecordFile();

// Read-only: the record file is never written.
void SetRecordFileReadOnly(bool readOnly);
bool RecordFileReadOnly();

// Before writing name: nothing is written while read-only. When the file
// changed on disk since it was remembered, the store becomes the merge of
// both (the remembered version the base), and what could not be merged is
// written to the conflict copy, whose name is returned in keptAside. False
// when the write must not go on (read-only, or the conflict copy could not
// be written; its message was shown).
bool BeforeWrite(const std::string& name, std::string& keptAside);
// After the write: the store is remembered as written, and the one message
// about what was kept aside is shown.
void AfterWrite(const std::string& name, const std::string& keptAside);

// When FileName changed on disk since it was remembered, the store takes
// the disk's version and remembers it; true when it did.
bool TakeInDiskChange();

// "NAME (conflict YYYY-MM-DD HHMMSS).kid" beside name, for the local time
// now; a free one when that exists.
std::string ConflictCopyName(const std::string& name);
// The name shown to the user: the file's own name, without its folder.
std::string ShownName(const std::string& name);
// Reads a whole file; nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& name);
