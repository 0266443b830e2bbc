// Times whole processes from exec to exit, side by side: each program given is started in turn,
// round after round, so that whatever else the machine does falls on all of them alike. Prints
// the median wall time and peak resident memory of each, and each one's ratio to the last of its
// group. Groups are separated by "--", so that two pairs (the game and its baseline on Linux, and
// the same two built for Windows under Wine) are timed in one run, alternating, each against its
// own baseline.
//
//   startup [--runs N] [--warm-up N] NAME=PROGRAM ... [-- NAME=PROGRAM ...]
//
// The peak resident memory is the kernel's high-water mark of the process's resident set, the
// VmHWM of /proc/PID/status, which wait4() hands back as ru_maxrss.
//
// Then each program of the first group runs once more with BENCH_SMAPS naming a file, into which
// it copies its /proc/self/smaps at its first frame (exit_at_first_frame.h): the shared libraries
// and plugins mapped then are printed, those that all map by name, and each program's others with
// the memory of theirs resident.
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Program {
    std::string name, path;
    std::vector<double> milliseconds, peakKiB;
};

struct Run {
    double milliseconds, peakKiB;
};

// A program and its arguments, separated by blanks.
Run runOnce(const std::string& command)
{
    std::vector<std::string> words;
    for (std::size_t start = 0; start < command.size();) {
        const std::size_t end = std::min(command.find(' ', start), command.size());
        if (end > start)
            words.push_back(command.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string& path = words.front();
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (const int error = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ)) {
        std::fprintf(stderr, "startup: cannot start %s: %s\n", path.c_str(), std::strerror(error));
        std::exit(2);
    }
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) {
        std::perror("startup: wait4");
        std::exit(2);
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup: %s failed (status %d)\n", path.c_str(), status);
        std::exit(2);
    }
    return { std::chrono::duration<double, std::milli>(end - start).count(),
        double(usage.ru_maxrss) };
}

// The shared objects mapped at the first frame of a run of command, each with its resident KiB.
std::map<std::string, long> librariesMapped(const std::string& command)
{
    char path[] = "/tmp/startup-smaps-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::perror("startup: mkstemp");
        std::exit(2);
    }
    close(fd);
    setenv("BENCH_SMAPS", path, 1);
    runOnce(command);
    unsetenv("BENCH_SMAPS");
    std::map<std::string, long> libraries;
    std::ifstream smaps(path);
    std::string line, current;
    while (std::getline(smaps, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first.empty())
            continue;
        if (first.back() != ':') { // a mapping's first line: range, perms, offset, device, inode, path
            std::string perms, offset, device, inode, file;
            words >> perms >> offset >> device >> inode >> file;
            current = file.find(".so") != std::string::npos ? file.substr(file.rfind('/') + 1) : "";
            if (!current.empty())
                libraries.emplace(current, 0);
        } else if (first == "Rss:" && !current.empty()) {
            long kib = 0;
            words >> kib;
            libraries[current] += kib;
        }
    }
    std::remove(path);
    return libraries;
}

void printLibraries(const std::vector<Program>& programs)
{
    std::vector<std::map<std::string, long>> mapped;
    for (const Program& program : programs)
        mapped.push_back(librariesMapped(program.path));
    std::set<std::string> common;
    for (const auto& library : mapped.front())
        if (std::all_of(mapped.begin(), mapped.end(),
                [&](const auto& m) { return m.count(library.first) > 0; }))
            common.insert(library.first);
    std::printf("shared libraries and plugins mapped at the first frame:\n  all %zu of them:", common.size());
    for (const std::string& name : common)
        std::printf(" %s", name.c_str());
    std::printf("\n");
    for (std::size_t i = 0; i < programs.size(); ++i) {
        long total = 0;
        for (const auto& [name, kib] : mapped[i])
            total += kib;
        std::printf("  %s (%zu, %ld KiB resident), besides:", programs[i].name.c_str(), mapped[i].size(), total);
        bool none = true;
        for (const auto& [name, kib] : mapped[i])
            if (!common.count(name)) {
                std::printf(" %s (%ld KiB)", name.c_str(), kib);
                none = false;
            }
        std::printf(none ? " none\n" : "\n");
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int numberAfter(int& i, int argc, char* argv[])
{
    if (++i >= argc) {
        std::fprintf(stderr, "startup: %s wants a number\n", argv[i - 1]);
        std::exit(2);
    }
    return std::atoi(argv[i]);
}

void printFigures(const std::vector<Program>& programs)
{
    // The fastest run is printed too: on a shared machine it moves less than the median.
    const auto fastest = [](const Program& program) {
        return *std::min_element(program.milliseconds.begin(), program.milliseconds.end());
    };
    const Program& last = programs.back();
    const double lastMs = median(last.milliseconds), lastKiB = median(last.peakKiB);
    for (const Program& program : programs) {
        const double ms = median(program.milliseconds), kib = median(program.peakKiB);
        std::printf("  %-16s %6.1f ms (fastest %5.1f)  %6.0f KiB peak", program.name.c_str(), ms,
            fastest(program), kib);
        if (&program != &last)
            std::printf("   %s/%s: time %.3f (fastest %.3f), memory %.3f", program.name.c_str(),
                last.name.c_str(), ms / lastMs, fastest(program) / fastest(last), kib / lastKiB);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char* argv[])
{
    int runs = 21, warmUp = 3;
    std::vector<std::vector<Program>> groups(1);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs")
            runs = numberAfter(i, argc, argv);
        else if (arg == "--warm-up")
            warmUp = numberAfter(i, argc, argv);
        else if (arg == "--")
            groups.emplace_back();
        else if (const auto equals = arg.find('='); equals != std::string::npos)
            groups.back().push_back({ arg.substr(0, equals), arg.substr(equals + 1), {}, {} });
        else {
            std::fprintf(stderr,
                "usage: startup [--runs N] [--warm-up N] NAME='PROGRAM [ARG...]' ... "
                "[-- NAME='PROGRAM [ARG...]' ...]\n");
            return 2;
        }
    }
    if (runs < 1 || std::any_of(groups.begin(), groups.end(), [](const auto& g) { return g.empty(); }))
        return 2;

    for (int round = 0; round < warmUp; ++round)
        for (const auto& group : groups)
            for (const Program& program : group)
                runOnce(program.path);
    for (int round = 0; round < runs; ++round) {
        for (auto& group : groups) {
            for (Program& program : group) {
                const Run run = runOnce(program.path);
                program.milliseconds.push_back(run.milliseconds);
                program.peakKiB.push_back(run.peakKiB);
            }
        }
    }

    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("start-up to first frame, %s, median of %d runs after %d to warm up:\n",
        platform ? platform : "default platform", runs, warmUp);
    for (const auto& group : groups) {
        if (&group != &groups.front())
            std::printf(" in the same rounds:\n");
        printFigures(group);
    }
    printLibraries(groups.front());
    return 0;
}
