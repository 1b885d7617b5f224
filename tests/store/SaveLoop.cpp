// The writer the kill test kills. It builds a store in FOLDER and then
// follows one-letter commands on its input, answering on its output:
//   nurvel_save_loop FOLDER small|full
//   'A', 'B'  saves content 0 or 1 (record file and system file) and
//             answers 'd'
//   'a', 'b'  starts a writer process that saves the contents in turn,
//             beginning with 0 or 1, until it is killed; the writer sends
//             its process id (binary), then 'r' after every record-file
//             save and 's' after every system-file save
//   'w'       waits for that writer and answers 'k' when SIGKILL ended it
// A save that fails exits with its message on stderr. The writer is a copy
// of this process, so every kill finds the store built and a save going on.
#include "SaveStores.h"

#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "store/Dump.h"
#include "store/RecordFile.h"
#include "store/Text.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

using namespace save_test;

namespace {

StoreSize g_size = StoreSize::Small;

void Send(const void* bytes, std::size_t count)
{
    if (::write(STDOUT_FILENO, bytes, count) != static_cast<ssize_t>(count))
        std::_Exit(4);
}

void Send(char letter)
{
    Send(&letter, 1);
}

// Saves the content to the record file, then its name to the system file;
// progress tells of each file saved.
void Save(int content, void (*progress)(char))
{
    ShowContent(g_size, content);
    SetField(FileName, SaveName(content));
    if (!WriteNurvel())
        std::_Exit(3);
    progress('r');
    if (!WriteSystem())
        std::_Exit(3);
    progress('s');
}

[[noreturn]] void WriteInTurns(int first)
{
    const pid_t self = ::getpid();
    Send(&self, sizeof self);
    for (int content = first;; content ^= 1)
        Save(content, Send);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || ::chdir(argv[1]) != 0)
        return 2;
    g_size = std::string_view(argv[2]) == "full" ? StoreSize::Full : StoreSize::Small;
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        WriteMessageLine(std::cerr, request.caption, request.text);
        return platform::IDOK;
    });
    if (!BuildStore(g_size))
        return 3;

    pid_t writer = -1;
    char command;
    while (::read(STDIN_FILENO, &command, 1) == 1) {
        switch (command) {
        case 'A':
        case 'B':
            Save(command - 'A', [](char) {});
            Send('d');
            break;
        case 'a':
        case 'b':
            writer = ::fork();
            if (writer == 0)
                WriteInTurns(command - 'a');
            if (writer < 0)
                return 5;
            break;
        case 'w': {
            int status = 0;
            if (writer < 0 || ::waitpid(writer, &status, 0) != writer)
                return 5;
            writer = -1;
            Send(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 'k' : 'x');
            break;
        }
        default:
            return 2;
        }
    }
    return 0;
}
