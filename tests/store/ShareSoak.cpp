// Two writers on one record file, as two Nurvels that opened it anyway:
//   nurvel_share_soak FOLDER STEPS SEED
// makes FOLDER/soak.kid (a named child, two immunizations), then two
// processes each take STEPS random steps on it: add a record of their own
// to the immunizations, medical tests or growth records, change one of
// their own or delete one, each written as a Nurvel writes it. Before a
// step a writer mostly takes in what arrived, as the watcher does, and now
// and then replaces the file with its own content as a sync tool does (a
// copy beside it renamed over). A record of its own that a writer cannot
// find again was lost. At the end the file must hold the base and exactly
// the records both writers still own, and no message may have been shown.
// Prints one line of figures and exits 0 when nothing was lost.
#include "platform/FileLock.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "store/Fields.h"
#include "store/Merge.h"
#include "store/RecordFile.h"
#include "store/RecordKinds.h"
#include "store/SharedFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr char kFile[] = "soak.kid";
constexpr int kKinds[] = {3, 4, 5};  // immunizations, medical tests, growth records
// Of each kind, so that two writers never fill a table of 32.
constexpr int kMostOwned = 10;

using Owned = std::set<std::pair<int, std::string>>;

// A record's name: its first field.
std::string NameOf(int kind, int index)
{
    const Field& field = KindFields(kind)[0];
    return std::string(FieldText(static_cast<const char*>(RecordKinds[kind].entry(index)) + field.offset, field.width));
}

void SetName(int kind, int index, const std::string& name)
{
    const Field& field = KindFields(kind)[0];
    TextField(static_cast<char*>(RecordKinds[kind].entry(index)) + field.offset, field.width).Set(name);
}

int IndexOf(int kind, const std::string& name)
{
    for (int i = 0; i < *RecordKinds[kind].count; ++i)
        if (NameOf(kind, i) == name)
            return i;
    return -1;
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::_Exit(1);
}

void Write()
{
    if (!WriteNurvel())
        Fail("a write failed");
}

// One writer's run; what it still owns goes to out, one "KIND NAME" line
// each, then its count of changes taken in as "taken N".
[[noreturn]] void Writer(char who, int steps, unsigned seed, std::FILE* out)
{
    ShareRecordFile(true);
    SetField(FileName, kFile);
    LoadInitialData();
    std::mt19937 random(seed);
    Owned owned;
    int serial = 0;
    int takenIn = 0;
    for (int step = 0; step < steps; ++step) {
        if (random() % 4 != 0)
            takenIn += TakeInDiskChange();
        if (random() % 20 == 0) {
            // A sync tool's replace carries the file's own content; it goes
            // in a writers' turn so that it never carries an older one.
            const platform::WriteTurn turn(kFile);
            const std::optional<std::string> bytes = ReadWholeFile(kFile);
            if (!bytes || !SaveWhole(kFile, *bytes))
                Fail("the sync-style replace failed");
        }
        const int kind = kKinds[random() % 3];
        std::vector<std::string> mine;
        for (const auto& [k, name] : owned)
            if (k == kind)
                mine.push_back(name);
        for (const std::string& name : mine)
            if (IndexOf(kind, name) < 0)
                Fail(std::string(1, who) + ": " + name + " was lost before step " + std::to_string(step));
        const unsigned what = random() % 3;
        if (mine.empty() || (what == 0 && static_cast<int>(mine.size()) < kMostOwned)) {
            if (!MakeEmptyRecord(RecordKinds[kind].kind))
                Fail("a table was full");
            const std::string name = who + std::to_string(serial++);
            SetName(kind, *RecordKinds[kind].count - 1, name);
            owned.emplace(kind, name);
        } else {
            const std::string& name = mine[random() % mine.size()];
            const int index = IndexOf(kind, name);
            owned.erase({kind, name});
            if (what == 1) {
                const std::string changed = who + std::to_string(serial++);
                SetName(kind, index, changed);
                owned.emplace(kind, changed);
            } else {
                *RecordKinds[kind].selection = static_cast<std::int16_t>(index);
                DeleteRecord(RecordKinds[kind].kind);
            }
        }
        Write();
    }
    for (const auto& [kind, name] : owned)
        std::fprintf(out, "%d %s\n", kind, name.c_str());
    std::fprintf(out, "taken %d\n", takenIn);
    std::fclose(out);
    std::_Exit(0);
}

