#include "platform/File.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The file system's name of a path (UTF-8, as the file system names it);
// nothing for a path no file can have.
std::optional<std::string> SystemPath(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

bool AllowsNoWriting(const struct stat& status)
{
    return (status.st_mode & 0222) == 0;
}

// Refuses what is not a plain file (a folder, a device, a pipe that would
// block) and, for writing, a file the user has made read-only.
bool MayOpen(const std::string& systemPath, bool forWriting)
{
    struct stat status {};
    if (::stat(systemPath.c_str(), &status) != 0)
        return errno == ENOENT;
    if (!S_ISREG(status.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (forWriting && AllowsNoWriting(status)) {
        errno = EACCES;
        return false;
    }
    return true;
}

HFILE Open(const std::string& path, int flags, mode_t mode)
{
    const auto systemPath = SystemPath(path);
    if (!systemPath || !MayOpen(*systemPath, (flags & O_ACCMODE) != O_RDONLY))
        return HFILE_ERROR;
    int fd;
    do {
        fd = ::open(systemPath->c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd < 0 ? HFILE_ERROR : fd;
}

bool WriteAll(int fd, const void* data, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// Reads until count bytes came or the file ended; read(done) reads more
// behind the done bytes. The count, fewer at the end of the file, -1 on error.
template <typename Read>
long ReadWhole(long count, Read read)
{
    if (count < 0)
        return -1;
    long total = 0;
    while (total < count) {
        const ssize_t got = read(total);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links to the file they name, so that replacing the file
// keeps the link; the path itself when it is no link or names nothing yet.
std::optional<std::string> LinkTarget(std::string path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof target)
            return std::nullopt;
        const std::string_view link(target, static_cast<std::size_t>(length));
        path = link.front() == '/' ? std::string(link) : FolderOf(path) + "/" + std::string(link);
    }
    return std::nullopt;
}

constexpr std::string_view kSaveMark = ".nurvel-save-";
constexpr std::size_t kUniqueLetters = 6;  // the XXXXXX of mkostemp

// The name a save writes the new content under, beside the file it replaces:
// hidden, and ending in no record file's extension.
std::string SavePrefix(const std::string& name)
{
    return "." + name + std::string(kSaveMark);
}

// Removes what saves of the file that were killed half-way left behind. A
// save that is still running holds a lock on its file, which is kept.
void RemoveLeftovers(const std::string& folder, const std::string& name)
{
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    const int folderFd = ::dirfd(entries);
    const std::string prefix = SavePrefix(name);
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view entryName = entry->d_name;
        if (!entryName.starts_with(prefix) || entryName.size() != prefix.size() + kUniqueLetters)
            continue;
        const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folderFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(entries);
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

HFILE lopen(const std::string& path, int mode)
{
    int flags = O_RDONLY;
    if ((mode & 0x3) == OF_WRITE)
        flags = O_WRONLY;
    else if ((mode & 0x3) == OF_READWRITE)
        flags = O_RDWR;
    return Open(path, flags, 0);
}

HFILE lcreat(const std::string& path, int attribute)
{
    // Attribute 1 is the read-only attribute.
    return Open(path, O_RDWR | O_CREAT | O_TRUNC, (attribute & 1) ? 0444 : 0666);
}

long lread(HFILE file, void* buffer, long count)
{
    return ReadWhole(count, [&](long done) {
        return ::read(file, static_cast<char*>(buffer) + done,
                      static_cast<std::size_t>(count - done));
    });
}

long ReadAt(HFILE file, void* buffer, long count, long offset)
{
    if (offset < 0)
        return -1;
    return ReadWhole(count, [&](long done) {
        return ::pread(file, static_cast<char*>(buffer) + done,
                       static_cast<std::size_t>(count - done), static_cast<off_t>(offset + done));
    });
}

long lwrite(HFILE file, const void* buffer, long count)
{
    if (count < 0 || !WriteAll(file, buffer, static_cast<std::size_t>(count)))
        return -1;
    return count;
}

bool FileExists(const std::string& path)
{
    const auto systemPath = SystemPath(path);
    struct stat status {};
    return systemPath && ::lstat(systemPath->c_str(), &status) == 0;
}

std::optional<std::string> UserDataFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string folder;
    if (data && data[0] == '/') {
        folder = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return std::nullopt;
        folder = std::string(home) + "/.local/share";
    }
    return folder + "/Nurvel";
}

bool MakeFolders(const std::string& path)
{
    const auto systemPath = SystemPath(path);
    if (!systemPath)
        return false;
    std::error_code error;
    std::filesystem::create_directories(*systemPath, error);
    return std::filesystem::is_directory(*systemPath, error);
}

long llseek(HFILE file, long offset, int origin)
{
    int whence = SEEK_SET;
    if (origin == FILE_CURRENT)
        whence = SEEK_CUR;
    else if (origin == FILE_END)
        whence = SEEK_END;
    const off_t position = ::lseek(file, offset, whence);
    return position < 0 ? -1 : static_cast<long>(position);
}

HFILE lclose(HFILE file)
{
    return ::close(file) == 0 ? 0 : HFILE_ERROR;
}

namespace {

// Writes data at the start of the file and cuts it there.
bool ReplaceContent(int fd, std::string_view data)
{
    return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, data.data(), data.size())
           && ::ftruncate(fd, static_cast<off_t>(data.size())) == 0 && ::fsync(fd) == 0;
}

// The whole file, read from its start; nothing when it cannot be read.
std::optional<std::string> ReadContent(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size < 0 || status.st_size > LONG_MAX)
        return std::nullopt;
    std::string content(static_cast<std::size_t>(status.st_size), '\0');
    const long got = ReadWhole(static_cast<long>(content.size()), [&](long done) {
        return ::pread(fd, content.data() + done, content.size() - static_cast<std::size_t>(done), done);
    });
    if (got != static_cast<long>(content.size()))
        return std::nullopt;
    return content;
}

// A save in place, for a file whose folder takes no new file: the old
// content is kept in memory and written back when the new one cannot be
// written whole, so that the file ends either old or new.
bool RewriteInPlace(int fd, std::string_view content)
{
    const std::optional<std::string> old = ReadContent(fd);
    if (!old)
        return false;
    if (ReplaceContent(fd, content))
        return true;
    ReplaceContent(fd, *old);
    return false;
}

int OpenForRewrite(const std::string& path)
{
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Errors of a folder that refuses a new file, where the file itself may
// still be written.
bool FolderRefusesNewFiles(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

}  // namespace

struct SaveFile::Impl {
    std::string path;
    std::string target;
    std::string temporary;
    int fd = -1;
    bool failed = false;
    // Writing over the file itself; the content waits here for Commit.
    bool inPlace = false;
    std::string content;
};


SaveFile::SaveFile(const std::string& path) : m_impl(std::make_unique<Impl>())
{
    m_impl->path = path;
}

SaveFile::~SaveFile()
{
    if (m_impl->fd >= 0)
        ::close(m_impl->fd);
    if (!m_impl->temporary.empty())
        ::unlink(m_impl->temporary.c_str());
}

bool SaveFile::Open()
{
    Impl& d = *m_impl;
    if (d.fd >= 0 || !d.temporary.empty())
        return false;
    const auto systemPath = SystemPath(d.path);
    if (!systemPath)
        return false;
    const auto target = LinkTarget(*systemPath);
    if (!target)
        return false;
    d.target = *target;

    mode_t permissions = 0666 & ~CurrentUmask();
    struct stat status {};
    const bool replacing = ::stat(d.target.c_str(), &status) == 0;
    if (replacing) {
        if (!S_ISREG(status.st_mode) || AllowsNoWriting(status))
            return false;
        permissions = status.st_mode & 07777;
    } else if (errno != ENOENT) {
        return false;
    }

    const auto slash = d.target.rfind('/');
    const std::string name = slash == std::string::npos ? d.target : d.target.substr(slash + 1);
    const std::string folder = FolderOf(d.target);
    // Before the new file takes room of its own on a disk that may be full.
    RemoveLeftovers(folder, name);
    std::string pattern = folder + "/" + SavePrefix(name) + std::string(kUniqueLetters, 'X');
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        if (!replacing || !FolderRefusesNewFiles(errno))
            return false;
        d.fd = OpenForRewrite(d.target);
        d.inPlace = d.fd >= 0;
        return d.inPlace;
    }
    d.fd = fd;
    d.temporary = pattern;
    // Held until the file is renamed or removed: a file without the lock
    // is one that a killed save left behind. A file system without locks
    // still saves; only two saves of one file at the same time could then
    // take each other's file for a leftover, and the one that lost its file
    // would report a failed save.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    // Keep the old file's owner and group where the system allows it.
    if (replacing)
        (void)::fchown(fd, status.st_uid, status.st_gid);
    if (::fchmod(fd, permissions) != 0)
        d.failed = true;
    return !d.failed;
}

bool SaveFile::Write(const void* data, std::size_t count)
{
    Impl& d = *m_impl;
    if (d.fd < 0 || d.failed)
        return false;
    if (d.inPlace)
        d.content.append(static_cast<const char*>(data), count);
    else if (!WriteAll(d.fd, data, count))
        d.failed = true;
    return !d.failed;
}

bool SaveFile::Commit()
{
    Impl& d = *m_impl;
    if (d.fd < 0 || d.failed)
        return false;
    if (d.inPlace) {
        d.failed = !RewriteInPlace(d.fd, d.content);
        return !d.failed;
    }
    // Flushed before the rename, so that the name never stands for a file
    // whose bytes are not all on the disk; closed after it, so that no
    // other save takes the file for a leftover while it has its temporary
    // name.
    if (::fsync(d.fd) != 0 || ::rename(d.temporary.c_str(), d.target.c_str()) != 0) {
        d.failed = true;
        return false;
    }
    d.temporary.clear();
    ::close(d.fd);
    d.fd = -1;
    // The rename is durable only once the folder is; a file system that
    // cannot flush a folder has nothing more to offer.
    const int folder = ::open(FolderOf(d.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace platform
