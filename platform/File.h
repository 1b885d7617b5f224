// File access: the stand-in for the KERNEL file functions, and whole-file
// replacement that never leaves a half-written file behind.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace platform {

using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

// lopen modes; the sharing flags are accepted and have no effect here.
constexpr int OF_READ = 0x0000;
constexpr int OF_WRITE = 0x0001;
constexpr int OF_READWRITE = 0x0002;
constexpr int OF_SHARE_DENY_WRITE = 0x0020;

// llseek origins
constexpr int FILE_BEGIN = 0;
constexpr int FILE_CURRENT = 1;
constexpr int FILE_END = 2;

// Paths are UTF-8, the file system's own names; any name works.
// A file whose permission bits allow no writing cannot be opened for
// writing, even by a user the system would let through.
HFILE lopen(const std::string& path, int mode);
HFILE lcreat(const std::string& path, int attribute);

// Number of bytes read or written, -1 on error; a read returns fewer bytes
// than asked only at the end of the file.
long lread(HFILE file, void* buffer, long count);
long lwrite(HFILE file, const void* buffer, long count);

// Reads count bytes at offset from the start of the file, without moving
// its position, so that several threads can read one file at once. Number
// of bytes read (fewer only at the end of the file), -1 on error.
long ReadAt(HFILE file, void* buffer, long count, long offset);

// Whether anything, readable or not, has that path.
bool FileExists(const std::string& path);

// Nurvel's folder among the user's own data: $XDG_DATA_HOME/Nurvel, else
// $HOME/.local/share/Nurvel; nothing when neither names an absolute folder.
std::optional<std::string> UserDataFolder();

// Makes a folder and the folders above it that are missing; whether the
// folder is there afterwards.
bool MakeFolders(const std::string& path);

// New position from the start of the file, -1 on error.
long llseek(HFILE file, long offset, int origin);
HFILE lclose(HFILE file);

// Writes a new content for a whole file beside it and puts it in place of
// the old file only when every byte was written and flushed. Until Commit
// succeeds the old file stays as it was; an uncommitted SaveFile removes its
// temporary file when destroyed. The temporary file of NAME is
// ".NAME.nurvel-save-XXXXXX" in the same folder; one that a killed process
// left behind is removed when NAME is next saved. Where the folder takes
// no new file but NAME itself may be written, Commit writes over NAME in
// place, flushed, and writes the old content back when that fails.
class SaveFile {
public:
    explicit SaveFile(const std::string& path);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    bool Open();
    bool Write(const void* data, std::size_t count);
    bool Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
