// Start-up: Nurvel from its process start to the first paint of the portrait
// window of ex256clr.kid, reopened through nurvel.sys as at every start,
// against the bare Qt MDI program (BareMdi.cpp) painting the same photo.
// Both end at once after that paint (under NURVEL_EXIT_AFTER_PAINT), so a
// run's time is from its spawn to its end; its peak memory is the process's
// maximum resident size. The two run in turn, in a scratch folder made in
// the current folder with a copy of the data folder.
// With --x11, on the X server of DISPLAY (Xvfb), a run is from the spawn to
// the program's first visible window as xdotool finds it, which then ends
// the program. xdotool looks again only every half second: the figures are
// that coarse, and ratios of them come out nearer 1 than the offscreen ones.
//   nurvel_bench_startup [--x11] [RUNS]     (15 runs of each by default)
#include "bench/Report.h"
#include "platform/FileLock.h"
#include "platform/FileWatcher.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtCommon.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"
#include "store/Unicode.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QGuiApplication>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr char kRecordFile[] = "ex256clr.kid";
// A program that never paints is stopped after this long.
constexpr unsigned kTimeoutSeconds = 60;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

struct Program {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
};

struct Run {
    double wallMs;
    double cpuMs;
    double peakMiB;
};

double Milliseconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

// posix_spawn, unlike fork, does not copy this process's memory for the
// child to throw away at exec, which would add the same time to both.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& folder)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        Fail(std::string("cannot start ") + argv[0]);
    return child;
}

// Waits for the child's end, at most the timeout.
bool Ended(pid_t child)
{
    // The C++ declaration of pidfd_open is missing from this glibc's header.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    pollfd ended{pidfd, POLLIN, 0};
    const bool done = pidfd >= 0 && ::poll(&ended, 1, kTimeoutSeconds * 1000) == 1;
    if (pidfd >= 0)
        ::close(pidfd);
    return done;
}

Run Start(const Program& program, const std::string& folder, bool untilVisible)
{
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = Spawn(program.arguments, program.environment, folder);
    const std::string stopped = std::string(program.name) + " did not " +
                                (untilVisible ? "show a window" : "paint") + " within " +
                                std::to_string(kTimeoutSeconds) + " s; run it by hand in " + folder;
    if (untilVisible) {
        const pid_t watcher = Spawn({"xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                     std::to_string(child)},
                                    program.environment, folder);
        if (!Ended(watcher)) {
            ::kill(watcher, SIGKILL);
            ::kill(child, SIGKILL);
            Fail(stopped);
        }
        ::waitpid(watcher, nullptr, 0);
    } else if (!Ended(child)) {
        ::kill(child, SIGKILL);
        Fail(stopped);
    }
    const auto finished = std::chrono::steady_clock::now();
    if (untilVisible)
        ::kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        Fail("lost the child");
    // An ended Nurvel leaves its lock behind; the next start finds none, as
    // a family's start does, and never takes a process that came to have
    // the same id for another Nurvel holding the file.
    std::error_code ignored;
    fs::remove(platform::LockFileName(folder + "/" + kRecordFile), ignored);
    if (!untilVisible && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
        Fail(std::string(program.name) + " did not end after its first paint (status " +
             std::to_string(status) + "); run it by hand in " + folder);
    return {std::chrono::duration<double, std::milli>(finished - started).count(),
            Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The data folder's files, and nurvel.sys naming the example file, so that
// Nurvel reopens it as the file chosen last.
std::string MakeScratchFolder()
{
    char folderTemplate[] = "nurvel-startup-XXXXXX";
    if (!::mkdtemp(folderTemplate))
        Fail("cannot make a scratch folder here");
    const fs::path folder = fs::absolute(folderTemplate);
    for (const auto& entry : fs::directory_iterator(NURVEL_DATA_DIR))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), folder / entry.path().filename());
    std::ofstream system(folder / "nurvel.sys", std::ios::binary);
    const std::size_t length = std::strlen(kRecordFile);
    system.put(static_cast<char>(length & 0xFF)).put(static_cast<char>(length >> 8)) << kRecordFile;
    if (!system)
        Fail("cannot write nurvel.sys");
    return folder.string();
}

// The photo Nurvel opens on: the last portrait's.
std::string LastPhoto(const std::string& folder)
{
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) -> int {
        Fail(request.caption + ": " + request.text);
    });
    const std::string recordFile = folder + "/" + kRecordFile;
    if (CountChars(recordFile) > kFileNameChars)
        Fail("the scratch path is too long for a record file name");
    SetField(FileName, recordFile);
    LoadInitialData();
    if (NumPortrait == 0)
        Fail(std::string(kRecordFile) + " has no portrait");
    const std::string photo(FieldText(Portraits[NumPortrait - 1]->File));
    return photo.front() == '/' ? photo : folder + "/" + photo;
}

