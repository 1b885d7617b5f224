#include "store/RecordFile.h"

#include "platform/File.h"
#include "platform/MessageBox.h"
#include "store/CarriedTexts.h"
#include "store/Fields.h"
#include "store/Merge.h"
#include "store/RecordKinds.h"
#include "store/Store.h"
#include "store/Text.h"
#include "store/Unicode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>

const char SysFile[] = "nurvel.sys";
const char HelpFile[] = "nurvel.hlp";

namespace {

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

// Gathers the pieces of a record file into writes of 64 KiB: a save holds
// no more of the file than that, however many texts its block carries.
class ChunkedWrite {
public:
    explicit ChunkedWrite(platform::SaveFile& file) : m_file(file) {}

    void Put(std::string_view piece)
    {
        while (!piece.empty()) {
            if (m_used == sizeof m_buffer)
                Flush();
            const std::size_t count = std::min(piece.size(), sizeof m_buffer - m_used);
            std::memcpy(m_buffer + m_used, piece.data(), count);
            m_used += count;
            piece.remove_prefix(count);
        }
    }

    bool Flush()
    {
        if (m_used > 0)
            m_written = m_file.Write(m_buffer, m_used) && m_written;
        m_used = 0;
        return m_written;
    }

private:
    platform::SaveFile& m_file;
    char m_buffer[1 << 16];
    std::size_t m_used = 0;
    bool m_written = true;
};

// An opened file read to its end, or as far as it could be read.
struct ReadToEnd {
    std::string bytes;
    bool failed = false;

    explicit ReadToEnd(platform::HFILE file)
    {
        // Room for the whole file and one byte more, so that the first read
        // takes it all and the next finds the end; a file that grows
        // meanwhile gets more room.
        const long size = platform::llseek(file, 0, platform::FILE_END);
        platform::llseek(file, 0, platform::FILE_BEGIN);
        bytes.resize(size > 0 ? static_cast<std::size_t>(size) + 1 : std::size_t{1} << 16);
        std::size_t used = 0;
        for (long got = 1; got > 0;) {
            if (used == bytes.size())
                bytes.resize(2 * bytes.size());
            got = platform::lread(file, bytes.data() + used, static_cast<long>(bytes.size() - used));
            failed = got < 0;
            used += static_cast<std::size_t>(std::max(got, 0L));
        }
        bytes.resize(used);
    }
};

}  // namespace

bool WriteStore(platform::SaveFile& file)
{
    ChunkedWrite out(file);
    PutRecordFile(StoreRecords(), [&](std::string_view piece) { out.Put(piece); });
    return out.Flush();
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
    ReadToEnd read(file);
    platform::lclose(file);
    if (read.failed)
        return std::nullopt;
    return std::move(read.bytes);
}

bool FileHolds(const std::string& name, std::string_view bytes)
{
    const platform::HFILE file = platform::lopen(name, platform::OF_READ);
    if (file == platform::HFILE_ERROR)
        return false;
    char buffer[1 << 16];
    std::size_t at = 0;
    long got = 0;
    bool same = true;
    while (same && (got = platform::lread(file, buffer, sizeof buffer)) > 0) {
        const auto count = static_cast<std::size_t>(got);
        same = bytes.substr(at, count) == std::string_view(buffer, count);
        at += count;
    }
    platform::lclose(file);
    return same && got == 0 && at == bytes.size();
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

// The bytes of an opened record file, read once, taken step by step as
// loading takes them; a step at the end gets what is left.
class FileBytes {
public:
    explicit FileBytes(platform::HFILE file) : m_read(file), m_bytes(m_read.bytes) {}

    std::string_view Take(std::size_t count)
    {
        const std::string_view taken = m_bytes.substr(m_at, count);
        m_at += taken.size();
        return taken;
    }
    std::string_view Rest() { return Take(m_bytes.size()); }
    // A file of nothing but zero bytes reads as an empty child without a
    // single failing read; it is what a crash or a sync tool leaves, not a
    // child whose records were all deleted.
    bool OnlyZeros() const
    {
        return std::all_of(m_bytes.begin(), m_bytes.end(), [](char c) { return c == '\0'; });
    }

private:
    ReadToEnd m_read;
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

// Reads one record's fixed layout into its block, behind the handle the
// block already carries: a handle from the file would name some other
// block. False only when the file delivered nothing.
bool ReadRecord(FileBytes& file, void* record, std::span<const Field> fields, std::size_t fileSize)
{
    const std::string_view bytes = file.Take(fileSize);
    if (bytes.empty())
        return false;
    TakeFixedRecord(fields, bytes.data(), bytes.size(), record);
    return true;
}

// A short count takes the bytes it has, as the record reads do.
bool ReadCount(FileBytes& file, std::int16_t& count)
{
    const std::string_view bytes = file.Take(2);
    if (bytes.empty())
        return false;
    const auto byte = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
    count = static_cast<std::int16_t>(byte(0) | (byte(1) << 8));
    return true;
}

// Reads the kinds in file order; false when reading must stop (its
// message was shown).
bool ReadTables(FileBytes& file)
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
            if (!ReadRecord(file, info.entry(*info.count - 1), KindFields(k), info.fileSize)) {
                ShowFileMessage(kReadCaptions[k].record);
                return false;
            }
        }
    }
    return true;
}

