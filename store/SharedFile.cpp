#include "store/SharedFile.h"

#include "platform/File.h"
#include "platform/MessageBox.h"
#include "store/Merge.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <ctime>

namespace {

bool g_shared = false;
bool g_readOnly = false;

struct Remembered {
    std::string name;
    StoreImage image;
};
std::optional<Remembered> g_remembered;

// The disk's version of name when it differs from what was remembered of
// it; an unreadable file reads as an empty one.
std::optional<std::string> ChangedBytes(const std::string& name)
{
    if (!g_shared || !g_remembered || g_remembered->name != name || !platform::FileExists(name))
        return std::nullopt;
    const std::optional<std::string> bytes = ReadWholeFile(name);
    if (!bytes)
        return std::string();
    const std::optional<StoreImage> disk = ParseRecordFile(*bytes);
    if (disk && SameContent(*disk, g_remembered->image))
        return std::nullopt;
    return bytes;
}

void ShowWriteError(const std::string& name)
{
    const std::string caption = "Error Writing " + name + " Nurvel File";
    platform::MessageBox(MessageOwner(RecordKind::Personal), "See Help on 'Nurvel Files'", caption,
                         platform::MB_OK);
}

}  // namespace

void ShareRecordFile(bool on)
{
    g_shared = on;
    g_remembered.reset();
}

void RememberRecordFile(const std::string& name) { g_remembered = Remembered{name, CurrentStore()}; }

void ForgetRecordFile() { g_remembered.reset(); }

void SetRecordFileReadOnly(bool readOnly) { g_readOnly = readOnly; }

bool RecordFileReadOnly() { return g_readOnly; }

bool BeforeWrite(const std::string& name, std::string& keptAside)
{
    keptAside.clear();
    if (g_readOnly)
        return false;
    const std::optional<std::string> bytes = ChangedBytes(name);
    if (!bytes)
        return true;
    const std::optional<StoreImage> disk = ParseRecordFile(*bytes);
    std::string aside;
    if (disk) {
        const MergeResult result = MergeThreeWay(g_remembered->image, CurrentStore(), *disk);
        ReplaceStore(result.merged);
        if (!result.Complete())
            aside = RecordFileBytes(result.leftOver);
    } else {
        // A file this Nurvel cannot take apart is kept whole.
        aside = *bytes;
    }
    if (aside.empty())
        return true;
    const std::string copy = ConflictCopyName(name);
    if (!SaveWhole(copy, aside)) {
        ShowWriteError(copy);
        return false;
    }
    keptAside = copy;
    return true;
}

void AfterWrite(const std::string& name, const std::string& keptAside)
{
    RememberRecordFile(name);
    if (keptAside.empty())
        return;
    const std::string text = ShownName(name) + " was also changed elsewhere. Both changes were merged; what "
                             "could not be merged was kept in " + ShownName(keptAside) + ".";
    platform::MessageBox(MessageOwner(RecordKind::Personal), text, "Changes Merged", platform::MB_OK);
}

bool TakeInDiskChange()
{
    const std::string name(FieldText(FileName));
    const std::optional<std::string> bytes = ChangedBytes(name);
    const std::optional<StoreImage> disk = bytes ? ParseRecordFile(*bytes) : std::nullopt;
    if (!disk)
        return false;
    ReplaceStore(*disk);
    RememberRecordFile(name);
    return true;
}

std::string ConflictCopyName(const std::string& name)
{
    const std::string stem = name.ends_with(".kid") ? name.substr(0, name.size() - 4) : name;
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H%M%S", std::localtime(&now));
    std::string candidate = stem + " (conflict " + stamp + ").kid";
    for (int n = 2; platform::FileExists(candidate); ++n)
        candidate = stem + " (conflict " + stamp + " " + std::to_string(n) + ").kid";
    return candidate;
}

std::string ShownName(const std::string& name) { return name.substr(name.find_last_of("/\\") + 1); }

std::optional<std::string> ReadWholeFile(const std::string& name)
{
    const platform::HFILE file = platform::lopen(name, platform::OF_READ);
    if (file == platform::HFILE_ERROR)
        return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    long got = 0;
    while ((got = platform::lread(file, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(got));
    platform::lclose(file);
    if (got < 0)
        return std::nullopt;
    return bytes;
}
