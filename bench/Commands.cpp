/*
 * Times a command either as a function call in this process or as a program started anew for each
 * iteration; a failure in either marks the benchmark as failed.
 */
#include "bench/Commands.h"

#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

void InProcess(benchmark::State& state, const std::string* path, Command command)
{
    std::ostringstream out, err;
    for (auto _ : state) {
        // Emptied in each iteration, so the text of earlier runs does not pile up.
        out.str({});
        if (command(*path, out, err) != 0)
            state.SkipWithError(("the command failed: " + err.str()).c_str());
        benchmark::DoNotOptimize(out.str().size());
    }
}

void Program(benchmark::State& state, std::vector<std::string> arguments)
{
    // These pointers lead into the strings of arguments, which must stay unchanged while argv is
    // used.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // Actions run in the order added: descriptor 1 must already be /dev/null when 2 is made
        // its copy.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t child = 0;
        const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // Waiting inside the loop makes the time cover the program's whole run.
        if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the program failed");
    }
}
