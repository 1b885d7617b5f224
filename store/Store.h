// The record store: one child's records in memory, with their limits,
// counts and selections, and the operations that create and delete them.
#pragma once

#include "store/Records.h"

#include <cstddef>
#include <cstdint>

namespace platform {
class Window;
}

extern Personal* KidInfo;

extern Portrait* Portraits[20];
extern Print* Prints[15];
extern Contact* Contacts[10];
extern Immunization* Immunizations[32];
extern MedicalTest* MedicalTests[32];
extern GrowthRecord* GrowthRecords[32];

extern std::int16_t NumPortrait, NumPrint, NumContact, NumImmunize, NumMedical, NumGrowth;
extern std::int16_t SelPortrait, SelPrint, SelContact, SelImmunize, SelMedical, SelGrowth;

extern int ModPhoto, ModFeature, ModNarrative;

extern Text<100> AllergyTxt;
extern Text<100> MarkTxt;
extern Text<600> HistTxt;
// The record file's path, UTF-8: at most kFileNameChars characters.
inline constexpr std::size_t kFileNameChars = 79;
extern char FileName[TextBytes(kFileNameChars + 1)];

// The record kinds, in record-file order, and the personal record.
enum class RecordKind { Portrait, Print, Contact, Immunization, MedicalTest, GrowthRecord, Personal };

// The window that owns the messages about a kind: the kind's window when it
// is open, the frame otherwise (the frame always for Personal, which also
// stands for the record file as a whole); nullptr when there is none. The
// shell installs it; without one, messages have no owner.
using MessageOwnerFn = const platform::Window* (*)(RecordKind kind);
void SetMessageOwner(MessageOwnerFn owner);
const platform::Window* MessageOwner(RecordKind kind);

// Create operations: 1 when an empty record was appended and selected, 0
// when refused (full table or no memory; the message was shown).
int MakeEmptyPortrait();
int MakeEmptyPrint();
int MakeEmptyContact();
int MakeEmptyImmunize();
int MakeEmptyMedical();
int MakeEmptyGrowth();

// Delete operations: remove the record at the kind's selection, which the
// caller has made sure is a valid index.
void DeletePortrait();
void DeletePrint();
void DeleteContact();
void DeleteImmunize();
void DeleteMedical();
void DeleteGrowth();

// The personal record: 1 when created, 0 when memory ran out (message shown
// with the frame as owner).
int MakeEmptyKidInfo();
void DeleteKidInfo();

// Empties the store (all but closing the windows, which the frame does
// first): releases every block, counts 0, selections -1, texts empty.
// FileName is left as it is.
void EmptyStore();
