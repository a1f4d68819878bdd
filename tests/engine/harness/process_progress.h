#pragma once
// How far a test and the programs it started have got, in processor time rather than wall time, so
// that a slow or busy machine does not make a case that still advances look hung.
//
// The progress of a process is the processor time of its main thread (where the game's frame and a
// test's body run): idle helper threads (audio mixing, timers) never count as progress, and a
// process whose main thread sleeps or waits forever stops advancing.

#include <dirent.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace harness {

// The fields of /proc/<pid>/stat (or of one of its threads) that tell the parent and the processor
// time, in seconds; false when the process is gone.
struct ProcessTimes {
    pid_t parent = 0;
    double own = 0;       // user and system time of the process (or thread)
    double children = 0;  // of its children that it has waited for
};

inline bool ReadProcessTimes(const std::string& stat_path, ProcessTimes* out) {
    FILE* file = std::fopen(stat_path.c_str(), "r");
    if (file == nullptr) return false;
    char text[1024];
    const size_t got = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[got] = '\0';
    // The command name may hold spaces and parentheses: the fields start after its last ')'.
    const char* rest = std::strrchr(text, ')');
    if (rest == nullptr) return false;
    char state = 0;
    long parent = 0;
    unsigned long long utime = 0, stime = 0;
    long long cutime = 0, cstime = 0;
    if (std::sscanf(rest + 1, " %c %ld %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %lld %lld", &state,
                    &parent, &utime, &stime, &cutime, &cstime) != 6)
        return false;
    static const double tick = double(sysconf(_SC_CLK_TCK));
    out->parent = pid_t(parent);
    out->own = double(utime + stime) / tick;
    out->children = double(cutime + cstime) / tick;
    return true;
}

// Every live process started by `root`, at any depth.
inline std::vector<pid_t> Descendants(pid_t root) {
    std::unordered_map<pid_t, std::vector<pid_t>> children;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (pid <= 0 || *end != '\0') continue;
            ProcessTimes times;
            if (ReadProcessTimes("/proc/" + std::string(entry->d_name) + "/stat", &times))
                children[times.parent].push_back(pid_t(pid));
        }
        closedir(proc);
    }
    std::vector<pid_t> found;
    std::vector<pid_t> open = {root};
    while (!open.empty()) {
        const pid_t parent = open.back();
        open.pop_back();
        for (pid_t child : children[parent]) {
            found.push_back(child);
            open.push_back(child);
        }
    }
    return found;
}

// The processor time of one process's main thread, in seconds (0 once it is gone).
inline double MainThreadSeconds(pid_t pid) {
    ProcessTimes times;
    const std::string id = std::to_string(pid);
    return ReadProcessTimes("/proc/" + id + "/task/" + id + "/stat", &times) ? times.own : 0;
}

// The processor time of the main threads of every live process below `root`.
inline double DescendantsMainThreadSeconds(pid_t root) {
    double total = 0;
    for (pid_t child : Descendants(root)) total += MainThreadSeconds(child);
    return total;
}

// Tells a stall: progress that grew by less than a second in two minutes (and as much in
// proportion for another limit) over the last `limit` seconds.
class StallWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit StallWatch(double limit = 120) : limit_(limit) {}

    double limit() const { return limit_; }

    void Start(double progress, Clock::time_point now) {
        mark_ = progress;
        marked_ = now;
    }

    bool Stalled(double progress, Clock::time_point now) {
        if (progress - mark_ >= limit_ / 120.0) Start(progress, now);
        return std::chrono::duration<double>(now - marked_).count() >= limit_;
    }

private:
    double limit_;
    double mark_ = 0;  // the progress when it last advanced, and when that was
    Clock::time_point marked_ = Clock::now();
};

inline double ClockSeconds(clockid_t clock) {
    timespec now{};
    return clock_gettime(clock, &now) == 0 ? double(now.tv_sec) + double(now.tv_nsec) * 1e-9 : 0;
}

// The progress of this process and of everything it started: its main thread's processor time, the
// main threads' of the live processes below it, and all the time of those it has waited for (a
// child that ends has advanced). It only grows while work is done.
class TreeProgress {
public:
    // Called on the process's main thread.
    TreeProgress() {
        if (pthread_getcpuclockid(pthread_self(), &main_clock_) != 0) main_clock_ = CLOCK_PROCESS_CPUTIME_ID;
    }

    double Seconds() const {
        double total = ClockSeconds(main_clock_);
        rusage waited{};
        if (getrusage(RUSAGE_CHILDREN, &waited) == 0)
            total += double(waited.ru_utime.tv_sec + waited.ru_stime.tv_sec) +
                     double(waited.ru_utime.tv_usec + waited.ru_stime.tv_usec) * 1e-6;
        return total + DescendantsMainThreadSeconds(getpid());
    }

private:
    clockid_t main_clock_ = CLOCK_PROCESS_CPUTIME_ID;
};

}  // namespace harness
