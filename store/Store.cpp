/*
 * Keeps one child's records in global tables of pointers to allocated blocks, and adds to, deletes
 * from and empties those tables. The named create and delete functions pass a kind to
 * MakeEmptyRecord or DeleteRecord, which find the kind's table, count, selection and limit through
 * its row in RecordKinds, so one body of code serves six record types. Each table is packed: the
 * records fill the slots from 0 up to the count. The personal record stands outside the tables, in
 * KidInfo, and a new portrait copies from it, so it has to exist before a portrait can start with
 * the child's description.
 */
#include "store/Store.h"

#include "platform/Memory.h"
#include "platform/MessageBox.h"
#include "store/RecordKinds.h"
#include "store/Text.h"

#include <cstring>
#include <type_traits>

Personal* KidInfo = nullptr;

// A slot at or past the kind's count holds no record. The limits in RecordKinds, not these sizes,
// decide when a table is full: portraits stop at 19 of 20 slots and prints at 14 of 15.
Portrait* Portraits[20];
Print* Prints[15];
Contact* Contacts[10];
Immunization* Immunizations[32];
MedicalTest* MedicalTests[32];
GrowthRecord* GrowthRecords[32];

// The counts double as the index of the next free slot; a selection of -1 means no record is
// selected.
std::int16_t NumPortrait = 0, NumPrint = 0, NumContact = 0, NumImmunize = 0, NumMedical = 0, NumGrowth = 0;
std::int16_t SelPortrait = -1, SelPrint = -1, SelContact = -1, SelImmunize = -1, SelMedical = -1,
             SelGrowth = -1;

int ModPhoto = 0, ModFeature = 0, ModNarrative = 0;

Text<100> AllergyTxt;
Text<100> MarkTxt;
Text<600> HistTxt;
// Room for 79 characters of up to four UTF-8 bytes and a NUL: TextBytes(80) is 4 * 79 + 1 = 317
// bytes.
char FileName[TextBytes(kFileNameChars + 1)];

namespace {

MessageOwnerFn g_messageOwner = nullptr;

// The table is a template argument, so each instance is a plain function with the same signature,
// and RecordKinds can point to it whatever the table's record type.
template <auto& Table>
void* Entry(int index)
{
    return Table[index];
}

template <auto& Table>
void SetEntry(int index, void* record)
{
    Table[index] = static_cast<std::remove_reference_t<decltype(Table[0])>>(record);
}

void NoInitialValues(void*) {}

// A new portrait starts with the child's description as it stands.
void InitializePortrait(void* record)
{
    auto* portrait = static_cast<Portrait*>(record);
    // Without a personal record the portrait's fields stay empty.
    if (!KidInfo)
        return;
    SetField(portrait->Name, FieldText(KidInfo->Name));
    SetField(portrait->Race, FieldText(KidInfo->Race));
    SetField(portrait->Gender, FieldText(KidInfo->Gender));
    SetField(portrait->Hair, FieldText(KidInfo->Hair));
    SetField(portrait->Eyes, FieldText(KidInfo->Eyes));
    SetField(portrait->BirthDate, FieldText(KidInfo->BirthDate));
}

// A contact has no photo until one is chosen.
void InitializeContact(void* record)
{
    SetField(static_cast<Contact*>(record)->File, "NONE");
}

// Every record starts with the handle of its own block.
platform::HGLOBAL HandleOf(const void* record)
{
    // Copied as bytes because the record's type is unknown here. The handle must therefore stay
    // the first member of every record type, Personal included.
    std::uint16_t handle;
    std::memcpy(&handle, record, sizeof handle);
    return handle;
}

void SetHandle(void* record, platform::HGLOBAL handle)
{
    std::memcpy(record, &handle, sizeof handle);
}

void Release(const void* record)
{
    // The handle lies inside the block it names, so it is read before the block is unlocked and
    // freed.
    const platform::HGLOBAL handle = HandleOf(record);
    platform::GlobalUnlock(handle);
    platform::GlobalFree(handle);
}

void ShowOutOfMemory(RecordKind kind, const char* caption)
{
    platform::MessageBox(MessageOwner(kind), "Can't allocate memory", caption, platform::MB_SYSTEMMODAL);
}

}  // namespace

// The rows must follow the order of RecordKind, whose value is the index. Personal has no row, so
// KindInfo, MakeEmptyRecord and DeleteRecord must not be called with it.
const RecordKindInfo RecordKinds[6] = {
    {RecordKind::Portrait, sizeof(Portrait), sizeof(layout::Portrait), 19, &NumPortrait, &SelPortrait, "Too Many Portraits", "Portrait",
     Entry<Portraits>, SetEntry<Portraits>, InitializePortrait, false},
    {RecordKind::Print, sizeof(Print), sizeof(layout::Print), 14, &NumPrint, &SelPrint, "Too Many Prints", "Print", Entry<Prints>,
     SetEntry<Prints>, NoInitialValues, true},
    {RecordKind::Contact, sizeof(Contact), sizeof(layout::Contact), 10, &NumContact, &SelContact, "Too Many Contacts", "Contact",
     Entry<Contacts>, SetEntry<Contacts>, InitializeContact, false},
    {RecordKind::Immunization, sizeof(Immunization), sizeof(layout::Immunization), 32, &NumImmunize, &SelImmunize, "Too Many Immunizations",
     "Immunization", Entry<Immunizations>, SetEntry<Immunizations>, NoInitialValues, false},
    {RecordKind::MedicalTest, sizeof(MedicalTest), sizeof(layout::MedicalTest), 32, &NumMedical, &SelMedical, "Too Many Medical Tests",
     "Medical Test", Entry<MedicalTests>, SetEntry<MedicalTests>, NoInitialValues, false},
    {RecordKind::GrowthRecord, sizeof(GrowthRecord), sizeof(layout::GrowthRecord), 32, &NumGrowth, &SelGrowth, "Too Many Growth Records",
     "Growth Record", Entry<GrowthRecords>, SetEntry<GrowthRecords>, NoInitialValues, false},
};

