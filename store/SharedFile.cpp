#include "store/SharedFile.h"

#include "platform/File.h"
#include "platform/FileLock.h"
#include "platform/MessageBox.h"
#include "store/Merge.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <ctime>
#include <optional>
#include <utility>

namespace {

// A sync tool takes no turn, so its replace can fall between a write's
// reading and its replacing; that many times the write merges again.
constexpr int kMergeRounds = 8;

bool g_readOnly = false;

struct Remembered {
    std::string name;
    StoreImage image;
};
std::optional<Remembered> g_remembered;
// The damaged version last kept aside: kept and told once however often
// it is seen.
std::optional<std::string> g_damagedKept;

// What is on disk at a record file, against what was remembered of it.
struct OnDisk {
    enum class State { Same, Changed, Damaged } state = State::Same;
    std::optional<std::string> bytes;  // nothing: no file, or not readable
    StoreImage image;                  // when Changed
};

OnDisk Look(const std::string& name)
{
    OnDisk disk;
    if (!g_remembered || g_remembered->name != name || !platform::FileExists(name))
        return disk;
    disk.bytes = ReadWholeFile(name);
    // A file that cannot be read cannot be merged; the write replaces it.
    if (!disk.bytes)
        return disk;
    std::optional<StoreImage> image = SoundRecordFile(*disk.bytes);
    if (!image) {
        disk.state = OnDisk::State::Damaged;
        return disk;
    }
    disk.image = std::move(*image);
    if (SameContent(disk.image, g_remembered->image))
        return disk;
    disk.state = DamagedChange(g_remembered->image, disk.image) ? OnDisk::State::Damaged : OnDisk::State::Changed;
    return disk;
}

void ShowWriteError(const std::string& name)
{
    const std::string caption = "Error Writing " + name + " Nurvel File";
    platform::MessageBox(MessageOwner(RecordKind::Personal), "See Help on 'Nurvel Files'", caption,
                         platform::MB_OK);
}

// What a write or a take-in has to tell once its turn is over: a message
// box waits for the family, and the other Nurvels must not wait with it.
struct ToTell {
    std::string failedWrite;  // the file that could not be written
    std::string damaged;      // what became of a damaged version
    std::string merged;       // what a merge did, when it is worth saying

    void Show() const
    {
        const platform::Window* owner = MessageOwner(RecordKind::Personal);
        if (!damaged.empty())
            platform::MessageBox(owner, damaged, "Damaged Record File", platform::MB_OK);
        if (!failedWrite.empty())
            ShowWriteError(failedWrite);
        if (!merged.empty())
            platform::MessageBox(owner, merged, "Changes Merged", platform::MB_OK);
    }
};

// Keeps bytes as a conflict copy of the file: beside it, else, where its
// folder takes no new file, among the user's own data. The copy's name as
// the family is told it (its whole path when it is not beside the file),
// empty when neither place took it.
std::string KeepCopy(const std::string& name, const std::string& bytes)
{
    const std::string beside = ConflictCopyName(name);
    if (SaveWhole(beside, bytes))
        return ShownName(beside);
    const std::optional<std::string> data = platform::UserDataFolder();
    if (!data || !platform::MakeFolders(*data + "/conflicts"))
        return {};
    const std::string aside = ConflictCopyName(*data + "/conflicts/" + ShownName(name));
    return SaveWhole(aside, bytes) ? aside : std::string();
}

// Keeps a damaged version aside, told once per version.
void KeepDamaged(const std::string& name, const std::string& bytes, ToTell& tell)
{
    if (g_damagedKept == bytes)
        return;
    g_damagedKept = bytes;
    const std::string copy = KeepCopy(name, bytes);
    const std::string shown = ShownName(name);
    tell.damaged = shown + " was replaced on disk by a damaged file, which was not taken in. "
                   + (copy.empty() ? "It could not be kept: no new file can be made beside " + shown
                                         + " or in Nurvel's folder of your data."
                                   : "It was kept as " + copy + ".")
                   + " The records shown here stay as they are and are written to " + shown
                   + " with the next change.";
}

void Remember(const std::string& name) { g_remembered = Remembered{name, CurrentStore()}; }

// Replaces the file with the store, merged with the changes others made
// first, in this Nurvel's turn. A writer that takes no turn is caught by
// reading the file again just before the replace.
bool WriteInTurn(const std::string& name, ToTell& tell)
{
    const platform::WriteTurn turn(name);
    for (int round = 0;; ++round) {
        const OnDisk disk = Look(name);
        if (disk.state == OnDisk::State::Damaged)
            KeepDamaged(name, *disk.bytes, tell);
        if (disk.state == OnDisk::State::Changed) {
            const MergeResult result = MergeThreeWay(g_remembered->image, CurrentStore(), disk.image);
            ReplaceStore(result.merged);
            // The other side's version is what the next round merges from.
            g_remembered->image = disk.image;
            // What could not be merged is kept where it can be; this side's
            // save goes ahead either way.
            const std::string copy = result.Complete() ? std::string() : KeepCopy(name, RecordFileBytes(result.leftOver));
            const std::string said = DescribeSharedMerge(result, ShownName(name), copy);
            if (!said.empty())
                tell.merged = said;
        }
        platform::SaveFile file(name);
        if (!file.Open() || !WriteStore(file)) {
            tell.failedWrite = name;
            return false;
        }
        if (round + 1 < kMergeRounds && disk.bytes && !FileHolds(name, *disk.bytes))
            continue;
        if (!file.Commit()) {
            tell.failedWrite = name;
            return false;
        }
        Remember(name);
        return true;
    }
}

bool WriteShared(const std::string& name)
{
    ToTell tell;
    const bool written = WriteInTurn(name, tell);
    tell.Show();
    return written;
}

class Sharing : public RecordFileSharing {
public:
    bool ReadOnly() const override { return g_readOnly; }
    bool Write(const std::string& name) override { return WriteShared(name); }
    void Loaded(const std::string& name, bool whole) override
    {
        // A file loaded in part is no base to merge from: the store lacks
        // what the file holds.
        if (whole)
            Remember(name);
        else
            g_remembered.reset();
    }
};

Sharing g_sharing;

}  // namespace

void ShareRecordFile(bool on)
{
    ShareThrough(on ? &g_sharing : nullptr);
    g_remembered.reset();
    g_damagedKept.reset();
}

void SetRecordFileReadOnly(bool readOnly) { g_readOnly = readOnly; }

bool RecordFileReadOnly() { return g_readOnly; }

bool TakeInDiskChange()
{
    const std::string name(FieldText(FileName));
    ToTell tell;
    OnDisk disk;
    {
        // Two Nurvels that see one damaged file at once would otherwise
        // name their copies alike.
        const platform::WriteTurn turn(name);
        disk = Look(name);
        if (disk.state == OnDisk::State::Damaged)
            KeepDamaged(name, *disk.bytes, tell);
    }
    tell.Show();
    if (disk.state != OnDisk::State::Changed)
        return false;
    ReplaceStore(disk.image);
    Remember(name);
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
