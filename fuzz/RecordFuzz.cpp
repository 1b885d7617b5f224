// Any bytes as a record file, loaded as `nurvel --dump` loads one, and as
// the system file "nurvel.sys". Besides what the sanitizers find, a load
// traps when emptying the store afterwards leaves a record block alive, and
// when writing what was loaded and loading that again gives another store;
// the system file likewise when the name it gave does not survive being
// written and read again.
#include "platform/Memory.h"
#include "platform/MessageBox.h"
#include "platform/Types.h"
#include "store/Dump.h"
#include "store/RecordFile.h"
#include "store/Fields.h"
#include "store/RecordKinds.h"
#include "store/Store.h"
#include "store/Text.h"

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The run's own folder for the files the readers open by name, on a memory
// file system where there is one: every save flushes its file.
struct Scratch {
    std::string path;
    int fd = -1;
};

const Scratch& ScratchFolder()
{
    static const Scratch scratch = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/nurvel-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        Scratch made{pattern, open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        if (made.fd < 0)
            std::abort();
        return made;
    }();
    return scratch;
}

void RemoveScratch()
{
    nftw(ScratchFolder().path.c_str(),
         [](const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }, 8,
         FTW_DEPTH | FTW_PHYS);
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        std::abort();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write(fd, data + done, size - done);
        if (written <= 0)
            std::abort();
        done += static_cast<std::size_t>(written);
    }
    close(fd);
}

// The store as a round trip must keep it: counts, selections, every record
// without its handle, the texts.
struct Snapshot {
    bool hasKidInfo = false;
    std::array<int, 6> counts{};
    std::array<int, 6> selections{};
    std::vector<std::string> contents;

    bool operator==(const Snapshot&) const = default;
};

Snapshot TakeSnapshot()
{
    Snapshot snapshot;
    snapshot.hasKidInfo = KidInfo != nullptr;
    if (KidInfo)
        snapshot.contents.push_back(HeldContent(PersonalFields(), KidInfo));
    for (int k = 0; k < 6; ++k) {
        const RecordKindInfo& info = RecordKinds[k];
        snapshot.counts[k] = *info.count;
        snapshot.selections[k] = *info.selection;
        for (int i = 0; i < *info.count; ++i)
            snapshot.contents.push_back(HeldContent(KindFields(static_cast<int>(info.kind)), info.entry(i)));
    }
    const void* const texts[3] = {&AllergyTxt, &MarkTxt, &HistTxt};
    for (int t = 0; t < 3; ++t)
        snapshot.contents.push_back(HeldContent(TextFields().subspan(t, 1), texts[t]));
    return snapshot;
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                                   : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

// Every message box the store shows while no reader has its own handler:
// none may wait for a person.
std::vector<std::string>& Shown()
{
    static std::vector<std::string> shown;
    return shown;
}

void RecordFileRoundTrip(const std::uint8_t* data, std::size_t size, std::size_t liveBlocks)
{
    const std::string loaded = ScratchFolder().path + "/loaded.kid";
    const std::string written = ScratchFolder().path + "/written.kid";
    WriteFile(loaded, data, size);

    std::ostringstream json;
    std::ostringstream messages;
    const int result = DumpRecordFile(loaded, json, messages);
    Check((result == 0) == messages.str().empty());
    Check(IsUtf8(json.str()) && IsUtf8(messages.str()));
    // The file always opens, so the reader always makes the personal record.
    Check(KidInfo != nullptr);
    const Snapshot first = TakeSnapshot();
    for (int k = 0; k < 6; ++k)
        Check(first.selections[k] == first.counts[k] - 1);

    // Whatever a load kept, complete or not, is what a save writes and
    // the next load finds.
    SetField(FileName, written);
    Shown().clear();
    Check(WriteNurvel());
    Check(Shown().empty());
    std::ostringstream again;
    Check(LoadRecordFile(written, again) == 0 && again.str().empty());
    Check(TakeSnapshot() == first);

    EmptyStore();
    Check(platform::GlobalLiveBlocks() == liveBlocks);
}

// "nurvel.sys" is opened in the current folder: the scratch folder while
// it is read, the run's own folder otherwise.
template <typename Step>
void InScratchFolder(Step step)
{
    const int back = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (back < 0 || fchdir(ScratchFolder().fd) != 0)
        std::abort();
    step();
    if (fchdir(back) != 0)
        std::abort();
    close(back);
}

void SystemFileRoundTrip(const std::uint8_t* data, std::size_t size)
{
    WriteFile(ScratchFolder().path + "/" + SysFile, data, size);
    InScratchFolder([] {
        SetField(FileName, "NONE");
        ReadSystem();
        Check(std::memchr(FileName, '\0', sizeof FileName) != nullptr);
        const std::string name(FieldText(FileName));
        Check(!name.empty());
        Check(WriteSystem());
        SetField(FileName, "NONE");
        ReadSystem();
        Check(FieldText(FileName) == name);
    });
    Check(Shown().empty());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ScratchFolder();
    std::atexit(RemoveScratch);
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        Shown().push_back(request.caption + ": " + request.text);
        return platform::IDOK;
    });
    EmptyStore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::size_t liveBlocks = platform::GlobalLiveBlocks();
    RecordFileRoundTrip(data, size, liveBlocks);
    SystemFileRoundTrip(data, size);
    return 0;
}
