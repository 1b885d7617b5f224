// The full record file the file benchmarks save and load: every table at its
// limit and every field full, as a long-kept record file is, in the words of
// one script.
#pragma once

#include <cstddef>
#include <span>
#include <string>

// Text of exactly `chars` characters: the words one after another from the
// `first`, round again as often as it takes, the last one cut.
std::string FullText(std::span<const char* const> words, std::size_t first, std::size_t chars);

// Empties the store and fills it: each record's fields (and the three texts)
// full with FullText, starting at a word of its own, so that no two records
// are alike.
void FillFullStore(std::span<const char* const> words);

// Words of a family's record that fit Windows-1252, each with the space
// after it.
extern const std::span<const char* const> kLatinWords;

std::string FileBytes(const std::string& path);
