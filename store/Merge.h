// Merging two versions of one child's records: three-way, when both grew
// from a version read before (a second writer of the same record file), and
// two-way, when a copy is folded into a file. Plain data: a record file's
// content in, a record file's content out.
#pragma once

#include "store/CarriedTexts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A record file's content taken apart: the personal record, every record of
// each kind in file order and the three texts, each as the store holds it
// in memory (its texts real, the record file's fixed bytes beside them).
struct StoreImage {
    std::string personal;
    std::array<std::vector<std::string>, 6> records;
    std::array<std::string, 3> texts;  // allergies, marks, history

    friend bool operator==(const StoreImage&, const StoreImage&) = default;
};

// Takes the content of a whole record file apart; nothing when it is cut
// short anywhere, the texts included, or a count is negative. The real
// texts the file carries behind the history text are taken in; other bytes
// there (an older, longer version written over, or a damaged block) do not
// count.
std::optional<StoreImage> ParseRecordFile(const std::string& bytes);

// Whether bytes are a record file no writer leaves: nothing but zero bytes
// (a file a crash or a sync tool filled with zeros), or not whole.
bool DamagedRecordFile(const std::string& bytes);
// The content of a record file that is not damaged; nothing for one that is.
std::optional<StoreImage> SoundRecordFile(const std::string& bytes);
// Whether disk, found where base was read before, is a damaged file rather
// than another writer's change: the personal record's texts all gone, or
// every record emptied where the base held texts. No writer empties the
// child's name, birth date and address and keeps nothing else in one go.
bool DamagedChange(const StoreImage& base, const StoreImage& disk);
// The record-file content of these records (a personal record of zero bytes
// when there is none), with the block of real texts when a field's text does
// not fit the fixed layout, handed to `put` a piece at a time: a save writes
// it without holding the whole file.
void PutRecordFile(const RecordsAt& records, const PutBytes& put);
// The same content of an image, whole.
std::string RecordFileBytes(const StoreImage& image);

// The store as an image, and the store made to hold an image (the counts
// limited as the create operations limit them). Each selection follows its
// record to where the image holds it, changed or not; it is -1 when the
// image no longer holds it.
StoreImage CurrentStore();
void ReplaceStore(const StoreImage& image);

// What the user has chosen: the store and each kind's selection in it.
struct Chosen {
    StoreImage store;
    std::array<std::int16_t, 6> selections;
};
Chosen WhatIsChosen();
// Each selection follows its record into the store as it is now: the other
// side may have moved or changed it, and what the user chose stays chosen.
// Where the record is gone, the selection stays at its place (-1 when the
// table is empty now).
void FollowChosen(const Chosen& chosen);

// Whether two images hold the same texts (bytes behind a field's NUL and
// the records' handles do not count).
bool SameContent(const StoreImage& a, const StoreImage& b);

struct MergeResult {
    StoreImage merged;
    // What could not be merged: the other side's personal record and texts
    // and the records that did not fit into a full table. Worth keeping
    // only when something is in it.
    StoreImage leftOver;
    std::array<int, 6> added{};    // records of the other side taken in, by kind
    std::array<int, 6> leftOut{};  // records of the other side that did not fit
    std::array<int, 6> bothChanged{};  // records changed on both sides, kept twice
    bool fieldsLost = false;       // a field of both sides changed, this side kept
    bool Complete() const { return !fieldsLost && leftOut == std::array<int, 6>{}; }
};

// Three-way: mine and theirs both grew from base. Record by record per
// table: a record added on either side is kept, a record changed or deleted
// on one side takes that change, a record changed on both sides keeps mine
// and theirs is added as a record of its own (into leftOver when the table
// is full). The personal record and the texts merge field by field, mine
// winning a field both changed.
MergeResult MergeThreeWay(const StoreImage& base, const StoreImage& mine, const StoreImage& theirs);

// Two-way: every record of copy that into lacks is added, up to each
// table's limit; fields of the personal record and texts empty in into take
// the copy's value.
MergeResult MergeTwoWay(const StoreImage& into, const StoreImage& copy);

// Whether two images hold the same child: the same name or birth date in
// their personal records, or a record in common.
bool SameChild(const StoreImage& a, const StoreImage& b);

// "2 portraits, 1 immunization", or "" when all counts are 0.
std::string DescribeCounts(const std::array<int, 6>& counts);
// What a two-way merge of the copy named copyName did, in one or two
// sentences: what was added and what did not fit.
std::string DescribeMerge(const MergeResult& result, const std::string& copyName);
// What a three-way merge of the file named fileName with another writer's
// changes did to the records, when it did more than take them in; what
// could not be merged was kept in keptIn, or was not kept when keptIn is
// empty. "" when there is nothing to say.
std::string DescribeSharedMerge(const MergeResult& result, const std::string& fileName, const std::string& keptIn);
