// The text fields of each record, by name, place and width: what the dump
// prints, what merging compares and takes over field by field, and how a
// record meets its fixed layout in the record file.
#pragma once

#include "store/Text.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct Field {
    const char* name;
    std::size_t offset;      // of its Text in the record
    std::size_t width;       // record-file bytes, the NUL included
    std::size_t fileOffset;  // in the record's fixed layout

    std::string_view In(const void* record) const
    {
        return TextAt(static_cast<const char*>(record) + offset, width);
    }
    TextField Of(void* record) const { return {static_cast<char*>(record) + offset, width}; }
};

std::span<const Field> PersonalFields();
// The fields of a record kind, in record-file order (0 portraits ... 5
// growth records).
std::span<const Field> KindFields(int kind);
// The three texts, each one field of its own Text (allergies, marks,
// history), at offset 0.
std::span<const Field> TextFields();

// All a record's fields hold, their fixed bytes whole and their texts:
// what a round trip through the record file keeps.
std::string HeldContent(std::span<const Field> fields, const void* record);

// A record's fields from the first `count` bytes of its fixed layout (a
// record cut short keeps what its fields held past the cut), and back.
void ReadFixedRecord(std::span<const Field> fields, const char* bytes, std::size_t count, void* record);
// The same in two steps (TextField::TakeFixed).
void TakeFixedRecord(std::span<const Field> fields, const char* bytes, std::size_t count, void* record);
void WriteFixedRecord(std::span<const Field> fields, const void* record, char* bytes);
