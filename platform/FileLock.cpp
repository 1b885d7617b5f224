#include "platform/FileLock.h"


#include <algorithm>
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
#include <vector>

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

std::optional<LockHolder> ParseLine(const std::string& text)
{
    std::istringstream line(text);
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

// Every Nurvel that has the file, one line each, the one that opened it
// last first; nothing when not even the first line is readable.
std::optional<std::vector<LockHolder>> ParseLock(const std::string& content)
{
    std::istringstream lines(content);
    std::string text;
    std::vector<LockHolder> holders;
    while (std::getline(lines, text)) {
        const std::optional<LockHolder> holder = ParseLine(text);
        if (!holder && holders.empty())
            return std::nullopt;
        if (holder)
            holders.push_back(*holder);
    }
    if (holders.empty())
        return std::nullopt;
    return holders;
}

std::string ReadAll(int fd)
{
    std::string content;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(content.size()))) > 0)
        content.append(buffer, static_cast<std::size_t>(got));
    return content;
}

std::optional<std::vector<LockHolder>> ReadLock(const std::string& lockFile)
{
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const std::string content = ReadAll(fd);
    ::close(fd);
    return ParseLock(content);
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

// A process of this host that is gone (or this very process) holds
// nothing; one of another host cannot be asked about and holds the file.
bool Gone(const LockHolder& holder, const LockHolder& me)
{
    if (holder.host != me.host)
        return false;
    return holder.pid == me.pid || holder.pid <= 0 || (::kill(holder.pid, 0) != 0 && errno == ESRCH);
}

// The holders of a lock that still have the file.
std::vector<LockHolder> Present(const std::vector<LockHolder>& holders, const LockHolder& me)
{
    std::vector<LockHolder> present;
    for (const LockHolder& holder : holders)
        if (!Gone(holder, me))
            present.push_back(holder);
    return present;
}

// Rewrites the lock in its place with these holders' lines, or removes it
// when there are none. The caller holds an flock on fd.
void Rewrite(int fd, const std::string& lockFile, const std::vector<LockHolder>& holders)
{
    if (holders.empty()) {
        ::unlink(lockFile.c_str());
        return;
    }
    std::string content;
    for (const LockHolder& holder : holders)
        content += Line(holder);
    if (::ftruncate(fd, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, content.data(), content.size(), 0);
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
    const std::string lockFile = LockFileName(path);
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
        const std::optional<std::vector<LockHolder>> others = ReadLock(lockFile);
        // An unreadable lock may be one being made just now.
        if (!others && BeingMade(lockFile)) {
            holder = LockHolder{};
            return LockResult::InUse;
        }
        if (others) {
            const std::vector<LockHolder> present = Present(*others, me);
            if (!present.empty()) {
                holder = present.front();
                return LockResult::InUse;
            }
        }
        if (::unlink(lockFile.c_str()) != 0 && errno != ENOENT)
            return LockResult::NotPossible;
    }
    return LockResult::NotPossible;
}

void FileLock::TakeOver(const std::string& path)
{
    const std::string lockFile = LockFileName(path);
    if (m_lockFile != lockFile)
        Release();
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    ::flock(fd, LOCK_EX);
    // This Nurvel's line goes first, the one an office suite reads; those
    // who still have the file stay behind it.
    const LockHolder me = Me();
    std::vector<LockHolder> holders{me};
    for (const LockHolder& other : Present(ParseLock(ReadAll(fd)).value_or(std::vector<LockHolder>{}), me))
        holders.push_back(other);
    Rewrite(fd, lockFile, holders);
    ::close(fd);
    m_lockFile = lockFile;
}

void FileLock::Release()
{
    if (m_lockFile.empty())
        return;
    const int fd = ::open(m_lockFile.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX);
        // Only this process's line goes; whoever else still has the file
        // keeps the lock.
        const std::optional<std::vector<LockHolder>> holders = ParseLock(ReadAll(fd));
        const LockHolder me = Me();
        if (holders && std::any_of(holders->begin(), holders->end(), [&me](const LockHolder& holder) {
                return holder.host == me.host && holder.pid == me.pid;
            }))
            Rewrite(fd, m_lockFile, Present(*holders, me));
        ::close(fd);
    }
    m_lockFile.clear();
}

WriteTurn::WriteTurn(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    m_folder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
