/*
 * Finds the user's home folder, makes the program's folder inside it and copies in the files it
 * lacks. The read and write helpers report failure through errno, which CopyWhenAbsent turns into
 * a line of text, so errno has to survive any clean-up in between. A copy that fails neither stops
 * the remaining ones nor changes the result: the folder is still returned.
 */
#include "app/HomeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Appends to content rather than replacing it, so the caller passes an empty string. On false,
// errno tells why, and content may hold part of the file.
bool ReadAll(const std::filesystem::path& path, std::string& content)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        // A signal arriving before any byte was read is no failure; the read is simply tried
        // again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // close may set errno itself, which would hide why the read failed.
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

// One write may take fewer bytes than offered, so the loop goes on from where the last one
// stopped: of 100 bytes with 60 taken, the next call offers the 40 from offset 60. Empty content
// succeeds without a call.
bool WriteAll(int fd, const std::string& content)
{
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Creates `to` only when no file of that name exists (O_EXCL also refuses a
// dangling symbolic link), so nothing there is ever replaced; a copy that
// fails half-way is removed again.
void CopyWhenAbsent(const std::filesystem::path& from, const std::filesystem::path& to, std::ostream& problems)
{
    std::string content;
    if (!ReadAll(from, content)) {
        problems << from.string() << ": cannot be read: " << std::strerror(errno) << '\n';
        return;
    }
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A file already there is the normal case after the first start, so it gives no message.
        if (errno != EEXIST)
            problems << to.string() << ": cannot be made: " << std::strerror(errno) << '\n';
        return;
    }
    bool written = WriteAll(fd, content);
    int error = errno;
    // Some file systems report a failed write only at close, so its result counts too. After a
    // failed write the earlier error is kept, as it is the cause.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(to.c_str());
        problems << to.string() << ": cannot be written: " << std::strerror(error) << '\n';
    }
}

}  // namespace

std::filesystem::path HomeOfUser()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    // The strings that entry points to lie in this buffer, so it must live until pw_dir has been
    // copied into the returned path.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // The call also returns 0 when the user has no entry; found is then null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::optional<std::filesystem::path> PrepareHomeFolder(const std::filesystem::path& home,
                                                       const std::filesystem::path& dataFolder,
                                                       std::span<const std::string_view> files,
                                                       std::ostream& problems)
{
    if (home.empty()) {
        problems << "nurvel: no home folder is known for this user\n";
        return std::nullopt;
    }
    const std::filesystem::path folder = home / "Nurvel";
    // A family's records concern nobody else on the machine.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        problems << folder.string() << ": cannot be made: " << std::strerror(errno) << '\n';
        return std::nullopt;
    }
    std::error_code error;
    // mkdir gives EEXIST for a plain file of that name as well, so what is there must still prove
    // to be a folder.
    if (!std::filesystem::is_directory(folder, error)) {
        problems << folder.string() << ": is not a folder\n";
        return std::nullopt;
    }
    if (dataFolder.empty()) {
        problems << "nurvel: the program's data folder with the examples was not found\n";
        return folder;
    }
    for (const std::string_view file : files)
        CopyWhenAbsent(dataFolder / file, folder / file, problems);
    return folder;
}
