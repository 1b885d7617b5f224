// The record file as text, for the command line: what the program would
// load from a file, and every message it would show on the way.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Loads the record file at path (UTF-8, as the command line gives it) into
// the store as the program does, writes each message box as one line
// "CAPTION: TEXT" to err and the store as one JSON object to out, both in
// UTF-8. Returns 0 when no message was shown, 1 when one was. The store is
// left holding what was loaded and FileName names the file.
int DumpRecordFile(const std::string& path, std::ostream& out, std::ostream& err);

// The loading part of DumpRecordFile, for the other command-line tools:
// the same messages to err and the same result, nothing to out.
int LoadRecordFile(const std::string& path, std::ostream& err);

// Writes a message the program would show as the line "CAPTION: TEXT";
// both are Windows-1252, the line UTF-8.
void WriteMessageLine(std::ostream& err, std::string_view caption, std::string_view text);