const RecordKindInfo& KindInfo(RecordKind kind)
{
    return RecordKinds[static_cast<int>(kind)];
}

void SetMessageOwner(MessageOwnerFn owner)
{
    g_messageOwner = owner;
}

const platform::Window* MessageOwner(RecordKind kind)
{
    return g_messageOwner ? g_messageOwner(kind) : nullptr;
}

int MakeEmptyRecord(RecordKind kind)
{
    const RecordKindInfo& info = KindInfo(kind);
    // Checked before allocating, so a refusal leaves nothing to release. With 18 portraits the new
    // one goes into slot 18 and the count becomes 19; the next call is refused.
    if (*info.count >= info.most) {
        platform::MessageBox(MessageOwner(kind), info.fullText, "Delete One And Try Again", platform::MB_OK);
        return 0;
    }
    const platform::HGLOBAL block = platform::GlobalAlloc(info.size);
    if (!block) {
        ShowOutOfMemory(kind, info.memoryCaption);
        return 0;
    }
    void* record = platform::GlobalLock(block);
    info.setEntry(*info.count, record);
    *info.selection = *info.count;
    ++*info.count;
    SetHandle(record, block);
    info.initialize(record);
    return 1;
}

void DeleteRecord(RecordKind kind)
{
    const RecordKindInfo& info = KindInfo(kind);
    const int selection = *info.selection;
    const int count = *info.count;
    // An index outside the table would release a stranger's block.
    if (selection < 0 || selection >= count)
        return;
    // Released before the shift below overwrites its slot. With five records and selection 2,
    // slots 3 and 4 move to 2 and 3, slot 4 is cleared and the count becomes 4.
    Release(info.entry(selection));
    for (int i = selection + 1; i < count; ++i)
        info.setEntry(i - 1, info.entry(i));
    info.setEntry(count - 1, nullptr);
    --*info.count;
    // Prints select their last record, or -1 when none is left. The other kinds keep the number,
    // which now names the record that moved down.
    if (info.selectLastAfterDelete)
        *info.selection = static_cast<std::int16_t>(*info.count - 1);
}

int MakeEmptyPortrait() { return MakeEmptyRecord(RecordKind::Portrait); }
int MakeEmptyPrint() { return MakeEmptyRecord(RecordKind::Print); }
int MakeEmptyContact() { return MakeEmptyRecord(RecordKind::Contact); }
int MakeEmptyImmunize() { return MakeEmptyRecord(RecordKind::Immunization); }
int MakeEmptyMedical() { return MakeEmptyRecord(RecordKind::MedicalTest); }
int MakeEmptyGrowth() { return MakeEmptyRecord(RecordKind::GrowthRecord); }

void DeletePortrait() { DeleteRecord(RecordKind::Portrait); }
void DeletePrint() { DeleteRecord(RecordKind::Print); }
void DeleteContact() { DeleteRecord(RecordKind::Contact); }
void DeleteImmunize() { DeleteRecord(RecordKind::Immunization); }
void DeleteMedical() { DeleteRecord(RecordKind::MedicalTest); }
void DeleteGrowth() { DeleteRecord(RecordKind::GrowthRecord); }

int MakeEmptyKidInfo()
{
    const platform::HGLOBAL block = platform::GlobalAlloc(sizeof(Personal));
    if (!block) {
        ShowOutOfMemory(RecordKind::Personal, "KidInfo");
        return 0;
    }
    // The old pointer is overwritten unseen, so an existing personal record has to be deleted
    // before this is called.
    KidInfo = static_cast<Personal*>(platform::GlobalLock(block));
    KidInfo->MemHandle = block;
    return 1;
}

void DeleteKidInfo()
{
    if (!KidInfo)
        return;
    Release(KidInfo);
    // The pointer would name a released block.
    KidInfo = nullptr;
}

void EmptyStore()
{
    DeleteKidInfo();
    for (const RecordKindInfo& info : RecordKinds) {
        // The count bounds this loop and is reset only after it, as it alone tells which slots
        // hold blocks.
        for (int i = 0; i < *info.count; ++i) {
            Release(info.entry(i));
            info.setEntry(i, nullptr);
        }
        *info.count = 0;
        *info.selection = -1;
    }
    // Whole texts, not just their first characters: the record file keeps
    // every byte of a text's width, and the next child's file must not carry
    // what is left of this child's texts.
    AllergyTxt = {};
    MarkTxt = {};
    HistTxt = {};
}
