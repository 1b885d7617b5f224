#include "store/RecordFile.h"

#include "platform/File.h"
#include "platform/MessageBox.h"
#include "store/RecordKinds.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

const char SysFile[] = "nurvel.sys";
const char HelpFile[] = "nurvel.hlp";

namespace {

constexpr std::size_t kLargestRecord = std::max({sizeof(Personal), sizeof(Portrait), sizeof(Print),
    sizeof(Contact), sizeof(Immunization), sizeof(MedicalTest), sizeof(GrowthRecord)});

constexpr char kSeeHelp[] = "See Help on 'Nurvel Files'";

// The captions of a failing read, by kind in file order.
struct ReadCaptions {
    const char* count;
    const char* record;
};
constexpr ReadCaptions kReadCaptions[6] = {
    {"Read Error - Portrait Count", "Read Error - Portrait"},
    {"Read Error - Print Count", "Read Error - Print"},
    {"Read Error - Contact Count", "Read Error - Contact"},
    {"Read Error - Immunization Count", "Read Error - Immunization"},
    {"Read Error - Test Count", "Read Error - Test"},
    {"Read Error - Growth Count", "Read Error - Growth"},
};

void ShowFileMessage(const char* caption)
{
    platform::MessageBox(MessageOwner(RecordKind::Personal), kSeeHelp, caption, platform::MB_OK);
}

void ShowWriteError(const std::string& name)
{
    const std::string caption = "Error Writing " + name + " Nurvel File";
    ShowFileMessage(caption.c_str());
}

std::string CurrentFileName()
{
    return std::string(FieldText(FileName));
}

void AppendCount(std::string& content, std::int16_t count)
{
    const auto value = static_cast<std::uint16_t>(count);
    content += static_cast<char>(value & 0xFF);
    content += static_cast<char>(value >> 8);
}

}  // namespace

std::string RecordFileContent()
{
    std::string content;
    if (KidInfo)
        content.append(reinterpret_cast<const char*>(KidInfo), sizeof(Personal));
    else
        content.append(sizeof(Personal), '\0');
    for (const RecordKindInfo& info : RecordKinds) {
        AppendCount(content, *info.count);
        for (int i = 0; i < *info.count; ++i)
            content.append(static_cast<const char*>(info.entry(i)), info.size);
    }
    content.append(AllergyTxt, sizeof AllergyTxt);
    content.append(MarkTxt, sizeof MarkTxt);
    content.append(HistTxt, sizeof HistTxt);
    return content;
}

bool SaveWhole(const std::string& path, const std::string& content)
{
    platform::SaveFile file(path);
    return file.Open() && file.Write(content.data(), content.size()) && file.Commit();
}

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

