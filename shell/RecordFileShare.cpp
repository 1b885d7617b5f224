/*
 * Shares one record file between running copies of the program: it takes the file's lock, sets the
 * read-only flag, takes in changes made on disk and offers to merge conflict copies. Claim comes
 * before a file is opened as the family's own; Follow comes once FileName and the store have been
 * switched to it, because it watches the file FileName names and compares copies with the store in
 * memory. The read-only flag that Claim sets decides later whether changes and merges are allowed.
 */
#include "shell/RecordFileShare.h"

#include "platform/MessageBox.h"
#include "shell/KidFrame.h"
#include "store/Merge.h"
#include "store/RecordFile.h"
#include "store/SharedFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string CurrentFileName() { return std::string(FieldText(FileName)); }

// The slash stays on so that a name can be appended directly: "kids/ann.kid" gives "kids/", while
// a bare "ann.kid" gives ".".
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The names sync services give a copy of STEM.kid they could not reconcile:
// Syncthing's "STEM.sync-conflict-DATE-TIME-DEVICE.kid", Dropbox's
// "STEM (HOST's conflicted copy DATE).kid" and "STEM (N).kid"; and this
// program's own "STEM (conflict DATE TIME).kid".
bool IsConflictCopy(std::string_view name, std::string_view stem)
{
    // The length test rules out the record file itself and keeps the subtraction below from
    // wrapping.
    if (!name.starts_with(stem) || !name.ends_with(".kid") || name.size() <= stem.size() + 4)
        return false;
    // With stem "Ann", "Ann (2).kid" has 11 - 3 - 4 = 4 characters in the middle, " (2)", and the
    // inner text is then "2".
    const std::string_view middle = name.substr(stem.size(), name.size() - stem.size() - 4);
    if (middle.starts_with(".sync-conflict-"))
        return true;
    if (!middle.starts_with(" (") || !middle.ends_with(")"))
        return false;
    const std::string_view inner = middle.substr(2, middle.size() - 3);
    return inner.find("conflicted copy") != std::string_view::npos || inner.starts_with("conflict ")
           || AllDigits(inner);
}

// The conflict copies beside path, by name, as Windows-1252 paths.
std::vector<std::string> ConflictCopiesOf(const std::string& path)
{
    const std::string shown = ShownName(path);
    if (!shown.ends_with(".kid"))
        return {};
    const std::string stem = shown.substr(0, shown.size() - 4);
    const std::string folder = FolderOf(path);
    std::vector<std::string> copies;
    std::error_code error;
    // A folder that cannot be opened sets the error and gives an empty range, so no copies are
    // found.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && IsConflictCopy(name, stem))
            copies.push_back(folder == "." ? name : folder + name);
    }
    // Directory order is unspecified; sorting makes the order of the questions repeatable.
    std::sort(copies.begin(), copies.end());
    return copies;
}

}  // namespace

// The frame is still being constructed when this runs, so its reference is only stored here.
RecordFileShare::RecordFileShare(TKidFrame& frame) : m_frame(frame), m_watcher([this] { TakeInChange(); })
{
    ShareRecordFile(true);
}

// Neither setting is a member, so both would outlast this object if they were not reset.
RecordFileShare::~RecordFileShare()
{
    ShareRecordFile(false);
    SetRecordFileReadOnly(false);
}

