/*
 * Reports changes to one file through a callback. Notifications from the file, its folder and the
 * retry timer all meet in Changed, which holds the report back while a modal window or popup is
 * open.
 */
#include "platform/FileWatcher.h"

#include "platform/qt/QtCommon.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace platform {

// The folder is watched too: a file replaced by renaming another over it
// is no longer the file the watcher followed.
struct FileWatcher::Impl {
    std::function<void()> changed;
    QFileSystemWatcher watcher;
    QTimer retry;
    QString file;
    QString folder;

    void Follow()
    {
        // Qt stops following a file that is removed or replaced, so it is added again once the
        // name exists.
        if (!file.isEmpty() && QFileInfo::exists(file) && !watcher.files().contains(file))
            watcher.addPath(file);
    }

    void Changed()
    {
        Follow();
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
            // Restarting the single-shot timer merges a burst of notifications into one report.
            retry.start();
            return;
        }
        // Any change in the folder gets here, even one to another file.
        changed();
    }
};

FileWatcher::FileWatcher(std::function<void()> changed) : m_impl(std::make_unique<Impl>())
{
    m_impl->changed = std::move(changed);
    m_impl->retry.setSingleShot(true);
    m_impl->retry.setInterval(250);
    Impl* impl = m_impl.get();
    QObject::connect(&impl->watcher, &QFileSystemWatcher::fileChanged, [impl] { impl->Changed(); });
    QObject::connect(&impl->watcher, &QFileSystemWatcher::directoryChanged, [impl] { impl->Changed(); });
    QObject::connect(&impl->retry, &QTimer::timeout, [impl] { impl->Changed(); });
}

FileWatcher::~FileWatcher() = default;

void FileWatcher::Watch(const std::string& path)
{
    // Drops the previous file and any report still waiting for it.
    Stop();
    const QFileInfo info(qt::FromUtf8(path));
    m_impl->file = info.absoluteFilePath();
    m_impl->folder = info.absolutePath();
    m_impl->watcher.addPath(m_impl->folder);
    m_impl->Follow();
}

void FileWatcher::Stop()
{
    m_impl->retry.stop();
    // Qt warns when given an empty list.
    if (!m_impl->watcher.files().isEmpty())
        m_impl->watcher.removePaths(m_impl->watcher.files());
    if (!m_impl->watcher.directories().isEmpty())
        m_impl->watcher.removePaths(m_impl->watcher.directories());
    m_impl->file.clear();
    m_impl->folder.clear();
}

}  // namespace platform