namespace {

RecordFileSharing* g_sharing = nullptr;

// The record file that did not load whole: its first write would lose
// what the store could not take, so the file is kept beside it first.
std::string g_loadedInPart;
// Where that file was kept (empty: there was no file to keep), once it was:
// a save that failed after it, and the reading back that follows, make no
// second copy of the same file.
std::optional<std::string> g_keptAs;

// NAME.bak, or NAME.1.bak, NAME.2.bak ... when that exists.
std::string FreeBackupName(const std::string& name)
{
    std::string candidate = name + ".bak";
    for (int n = 1; platform::FileExists(candidate); ++n)
        candidate = name + "." + std::to_string(n) + ".bak";
    return candidate;
}

// Copies the record file as it is on disk; the name of the copy, an empty
// name when there is no file to keep, nothing when it could not be kept.
std::optional<std::string> KeepAsItWas(const std::string& name)
{
    const platform::HFILE file = platform::lopen(name, platform::OF_READ);
    if (file == platform::HFILE_ERROR) {
        if (platform::FileExists(name))
            return std::nullopt;
        return std::string();
    }
    const std::string backup = FreeBackupName(name);
    platform::SaveFile copy(backup);
    bool kept = copy.Open();
    char buffer[1 << 16];
    long got = 0;
    while (kept && (got = platform::lread(file, buffer, sizeof buffer)) > 0)
        kept = copy.Write(buffer, static_cast<std::size_t>(got));
    platform::lclose(file);
    if (!kept || got < 0 || !copy.Commit())
        return std::nullopt;
    return backup;
}

constexpr int kLoadMode = platform::OF_READWRITE | platform::OF_SHARE_DENY_WRITE;

// The record file opened as loading opens it; when it cannot be, the user
// has been told.
platform::HFILE OpenRecordFile(const std::string& name, int mode)
{
    const platform::HFILE file = platform::lopen(name, mode);
    if (file == platform::HFILE_ERROR) {
        const std::string caption = "Error Opening " + name + " Nurvel File";
        ShowFileMessage(caption.c_str());
    }
    return file;
}

// Reads one record into its block, behind the handle the block already
// carries: a handle from the file would name some other block. False only
// when the file delivered nothing.
bool ReadRecord(platform::HFILE file, void* record, std::size_t size)
{
    char buffer[kLargestRecord];
    const long got = platform::lread(file, buffer, static_cast<long>(size));
    if (got <= 0)
        return false;
    const auto handle = sizeof(std::uint16_t);
    if (static_cast<std::size_t>(got) > handle)
        std::memcpy(static_cast<char*>(record) + handle, buffer + handle, static_cast<std::size_t>(got) - handle);
    return true;
}

// A short count takes the bytes it has, as the record reads do.
bool ReadCount(platform::HFILE file, std::int16_t& count)
{
    unsigned char bytes[2] = {0, 0};
    if (platform::lread(file, bytes, 2) <= 0)
        return false;
    count = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

// Reads the kinds in file order; false when reading must stop (its
// message was shown).
bool ReadTables(platform::HFILE file)
{
    for (int k = 0; k < 6; ++k) {
        const RecordKindInfo& info = RecordKinds[k];
        std::int16_t count = 0;
        if (!ReadCount(file, count)) {
            ShowFileMessage(kReadCaptions[k].count);
            return false;
        }
        for (int i = 0; i < count; ++i) {
            if (!MakeEmptyRecord(info.kind))
                return false;
            if (!ReadRecord(file, info.entry(*info.count - 1), info.size)) {
                ShowFileMessage(kReadCaptions[k].record);
                return false;
            }
        }
    }
    return true;
}

// A file of nothing but zero bytes reads as an empty child without a
// single failing read; it is what a crash or a sync tool leaves, not a
// child whose records were all deleted.
bool OnlyZeros(const std::string& name)
{
    const std::optional<std::string> bytes = ReadWholeFile(name);
    return bytes && std::all_of(bytes->begin(), bytes->end(), [](char c) { return c == '\0'; });
}

// Every writer writes the three texts whole: texts cut short are a file
// cut short, and what is missing would be written back as emptied.
bool ReadTexts(platform::HFILE file)
{
    bool whole = true;
    for (const auto& [text, size] : {std::pair{AllergyTxt, sizeof AllergyTxt}, std::pair{MarkTxt, sizeof MarkTxt},
                                     std::pair{HistTxt, sizeof HistTxt}})
        whole = platform::lread(file, text, static_cast<long>(size)) == static_cast<long>(size) && whole;
    return whole;
}

// Reads name, opened in that mode, into the empty store; true when it was
// read whole (failures were told).
bool ReadOpened(const std::string& name, int mode)
{
    const platform::HFILE file = OpenRecordFile(name, mode);
    if (file == platform::HFILE_ERROR)
        return false;
    if (!MakeEmptyKidInfo()) {
        platform::lclose(file);
        return false;
    }
    if (!ReadRecord(file, KidInfo, sizeof(Personal))) {
        ShowFileMessage("Read Error - KidInfo");
        platform::lclose(file);
        return false;
    }
    if (!ReadTables(file)) {
        platform::lclose(file);
        return false;
    }
    const bool texts = ReadTexts(file);
    platform::lclose(file);
    if (!texts || OnlyZeros(name)) {
        ShowFileMessage(("Damaged " + name + " Nurvel File").c_str());
        return false;
    }
    return true;
}

// Reads FileName, opened in that mode, into the empty store.
void ReadRecordFile(int mode)
{
    const std::string name = CurrentFileName();
    if (name != g_loadedInPart)
        g_keptAs.reset();
    // Until the load is complete the file holds more than the store.
    g_loadedInPart = name;
    const bool whole = ReadOpened(name, mode);
    if (whole)
        g_loadedInPart.clear();
    if (g_sharing)
        g_sharing->Loaded(name, whole);
}

}  // namespace

bool WriteNurvel()
{
    const std::string name = CurrentFileName();
    if (g_sharing && g_sharing->ReadOnly())
        return false;
    if (name == g_loadedInPart && !g_keptAs) {
        g_keptAs = KeepAsItWas(name);
        if (!g_keptAs) {
            ShowWriteError(name);
            return false;
        }
    }
    if (g_sharing) {
        if (!g_sharing->Write(name))
            return false;
    } else if (!SaveWhole(name, RecordFileContent())) {
        ShowWriteError(name);
        return false;
    }
    g_loadedInPart.clear();
    const std::optional<std::string> kept = std::exchange(g_keptAs, std::nullopt);
    if (kept && !kept->empty()) {
        const std::string text = "Not all of this file could be read. It was kept as it was in "
                                 + *kept + " before the change was saved.";
        platform::MessageBox(MessageOwner(RecordKind::Personal), text, "Nurvel File Kept",
                             platform::MB_OK);
    }
    return true;
}

void ShareThrough(RecordFileSharing* sharing) { g_sharing = sharing; }

void ReadNurvel()
{
    ReadRecordFile(kLoadMode);
}

void LoadInitialData()
{
    for (const RecordKindInfo& info : RecordKinds) {
        *info.count = 0;
        *info.selection = -1;
    }
    ReadNurvel();
}

bool RecordFileOpens(const std::string& name)
{
    const platform::HFILE file = OpenRecordFile(name, kLoadMode);
    if (file == platform::HFILE_ERROR)
        return false;
    platform::lclose(file);
    return true;
}

void ReadBackRecordFile()
{
    std::int16_t selections[6];
    for (int k = 0; k < 6; ++k)
        selections[k] = *RecordKinds[k].selection;
    EmptyStore();
    // A file that is not there holds nothing: the store stays empty, without
    // a message about opening it. One that refused the save may refuse
    // writing altogether; reading is all this needs.
    if (platform::FileExists(CurrentFileName()))
        ReadRecordFile(platform::OF_READ);
    if (!KidInfo)
        MakeEmptyKidInfo();
    for (int k = 0; k < 6; ++k)
        *RecordKinds[k].selection = std::min(selections[k], static_cast<std::int16_t>(*RecordKinds[k].count - 1));
}

void ReadSystem()
{
    const platform::HFILE file = platform::lopen(SysFile, platform::OF_READWRITE | platform::OF_SHARE_DENY_WRITE);
    if (file == platform::HFILE_ERROR)
        return;
    unsigned char length[2] = {0, 0};
    char name[sizeof FileName];
    // A name that is too long for FileName, cut short or empty names no
    // file the writer could have stored: keep "NONE" and start afresh.
    bool usable = platform::lread(file, length, 2) == 2;
    const unsigned size = length[0] | (length[1] << 8);
    usable = usable && size > 0 && size < sizeof FileName
             && platform::lread(file, name, static_cast<long>(size)) == static_cast<long>(size)
             && std::memchr(name, '\0', size) == nullptr;
    platform::lclose(file);
    if (!usable)
        return;
    std::memcpy(FileName, name, size);
    FileName[size] = '\0';
}

bool WriteSystem()
{
    const std::string name = CurrentFileName();
    std::string content;
    AppendCount(content, static_cast<std::int16_t>(name.size()));
    content += name;
    // Losing the system file only costs the next start its memory of the
    // last record file, which the welcome window then asks for again.
    return SaveWhole(SysFile, content);
}
