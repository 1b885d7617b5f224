// The text fields of each record, by name, place and width: what the dump
// prints and what merging compares and takes over field by field.
#pragma once

#include <cstddef>
#include <span>

struct Field {
    const char* name;
    std::size_t offset;
    std::size_t width;
};

std::span<const Field> PersonalFields();
// The fields of a record kind, in record-file order (0 portraits ... 5
// growth records).
std::span<const Field> KindFields(int kind);
