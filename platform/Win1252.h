// Windows-1252, the character set of the record file's fixed layout, and
// its conversion to and from UTF-8, the text of everything else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of a Windows-1252 byte; 0 for the five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), which read
// as U+FFFD when converted.
char32_t Win1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a code point, or nothing when it has none.
std::optional<unsigned char> UnicodeToWin1252(char32_t codePoint);

std::string Win1252ToUtf8(std::string_view win1252);

// Appends the UTF-8 bytes of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// Nothing when the UTF-8 text is malformed or holds a character that
// Windows-1252 cannot hold.
std::optional<std::string> Utf8ToWin1252(std::string_view utf8);

}  // namespace platform
