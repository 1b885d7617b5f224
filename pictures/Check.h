// The command line's check of a record file's pictures, for finding photos
// that went missing when files were moved.
#pragma once

#include <ostream>
#include <string>

// Loads the record file at path (UTF-8) as the dump does, then every
// portrait's, fingerprint card's and contact's bitmap file (but "NONE")
// with the program's reader, its path resolved as the windows resolve it.
// Each message the program would show goes to err as "CAPTION: TEXT", the
// caption being the stored path, and a picture whose file is not there is
// told as "PATH: Picture file is missing"; the last line on out is "N pictures
// checked, M failed". Returns 0 when the record file loaded without a
// message and no picture failed, 1 otherwise.
int CheckRecordFile(const std::string& path, std::ostream& out, std::ostream& err);
