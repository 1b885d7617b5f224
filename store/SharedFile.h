// The record file as a file that others write too: a second Nurvel, a sync
// service, a parent's copy. The sharing sits above the record file: what
// this Nurvel last read or wrote is kept, so that a change made elsewhere
// is merged in before a write instead of being overwritten, and taken in
// when it arrives. A file that arrives damaged is never taken in.
#pragma once

#include <string>

// The desktop program shares its record file; the command-line tools and
// the store's other users write files no one else writes, and go without
// these checks.
void ShareRecordFile(bool on);

// Read-only: the record file is never written.
void SetRecordFileReadOnly(bool readOnly);
bool RecordFileReadOnly();

// When FileName changed on disk since it was last read or written, the
// store takes the disk's version and remembers it; true when it did. A
// damaged version (see DamagedRecordFile and DamagedChange) is not taken
// in: it is kept in a conflict copy and the family is told, once per
// version; the store stays and is written with the next change.
bool TakeInDiskChange();

// "NAME (conflict YYYY-MM-DD HHMMSS).kid" beside name, for the local time
// now; a free one when that exists.
std::string ConflictCopyName(const std::string& name);
// The name shown to the user: the file's own name, without its folder.
std::string ShownName(const std::string& name);