// Every writer writes the three texts whole: texts cut short are a file
// cut short, and what is missing would be written back as emptied.
bool ReadTexts(FileBytes& file)
{
    const RecordsAt records = StoreRecords();
    bool whole = true;
    for (std::size_t t = 0; t < TextFields().size(); ++t) {
        const Field& field = TextFields()[t];
        const std::string_view bytes = file.Take(field.width);
        if (!bytes.empty())
            field.Of(records.tables[7][t]).TakeFixed(bytes.data(), bytes.size());
        whole = bytes.size() == field.width && whole;
    }
    return whole;
}

// Gives the fields their real texts from the block behind the three texts.
// False when the block is damaged: it was left out, and the user was told.
bool ReadCarried(const std::string& name, std::string_view rest)
{
    const std::optional<std::vector<RealText>> carried = CarriedTexts(rest);
    if (carried && ApplyCarried(*carried, StoreRecords()))
        return true;
    const std::string text = "The texts in other scripts that " + name
                             + " carries were damaged and were left out. Those fields show their Western "
                               "European stand-ins; the file is kept as it was before it is next written.";
    platform::MessageBox(MessageOwner(RecordKind::Personal), text, "Damaged Texts", platform::MB_OK);
    return false;
}

// Reads name, opened in that mode, into the empty store; true when it was
// read whole (failures were told).
bool ReadOpened(const std::string& name, int mode)
{
    const platform::HFILE opened = OpenRecordFile(name, mode);
    if (opened == platform::HFILE_ERROR)
        return false;
    FileBytes file(opened);
    platform::lclose(opened);
    if (!MakeEmptyKidInfo())
        return false;
    if (!ReadRecord(file, KidInfo, PersonalFields(), sizeof(layout::Personal))) {
        ShowFileMessage("Read Error - KidInfo");
        return false;
    }
    // A new portrait starts with the child's description: it must be there
    // for one that the file then cuts short.
    for (const Field& field : PersonalFields())
        field.Of(KidInfo).TextFromFixed();
    if (!ReadTables(file))
        return false;
    if (!ReadTexts(file) || file.OnlyZeros()) {
        ShowFileMessage(("Damaged " + name + " Nurvel File").c_str());
        return false;
    }
    return ReadCarried(name, file.Rest());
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
    TextsFromFixed(StoreRecords());
    if (whole)
        g_loadedInPart.clear();
    if (g_sharing)
        g_sharing->Loaded(name, whole);
}

// Writes the store to name, kill-safe (see platform::SaveFile).
bool SaveStore(const std::string& name)
{
    platform::SaveFile file(name);
    return file.Open() && WriteStore(file) && file.Commit();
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
    } else if (!SaveStore(name)) {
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

namespace {

// Behind a name that Windows-1252 cannot hold, the system file carries it
// in UTF-8; its fixed place then holds "NONE", which starts a reader that
// knows no such name as if no record file had been chosen.
constexpr std::string_view kSystemMagic = "NURVELU8";
constexpr char kNoName[] = "NONE";

// The name a system file's content gives: the UTF-8 name carried behind
// the fixed one when it is there and sound, the fixed one otherwise.
// Nothing for a name that is too long, cut short or empty: no writer could
// have stored it.
std::optional<std::string> SystemName(const std::string& content)
{
    const auto length = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(content[at])
                                        | static_cast<unsigned char>(content[at + 1]) << 8);
    };
    if (content.size() < 2)
        return std::nullopt;
    const std::size_t size = length(0);
    if (size == 0 || content.size() - 2 < size)
        return std::nullopt;
    std::string name = FixedToText(std::string_view(content).substr(2, size));
    const std::string_view rest = std::string_view(content).substr(2 + size);
    if (rest.size() >= kSystemMagic.size() + 2 && rest.starts_with(kSystemMagic)) {
        const std::size_t utf8Size = length(2 + size + kSystemMagic.size());
        const std::string_view utf8 = rest.substr(kSystemMagic.size() + 2);
        if (utf8.size() == utf8Size && ValidUtf8(utf8))
            name = utf8;
    }
    if (name.empty() || name.find('\0') != std::string::npos || CountChars(name) > kFileNameChars)
        return std::nullopt;
    return name;
}

}  // namespace

void ReadSystem()
{
    const platform::HFILE file = platform::lopen(SysFile, platform::OF_READWRITE | platform::OF_SHARE_DENY_WRITE);
    if (file == platform::HFILE_ERROR)
        return;
    std::string content;
    char buffer[1024];
    long got = 0;
    while (content.size() < 4096 && (got = platform::lread(file, buffer, sizeof buffer)) > 0)
        content.append(buffer, static_cast<std::size_t>(got));
    platform::lclose(file);
    // An unusable name keeps "NONE": the start begins afresh.
    if (const std::optional<std::string> name = SystemName(content))
        SetField(FileName, *name);
}

bool WriteSystem()
{
    const std::string name = CurrentFileName();
    const std::optional<std::string> fixed = TextToFixed(name);
    std::string content;
    AppendCount(content, static_cast<std::int16_t>(fixed ? fixed->size() : std::strlen(kNoName)));
    content += fixed ? *fixed : kNoName;
    if (!fixed) {
        content += kSystemMagic;
        AppendCount(content, static_cast<std::int16_t>(name.size()));
        content += name;
    }
    // Losing the system file only costs the next start its memory of the
    // last record file, which the welcome window then asks for again.
    return SaveWhole(SysFile, content);
}
