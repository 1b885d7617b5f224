// What sets the six record kinds apart, for the code that treats them alike:
// the create and delete operations, the record file and its dump.
#pragma once

#include "store/Store.h"

#include <cstddef>
#include <cstdint>

struct RecordKindInfo {
    RecordKind kind;
    std::size_t size;          // bytes of one record in memory
    std::size_t fileSize;      // bytes of one record in the record file
    std::int16_t most;         // the limit the create operation enforces
    std::int16_t* count;
    std::int16_t* selection;
    const char* fullText;      // shown with "Delete One And Try Again"
    const char* memoryCaption; // caption of "Can't allocate memory"
    void* (*entry)(int index);
    void (*setEntry)(int index, void* record);
    void (*initialize)(void* record);
    bool selectLastAfterDelete;
};

// In record-file order: portraits, fingerprint cards, contacts,
// immunizations, medical tests, growth records.
extern const RecordKindInfo RecordKinds[6];

const RecordKindInfo& KindInfo(RecordKind kind);

// The create and delete operations of any kind.
int MakeEmptyRecord(RecordKind kind);
void DeleteRecord(RecordKind kind);
