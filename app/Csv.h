// What the command line's CSV outputs share.
#pragma once

#include <string>
#include <string_view>

// A field quoted where it holds a comma, a quote or a line end.
inline std::string CsvField(std::string_view utf8)
{
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(utf8);
    std::string quoted = "\"";
    for (const char c : utf8) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}