// True means the caller may go on with the path, the read-only flag already set to match; a false
// return leaves that flag as it was.
bool RecordFileShare::Claim(const std::string& path)
{
    // Until the user decides, the file chosen before keeps its lock and mode.
    platform::LockHolder holder;
    switch (m_lock.Take(path, holder)) {
    case platform::LockResult::Taken:
        SetRecordFileReadOnly(false);
        return true;
    case platform::LockResult::NotPossible:
        // The insertion succeeds once per folder, so the user is told only the first time.
        if (m_unlockedFoldersTold.insert(FolderOf(path)).second) {
            const std::string text = "No lock file can be made beside " + ShownName(path)
                                     + ", so another Nurvel opening it will not know that it is open here.";
            platform::MessageBox(&m_frame, text, "Record File Not Locked", platform::MB_OK);
        }
        // Work goes on without a lock, so one still held for the file chosen before is let go.
        m_lock.Release();
        SetRecordFileReadOnly(false);
        return true;
    case platform::LockResult::InUse:
        break;
    }
    const std::string text = holder.user.empty()
                                 ? ShownName(path) + " is being opened by another Nurvel just now."
                                 : ShownName(path) + " is open in Nurvel by " + holder.user + " on " + holder.host
                                       + " since " + holder.time + ".";
    switch (platform::MessageBox(&m_frame, text, "Record File In Use", platform::MB_YESNOCANCEL,
                                 {"Open Read-Only", "Open Anyway", "Cancel"})) {
    case platform::IDYES:
        // Reading needs no lock of its own, and the earlier file's is no longer wanted.
        m_lock.Release();
        SetRecordFileReadOnly(true);
        return true;
    case platform::IDNO:
        m_lock.TakeOver(path);
        SetRecordFileReadOnly(false);
        return true;
    default:
        return false;
    }
}

// The example files are opened without a claim, so the lock, watch and read-only flag left by the
// file before them are cleared here.
void RecordFileShare::Follow(bool ownFile)
{
    if (!ownFile) {
        m_lock.Release();
        m_watcher.Stop();
        SetRecordFileReadOnly(false);
        return;
    }
    m_watcher.Watch(CurrentFileName());
    OfferConflictCopies();
}

bool RecordFileShare::AllowChange()
{
    if (!RecordFileReadOnly())
        return true;
    platform::MessageBox(&m_frame, ShownName(CurrentFileName()) + " is open read-only.", "Read-Only",
                         platform::MB_OK);
    return false;
}

void RecordFileShare::TakeInChange()
{
    if (TakeInDiskChange())
        m_frame.ShowStoreEverywhere();
}

void RecordFileShare::OfferConflictCopies()
{
    // A merge ends in writing the record file, which read-only mode rules out.
    if (RecordFileReadOnly())
        return;
    const std::string name = CurrentFileName();
    for (const std::string& copy : ConflictCopiesOf(name)) {
        // A damaged copy was kept for the family to look at, and a copy
        // of another child only shares a name with this file: neither is
        // offered.
        const std::optional<std::string> bytes = ReadWholeFile(copy);
        if (!bytes || DamagedRecordFile(*bytes))
            continue;
        // The result is dereferenced untested, so the damage check must stay ahead of it.
        const StoreImage image = *ParseRecordFile(*bytes);
        // Taken afresh for each copy, so a second copy is compared with a store that already holds
        // what the first one added.
        const StoreImage here = CurrentStore();
        if (!SameChild(here, image))
            continue;
        // Merging first lets the question say what would be added; the store itself stays
        // untouched until the user answers Yes.
        const MergeResult result = MergeTwoWay(here, image);
        const std::string adds = DescribeCounts(result.added);
        const std::string child(TextAt(here.personal.data() + offsetof(Personal, Name), decltype(Personal::Name)::kWidth));
        const std::string text = "A conflicting copy of " + ShownName(name) + " was found: " + ShownName(copy)
                                 + ", with " + (child.empty() ? std::string("this child") : child) + "'s records. "
                                 + (adds.empty() ? "It holds no record that " + ShownName(name) + " lacks."
                                                 : "Merging it adds " + adds + ".")
                                 + " Merge it into " + ShownName(name) + "?";
        if (platform::MessageBox(&m_frame, text, "Conflicting Copy Found", platform::MB_YESNO) != platform::IDYES)
            continue;
        ReplaceStore(result.merged);
        // Stopping before the rename leaves the copy under its own name, so it can be found again
        // later.
        if (!WriteNurvel())
            return;
        std::error_code error;
        // The new name no longer ends in ".kid", so later searches pass over the copy. If the
        // rename fails, the copy will still match.
        fs::rename(copy, copy + ".merged", error);
        m_frame.ShowStoreEverywhere();
        platform::MessageBox(&m_frame, DescribeMerge(result, ShownName(copy)), "Conflicting Copy Merged",
                             platform::MB_OK);
    }
}