struct Started {
    pid_t pid = -1;
    std::FILE* from = nullptr;
};

Started Start(char who, int steps, unsigned seed)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        Fail("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        Writer(who, steps, seed, ::fdopen(pipe[1], "w"));
    }
    ::close(pipe[1]);
    return {pid, ::fdopen(pipe[0], "r")};
}

// What a writer still owns, and how many changes it took in.
std::pair<Owned, int> Finish(const Started& writer)
{
    Owned owned;
    int takenIn = 0;
    char line[128];
    while (std::fgets(line, sizeof line, writer.from)) {
        int kind = 0;
        char name[64];
        if (std::sscanf(line, "taken %d", &takenIn) == 1)
            continue;
        if (std::sscanf(line, "%d %63s", &kind, name) == 2)
            owned.emplace(kind, name);
    }
    std::fclose(writer.from);
    int status = 0;
    if (::waitpid(writer.pid, &status, 0) != writer.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("a writer failed");
    return {owned, takenIn};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || ::chdir(argv[1]) != 0)
        return 2;
    const int steps = std::atoi(argv[2]);
    const auto seed = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        Fail("message shown: " + request.caption + ": " + request.text);
        return platform::IDOK;
    });
    EmptyStore();
    if (!MakeEmptyKidInfo() || !MakeEmptyImmunize() || !MakeEmptyImmunize())
        Fail("no memory");
    SetField(KidInfo->Name, "Ann");
    SetField(Immunizations[0]->Vaccine, "base0");
    SetField(Immunizations[1]->Vaccine, "base1");
    SetField(FileName, kFile);
    Write();
    EmptyStore();

    const auto start = std::chrono::steady_clock::now();
    const Started a = Start('a', steps, seed * 2);
    const Started b = Start('b', steps, seed * 2 + 1);
    const auto [ownedA, takenA] = Finish(a);
    const auto [ownedB, takenB] = Finish(b);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    Owned expected = ownedA;
    expected.insert(ownedB.begin(), ownedB.end());
    expected.emplace(3, "base0");
    expected.emplace(3, "base1");
    const std::optional<std::string> bytes = ReadWholeFile(kFile);
    const std::optional<StoreImage> image = bytes ? ParseRecordFile(*bytes) : std::nullopt;
    if (!image)
        Fail("the record file is damaged");
    Owned found;
    std::size_t records = 0;
    for (const int kind : kKinds) {
        for (const std::string& record : image->records[kind]) {
            const Field& field = KindFields(kind)[0];
            found.emplace(kind, std::string(field.In(record.data())));
            ++records;
        }
    }
    std::size_t lost = 0;
    for (const auto& [kind, name] : expected) {
        if (!found.contains({kind, name})) {
            std::fprintf(stderr, "lost: kind %d, %s\n", kind, name.c_str());
            ++lost;
        }
    }
    std::size_t extra = 0;
    for (const auto& [kind, name] : found) {
        if (!expected.contains({kind, name})) {
            std::fprintf(stderr, "extra: kind %d, %s\n", kind, name.c_str());
            ++extra;
        }
    }
    std::printf("steps %d x 2, %.2f s, %.0f writes/s, taken in %d + %d, records %zu, expected %zu, lost %zu, "
                "extra %zu\n",
                steps, seconds, 2 * steps / seconds, takenA, takenB, records, expected.size(), lost, extra);
    return found == expected && records == expected.size() ? 0 : 1;
}
