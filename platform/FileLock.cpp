#include "platform/FileLock.h"

#include "platform/Win1252.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sstream>
#include <unistd.h>

namespace platform {

namespace {

// How long a lock without a readable line counts as one being made.
constexpr std::time_t kMakingSeconds = 5;

std::string UserName()
{
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return entry->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "unknown";
}

std::string HostName()
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        return "unknown";
    return host;
}

// Commas and semicolons part the line's fields.
std::string Clean(std::string text)
{
    for (char& c : text)
        if (c == ',' || c == ';' || c == '\n')
            c = ' ';
    return text;
}

std::string Line(const LockHolder& holder)
{
    return Clean(holder.user) + "," + Clean(holder.host) + "," + std::to_string(holder.pid) + ","
           + holder.time + ";\n";
}

std::optional<LockHolder> ReadLock(const std::string& lockFile)
{
    std::FILE* file = std::fopen(lockFile.c_str(), "rb");
    if (!file)
        return std::nullopt;
    char buffer[1024] = {};
    const std::size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    std::istringstream line(std::string(buffer, got));
    LockHolder holder;
    std::string pid;
    if (!std::getline(line, holder.user, ',') || !std::getline(line, holder.host, ',')
        || !std::getline(line, pid, ',') || !std::getline(line, holder.time, ';'))
        return std::nullopt;
    try {
        holder.pid = std::stol(pid);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return holder;
}

LockHolder Me()
{
    const std::time_t now = std::time(nullptr);
    char time[32];
    std::strftime(time, sizeof time, "%Y-%m-%d %H:%M", std::localtime(&now));
    return {UserName(), HostName(), static_cast<long>(::getpid()), time};
}

bool BeingMade(const std::string& lockFile)
{
    struct stat info {};
    return ::stat(lockFile.c_str(), &info) == 0 && std::time(nullptr) - info.st_mtime < kMakingSeconds;
}

// A lock that names no one this host can ask about and is not being made,
// or a process of this host that is gone (or this very process), holds
// nothing.
bool Stale(const std::optional<LockHolder>& holder, const LockHolder& me, const std::string& lockFile)
{
    if (!holder)
        return !BeingMade(lockFile);
    if (holder->host != me.host)
        return false;
    return holder->pid == me.pid || holder->pid <= 0 || (::kill(holder->pid, 0) != 0 && errno == ESRCH);
}

bool Create(const std::string& lockFile, const LockHolder& me)
{
    const int fd = ::open(lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::string line = Line(me);
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!written)
        ::unlink(lockFile.c_str());
    errno = written ? 0 : EIO;
    return written;
}

}  // namespace

std::string LockFileName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + ".~lock." + name + "#";
}

FileLock::~FileLock() { Release(); }

LockResult FileLock::Take(const std::string& path, LockHolder& holder)
{
    const std::string lockFile = Win1252ToUtf8(LockFileName(path));
    const LockHolder me = Me();
    // Twice at most: once more after a stale lock was removed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (Create(lockFile, me)) {
            if (m_lockFile != lockFile)
                Release();
            m_lockFile = lockFile;
            return LockResult::Taken;
        }
        if (errno != EEXIST)
            return LockResult::NotPossible;
        const std::optional<LockHolder> other = ReadLock(lockFile);
        if (!Stale(other, me, lockFile)) {
            holder = other.value_or(LockHolder{});
            return LockResult::InUse;
        }
        if (::unlink(lockFile.c_str()) != 0 && errno != ENOENT)
            return LockResult::NotPossible;
    }
    return LockResult::NotPossible;
}

void FileLock::TakeOver(const std::string& path)
{
    const std::string lockFile = Win1252ToUtf8(LockFileName(path));
    if (m_lockFile != lockFile)
        Release();
    const int fd = ::open(lockFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::string line = Line(Me());
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (written)
        m_lockFile = lockFile;
}

void FileLock::Release()
{
    if (m_lockFile.empty())
        return;
    // Someone who opened it anyway and took the lock over keeps it.
    const std::optional<LockHolder> holder = ReadLock(m_lockFile);
    const LockHolder me = Me();
    if (holder && holder->host == me.host && holder->pid == me.pid)
        ::unlink(m_lockFile.c_str());
    m_lockFile.clear();
}

WriteTurn::WriteTurn(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    m_folder = ::open(Win1252ToUtf8(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return;
    int locked = 0;
    while ((locked = ::flock(m_folder, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        ::close(m_folder);
        m_folder = -1;
    }
}

WriteTurn::~WriteTurn()
{
    // Closing the folder ends the turn.
    if (m_folder >= 0)
        ::close(m_folder);
}

}  // namespace platform
