// Runs a program as the command-line tests do: to its end, its output kept.
#pragma once

#include <string>
#include <vector>

struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Runs a program to its end (a minute at most) with the test's environment
// and the changes given as NAME=VALUE, or NAME= to remove one.
Finished RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment = {});