// Offscreen unless the run chose a platform, or the X server for --x11.
std::vector<std::string> Environment(const char* exitAfterPaint, bool x11)
{
    std::vector<std::string> environment;
    bool platformChosen = false;
    for (char** variable = environ; *variable; ++variable) {
        if (std::strncmp(*variable, "NURVEL_EXIT_AFTER_PAINT=", 24) == 0 ||
            (x11 && std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) == 0))
            continue;
        platformChosen = platformChosen || std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) == 0;
        environment.push_back(*variable);
    }
    if (x11)
        environment.push_back("QT_QPA_PLATFORM=xcb");
    else if (!platformChosen)
        environment.push_back("QT_QPA_PLATFORM=offscreen");
    if (exitAfterPaint)
        environment.push_back(std::string("NURVEL_EXIT_AFTER_PAINT=") + exitAfterPaint);
    return environment;
}

double MillisecondsOf(const std::function<void()>& work)
{
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// What Nurvel's start does that the bare program does not, each on its own
// in this process: the first time, as a start pays it, and the median of
// the runs after it; against Nurvel's start to paint.
void MeasureParts(const std::string& folder, int runs, double nurvelMs)
{
    static int argc = 1;
    static char name[] = "nurvel_bench_startup";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::string recordFile = folder + "/" + kRecordFile;
    platform::FileLock lock;
    platform::LockHolder holder;
    platform::FileWatcher watcher([] {});
    struct Part {
        const char* name;
        std::function<void()> run;
    };
    const Part parts[] = {
        {"accessibility factory installed", [] { platform::qt::InstallAccessibleFactory(); }},
        {"lock taken and given back",
         [&] {
             if (lock.Take(recordFile, holder) != platform::LockResult::Taken)
                 Fail("cannot lock " + recordFile);
             lock.Release();
         }},
        {"watcher set and stopped",
         [&] {
             watcher.Watch(recordFile);
             watcher.Stop();
         }},
        {"store emptied, record file loaded, base kept", [&] {
             EmptyStore();
             SetField(FileName, recordFile);
             LoadInitialData();
         }},
    };
    std::printf("%-48s %10s %10s %8s   (in this process)\n", "part of Nurvel's start", "first", "median",
                "share");
    for (const Part& part : parts) {
        const double first = MillisecondsOf(part.run);
        std::vector<double> times;
        for (int run = 0; run < runs; ++run)
            times.push_back(MillisecondsOf(part.run));
        std::printf("%-48s %7.3f ms %7.3f ms %7.1f%%\n", part.name, first, Median(times),
                    100 * first / nurvelMs);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    const bool x11 = argc > 1 && std::strcmp(argv[1], "--x11") == 0;
    if (x11) {
        --argc;
        ++argv;
    }
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    if (argc > 2 || runs < 1)
        Fail("usage: nurvel_bench_startup [--x11] [RUNS]");
    if (x11 && !std::getenv("DISPLAY"))
        Fail("--x11 needs an X server in DISPLAY (run it inside xvfb-run)");
    const std::string folder = MakeScratchFolder();
    // Under X each runs on until xdotool has seen its window.
    const char* exitAfterPaint = x11 ? nullptr : "Portrait";
    const Program programs[] = {
        {"bare", {NURVEL_BARE_MDI, LastPhoto(folder)}, Environment(exitAfterPaint, x11)},
        {"nurvel", {NURVEL_PROGRAM}, Environment(exitAfterPaint, x11)},
    };

    // A first run of each fills the caches; it is not counted.
    for (const Program& program : programs)
        Start(program, folder, x11);
    std::vector<Run> results[2];
    for (int run = 0; run < runs; ++run)
        for (int p = 0; p < 2; ++p)
            results[p].push_back(Start(programs[p], folder, x11));

    double wall[2], cpu[2], peak[2];
    std::printf("%-8s %14s %14s %16s   (medians of %d runs, %s)\n", "program",
                x11 ? "start to window" : "start to paint", "CPU time", "peak resident", runs,
                x11 ? "X server" : "offscreen");
    for (int p = 0; p < 2; ++p) {
        std::vector<double> w, c, m;
        for (const Run& r : results[p]) {
            w.push_back(r.wallMs);
            c.push_back(r.cpuMs);
            m.push_back(r.peakMiB);
        }
        wall[p] = Median(w);
        cpu[p] = Median(c);
        peak[p] = Median(m);
        std::printf("%-8s %11.1f ms %11.1f ms %12.1f MiB\n", programs[p].name, wall[p], cpu[p],
                    peak[p]);
    }
    const double ratio = wall[1] / wall[0];
    const double extra = peak[1] - peak[0];
    const double cpuRatio = cpu[1] / cpu[0];
    std::printf("\nnurvel / bare: %s %.2fx, target <=1.05x %s\n", x11 ? "start to window" : "start to paint",
                ratio, ratio <= 1.05 ? "met" : "NOT MET");
    std::printf("nurvel / bare: CPU time %.2fx, target <=1.05x %s\n", cpuRatio,
                cpuRatio <= 1.05 ? "met" : "NOT MET");
    std::printf("nurvel - bare: peak resident %+.1f MiB, target <=+4 MiB %s\n\n", extra,
                extra <= 4 ? "met" : "NOT MET");
    MeasureParts(folder, runs, wall[1]);
    PrintMachine(stdout);
    fs::remove_all(folder);
    return 0;
}
