// Nurvel's command-line commands timed two ways: their own functions in this
// process, output to memory, and the program started for each, output to
// /dev/null, to its end.
#pragma once

#include <benchmark/benchmark.h>

#include <ostream>
#include <string>
#include <vector>

using Command = int (*)(const std::string& path, std::ostream& out, std::ostream& err);

void InProcess(benchmark::State& state, const std::string* path, Command command);

// arguments[0] is the program.
void Program(benchmark::State& state, std::vector<std::string> arguments);
