// Tells when a file changes on disk, written in place or replaced by
// another. The change is told from the message loop once no modal dialog
// or message box of this program is open, so that nothing changes under a
// dialog; several changes may be told as one.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class FileWatcher {
public:
    explicit FileWatcher(std::function<void()> changed);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Watches path (UTF-8) instead of the file watched before.
    void Watch(const std::string& path);
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
