// The lock file that tells others a record file is open: ".~lock.NAME#"
// beside it, the form office suites use, so that it is also seen on shared
// folders and by other computers. It holds a line "USER,HOST,PID,TIME;" for
// every Nurvel that has the file, the one that opened it last first: the
// line an office suite reads.
#pragma once

#include <string>

namespace platform {

struct LockHolder {
    std::string user;  // empty: a lock another Nurvel is making just now
    std::string host;
    long pid = 0;
    std::string time;  // local, "YYYY-MM-DD HH:MM"
};

enum class LockResult {
    Taken,       // the lock is this process's now
    InUse,       // another process holds it; holder tells who
    NotPossible  // no lock file can be made there (a read-only folder)
};

// The lock file's name beside a path (UTF-8).
std::string LockFileName(const std::string& path);

// Holds at most one lock at a time; the lock goes when another is taken,
// on Release and when destroyed.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Locks path, and then releases the lock held before; when path cannot
    // be locked, the lock held before stays. A lock of a process that is
    // gone from this host, or of this process, is taken over, and so is an
    // unreadable one unless it is only seconds old: another Nurvel makes
    // its lock first and writes it after.
    LockResult Take(const std::string& path, LockHolder& holder);
    // Opened anyway while another holds path: this process's line goes first
    // in the lock, so that the next Nurvel is told of this one, and the
    // others that still have the file stay in it; the lock held before is
    // released.
    void TakeOver(const std::string& path);
    // Takes this process's line out of the lock; the lock goes when no one
    // else that still has the file is left in it.
    void Release();

private:
    std::string m_lockFile;  // the file system's name, empty when none held
};

// Nurvels writing in one folder take turns: while a WriteTurn lives, this
// process holds an exclusive lock (flock) on the folder of path, and
// another waits for it. A folder on a share that does not honour locks is
// not locked, and the writers there go without their turns.
class WriteTurn {
public:
    explicit WriteTurn(const std::string& path);
    ~WriteTurn();
    WriteTurn(const WriteTurn&) = delete;
    WriteTurn& operator=(const WriteTurn&) = delete;

private:
    int m_folder = -1;
};

}  // namespace platform
