// Text is UTF-8 in memory; Windows-1252 only in the record file's fixed
// layout. These are the conversions between the two, the cleaning of what a
// person enters, and the readable Windows-1252 stand-in of a text that does
// not fit it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A field's text as the record file's fixed layout reads it: Windows-1252
// bytes to UTF-8, where the five bytes Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the C1 code point of the same value, so that
// a field nobody changed is written back with its own bytes.
std::string FixedToText(std::string_view win1252);

// Whether FixedToText(win1252) is utf8, without making it: a save asks this
// of every field.
bool FixedReadsAs(std::string_view win1252, std::string_view utf8);

// The Windows-1252 bytes of text when every code point has one (the C1 code
// points of the five undefined bytes included); nothing otherwise, also for
// malformed UTF-8.
std::optional<std::string> TextToFixed(std::string_view utf8);

// What a person's typed, pasted or dropped text is kept as: malformed UTF-8
// replaced by U+FFFD, normalized to NFC, control characters left out (C0, C1
// and U+007F; CR and LF are kept only when keepLineBreaks), then cut to at
// most maxChars code points.
std::string CleanText(std::string_view utf8, std::size_t maxChars, bool keepLineBreaks);

// Code points in valid UTF-8 (the lead bytes of any other).
std::size_t CountChars(std::string_view utf8);

bool ValidUtf8(std::string_view bytes);

// At most maxChars code points of utf8, cut on a code point boundary.
std::string_view CutChars(std::string_view utf8, std::size_t maxChars);

// The readable Windows-1252 stand-in of a text for a field of `width` bytes
// (NUL not counted): characters Windows-1252 has stay, runs of characters it
// lacks are transliterated to Latin and then to ASCII ("Łucja" -> "Lucja",
// "Иван" -> "Ivan", "王小明" -> "wang xiao ming"), anything still outside
// Windows-1252 (and NUL) becomes '?', and the result is cut to width bytes.
// The transliterator is made on the first call (slow: ICU compiles its
// rules) and the transliterations of texts seen before are remembered, as a save
// asks for every stand-in again. Safe to call from any thread; calls from
// several threads take turns.
std::string StandIn(std::string_view utf8, std::size_t width);
