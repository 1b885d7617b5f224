// The real texts a record file carries beside its fixed layout, for the
// fields whose Windows-1252 bytes only stand in for them (store/RealTexts.h
// has the block's bytes).
#pragma once

#include "store/RealTexts.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

// Every record of one child, wherever it is held: table 0 the personal
// record, 1 to 6 the kinds in record-file order, 7 the three texts (one
// Text each, named by the entry's field; its record is 0).
struct RecordsAt {
    std::array<std::vector<char*>, 8> tables;
};

// The records of the store.
RecordsAt StoreRecords();

// The block behind the three texts: no entries when those bytes are not a
// block (an older, longer file written over leaves such bytes), nothing
// when they are a damaged block.
std::optional<std::vector<RealText>> CarriedTexts(std::string_view afterTexts);

// Gives each field its real text where the field still holds the stand-in
// the entry was written with: a field a program knowing no block changed
// keeps that change. False, and nothing applied, when an entry names a
// record or a field that does not exist.
bool ApplyCarried(const std::vector<RealText>& entries, const RecordsAt& records);

// Every field read with TakeFixed that took no real text takes its text
// from its fixed bytes.
void TextsFromFixed(const RecordsAt& records);

// The entries for every field whose fixed bytes stand in for its text.
std::vector<RealText> GatherCarried(const RecordsAt& records);
