// The frame's side of sharing its record file with other writers: the lock
// while a file is chosen, the question when another Nurvel holds it,
// read-only mode, taking in a change that arrives on disk, and the conflict
// copies a sync service leaves beside the file.
#pragma once

#include "platform/FileLock.h"
#include "platform/FileWatcher.h"

#include <set>
#include <string>

class TKidFrame;

class RecordFileShare {
public:
    explicit RecordFileShare(TKidFrame& frame);
    ~RecordFileShare();

    // Before path is chosen: takes its lock, or asks what to do when
    // another Nurvel holds it. False when the user cancelled.
    bool Claim(const std::string& path);
    // After FileName was loaded: an own record file is watched and its
    // conflict copies are offered; an example holds no lock and is not
    // watched.
    void Follow(bool ownFile);
    // Before a command that changes records: false, and the message, while
    // the file is open read-only.
    bool AllowChange();

private:
    void TakeInChange();
    void OfferConflictCopies();

    TKidFrame& m_frame;
    platform::FileLock m_lock;
    platform::FileWatcher m_watcher;
    std::set<std::string> m_unlockedFoldersTold;
};
