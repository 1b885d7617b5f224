// The help engine: shows topics of a help file by context number.
//
// A help file is UTF-8 text. A line "@topic NUMBER TITLE" starts a topic,
// the lines up to the next such line are its text, in paragraphs separated
// by blank lines; a line starting with "#" is a comment. A line "@contents"
// followed by topic numbers, one per line, gives the order of the contents
// (all topics in file order when absent).
#pragma once

#include <string_view>

namespace platform {

class Window;

constexpr unsigned HELP_CONTEXT = 0x0001;
constexpr unsigned HELP_QUIT = 0x0002;
constexpr unsigned HELP_INDEX = 0x0003;
constexpr unsigned HELP_HELPONHELP = 0x0004;

// The help file is looked for in the current directory, then in the
// program's data folder. False when the file or the topic is missing (the
// help window then says so).
bool WinHelp(Window* owner, std::string_view helpFile, unsigned command, unsigned long data);

}  // namespace platform
