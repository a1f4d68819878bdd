#pragma once
// Runs the real program headless (or drawn offscreen) through the play harness, as a separate process
// (posix_spawn of the executable: a test process never forks while it may hold a graphics device), and hands
// back its trace. Each run gets a fresh folder as working directory and save area; runs started
// together share theirs.
//
//   const std::string trace = harness::RunGame("30 press vk_left\n300 watch global.score\n", 600);

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/engine/harness/process_progress.h"

extern char** environ;

namespace harness {

// A run's sanitizer settings in a sanitizer build, unless the test's own environment gives them:
// checked for its trace, not for the drivers' leaks.
inline constexpr const char* kRunSanitizerOptions = "ASAN_OPTIONS=detect_leaks=0:intercept_tls_get_addr=0";

struct RunOptions {
    // The executable: the game by default; tests of the harness itself use their fixture game.
    std::string program = SKYWARD_PATH;
    std::string script;
    // 0: no step limit (the script's "end" or the game ends the run).
    long long steps = 0;
    std::vector<std::string> extraArguments;
    // Drawn runs use the offscreen video driver instead of -headless and rasterise every frame (on
    // the software GL driver with its own threads, under the device's hold on their fences); a
    // headless run runs the same draw events without rasterising, and plays the same game.
    bool drawn = false;
    // Files placed in the save area before the run: path below the save area and bytes.
    std::vector<std::pair<std::string, std::string>> saveFiles;
    // The program runs from a folder of its own (links to it, the libraries and the music beside
    // it): the game keeps copies of its save files beside the program, and runs side by side must
    // not read each other's.
    bool ownProgramFolder = false;
    // Files placed beside the program before the run (with ownProgramFolder): name and bytes.
    std::vector<std::pair<std::string, std::string>> programFiles;
    // Paths given to -play and -tracefile instead of the run's own script and trace ("" for those).
    std::string playPath;
    std::string tracePath;
    // FIFOs made in the save area (paths below it) and beside the program before the run.
    std::vector<std::string> saveFifos;
    std::vector<std::string> programFifos;
    // A command the program runs under (its absolute path first, then its arguments).
    std::vector<std::string> wrapper;
    // Environment entries ("NAME=value") that replace the parent's and the run's own of that name.
    std::vector<std::string> environment;
    // XDG_DATA_HOME as a path from the run's folder; the save area is its "saves" folder whatever
    // this names.
    std::string dataHome = "saves";
    // Owners given to files beside the program once they are placed (as root only): name and uid.
    std::vector<std::pair<std::string, uid_t>> programFileOwners;
    // Modification times given to files beside the program once they are placed.
    std::vector<std::pair<std::string, std::filesystem::file_time_type>> programFileTimes;
    // The program folder is made read-only once its files are placed.
    bool readOnlyProgramFolder = false;
    // A signal sent to the program once, this many milliseconds after it started (0: none).
    int stopSignal = 0;
    int stopAfterMilliseconds = 0;
    // With a signal: sent once this holds (asked every few milliseconds from the start, and only
    // then the time above counts), instead of at a time.
    std::function<bool()> stopWhen;
    // A run is killed once its main thread has used this much processor time, or when it makes no
    // progress for this long or two minutes, whichever is shorter (process_progress.h): a slow
    // machine makes no run look hung. Its result and output say so and the test fails naming the run.
    // Long plays give themselves kLongPlayLimit.
    std::chrono::seconds timeLimit{std::chrono::minutes(5)};
};

// The time limit of a long play (a whole stage, the boss rush, the whole game, every ship), drawn
// runs among them.
inline constexpr std::chrono::seconds kLongPlayLimit{std::chrono::minutes(15)};

struct RunResult {
    // The exit status, or -1 when the process did not end normally.
    int exitCode = -1;
    // The largest resident set the process had, in kilobytes (0 when it was not waited for).
    long peakMemoryKilobytes = 0;
    // The run outlasted its time limit and was killed.
    bool stoppedAtTimeLimit = false;
    std::string trace;
    // Standard output and standard error together.
    std::string output;
    // The script's path in the run, as messages name it.
    std::string scriptPath;
    // The save area's files after the run, as saveFiles takes them for the next run.
    std::vector<std::pair<std::string, std::string>> savedFiles;
    // The files beside the program after the run (with ownProgramFolder), the program's own
    // libraries and music left out.
    std::vector<std::pair<std::string, std::string>> programFiles;
};

// How many times the part is in the text (a line a run's output says once, say).
inline size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace detail {

// Copying a program and starting one take turns: a run started from another thread while a copy is
// open for writing inherits the writing descriptor, and the copy then cannot be started while that
// run lives (ETXTBSY). A copy is needed where the temporary folder is on another file system than
// the build, so that no hard link can be made.
inline std::mutex& SpawnLock() {
    static std::mutex lock;
    return lock;
}

// The file linked into the folder, or copied there where no link can be made.
inline void LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::create_hard_link(from, to, error);
    if (!error) return;
    const std::lock_guard<std::mutex> turn(SpawnLock());
    std::filesystem::copy_file(from, to, error);
}

// The save area and, with ownProgramFolder, the program's own folder of a run, made in the folder;
// the program to start.
inline std::string PrepareFolder(const RunOptions& options, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path saves = folder / "saves";
    fs::create_directory(saves);
    for (const auto& [name, bytes] : options.saveFiles) {
        fs::create_directories((saves / name).parent_path());
        std::ofstream(saves / name, std::ios::binary) << bytes;
    }
    for (const std::string& name : options.saveFifos) {
        fs::create_directories((saves / name).parent_path());
        ::mkfifo((saves / name).c_str(), 0644);
    }
    if (!options.ownProgramFolder) return options.program;
    const fs::path from = fs::path(options.program).parent_path();
    const fs::path to = folder / "program";
    fs::create_directory(to);
    std::error_code error;
    for (const char* name : {"libnsfs.so", "libPVALP.so", "music.ini"}) {
        if (!fs::exists(from / name)) continue;
        LinkOrCopy(from / name, to / name);
    }
    fs::create_directory_symlink(from / "music", to / "music", error);
    const fs::path linked = to / fs::path(options.program).filename();
    LinkOrCopy(options.program, linked);
    for (const auto& [name, bytes] : options.programFiles)
        std::ofstream(to / name, std::ios::binary) << bytes;
    for (const auto& [name, time] : options.programFileTimes) fs::last_write_time(to / name, time, error);
    for (const auto& [name, owner] : options.programFileOwners)
        if (::chown((to / name).c_str(), owner, gid_t(-1)) != 0)
            ADD_FAILURE() << "could not give " << name << " away";
    for (const std::string& name : options.programFifos) ::mkfifo((to / name).c_str(), 0644);
    if (options.readOnlyProgramFolder)
        fs::permissions(to, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, error);
    return linked.string();
}

// One run of the program in the folder: its script, trace and output under the tag's names.
struct Started {
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
    bool stopSent = false;
    bool done = false;
    bool timedOut = false;
    int status = 0;
    StallWatch stall;
    std::chrono::steady_clock::time_point checked;
    struct rusage usage = {};
};

// Whether the run has used its time limit of processor time or has stopped advancing.
inline bool PastTimeLimit(Started& run, std::chrono::seconds limit) {
    const auto wall = std::chrono::steady_clock::now();
    if (wall - run.checked < std::chrono::milliseconds(250)) return false;
    run.checked = wall;
    const double progress = MainThreadSeconds(run.pid) + DescendantsMainThreadSeconds(run.pid);
    return progress >= double(limit.count()) || run.stall.Stalled(progress, wall);
}

inline Started Spawn(const RunOptions& options, const std::filesystem::path& folder, std::string program,
                     const std::string& tag, RunResult* result) {
    namespace fs = std::filesystem;
    Started started;
    const fs::path script = folder / ("input" + tag + ".play");
    const fs::path trace = folder / ("trace" + tag + ".txt");
    const fs::path output = folder / ("output" + tag + ".txt");
    std::ofstream(script, std::ios::binary) << options.script;
    result->scriptPath = script.string();
    std::vector<std::string> arguments = {
        program,      "-unpaced",
        "-play",      options.playPath.empty() ? script.string() : options.playPath,
        "-tracefile", options.tracePath.empty() ? trace.string() : options.tracePath};
    if (!options.drawn) arguments.insert(arguments.begin() + 1, "-headless");
    arguments.insert(arguments.begin(), options.wrapper.begin(), options.wrapper.end());
    if (options.steps > 0) {
        arguments.push_back("-steps");
        arguments.push_back(std::to_string(options.steps));
    }
    arguments.insert(arguments.end(), options.extraArguments.begin(), options.extraArguments.end());
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The parent's environment with a private save area, headless video and silent audio.
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0) environment.emplace_back(*e);
    environment.push_back("XDG_DATA_HOME=" + (folder / options.dataHome).string());
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) environment.push_back("SDL_VIDEODRIVER=offscreen");
    if (std::getenv("ALSOFT_DRIVERS") == nullptr) environment.push_back("ALSOFT_DRIVERS=null");
    if (std::getenv("ASAN_OPTIONS") == nullptr) environment.push_back(kRunSanitizerOptions);
    for (const std::string& entry : options.environment) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(environment, [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
        environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The program starts with the stop signals at their default action and none blocked, as from a
    // shell's foreground: a test command started in the background (whose SIGINT is ignored) would
    // otherwise lose a signal that comes before the program takes it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // In a process group of its own, which this program, its parent, keeps from being orphaned: a
    // run a test holds stopped (SIGSTOP) in this program's group would be hung up by the kernel
    // (SIGHUP, then SIGCONT) were that group left orphaned meanwhile, its starter gone.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    pid_t pid = 0;
    std::unique_lock<std::mutex> turn(SpawnLock());
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    turn.unlock();
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    started.started = std::chrono::steady_clock::now();
    started.stall = StallWatch(std::min<double>(double(options.timeLimit.count()), 120.0));
    started.stall.Start(0, started.started);
    started.stopSent = options.stopSignal == 0;
    if (spawned == 0) started.pid = pid;
    return started;
}

// Waits for every run, sending each its signal when due. A run past its time limit is killed rather
// than holding the suite.
inline void WaitAll(const std::vector<const RunOptions*>& options, std::vector<Started>* runs) {
    for (;;) {
        bool waiting = false;
        for (size_t k = 0; k < runs->size(); ++k) {
            Started& run = (*runs)[k];
            if (run.pid < 0 || run.done) continue;
            if (::wait4(run.pid, &run.status, WNOHANG, &run.usage) == run.pid) {
                run.done = true;
                continue;
            }
            waiting = true;
            const auto stop_at = run.started + std::chrono::milliseconds(options[k]->stopAfterMilliseconds);
            if (!run.stopSent && std::chrono::steady_clock::now() >= stop_at &&
                (!options[k]->stopWhen || options[k]->stopWhen())) {
                ::kill(run.pid, options[k]->stopSignal);
                run.stopSent = true;
            }
            if (PastTimeLimit(run, options[k]->timeLimit)) {
                ::kill(run.pid, SIGKILL);
                ::waitpid(run.pid, &run.status, 0);
                run.status = -1;
                run.done = true;
                run.timedOut = true;
            }
        }
        if (!waiting) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

inline void Collect(const RunOptions& options, const std::filesystem::path& folder, RunResult* result) {
    namespace fs = std::filesystem;
    const fs::path saves = folder / "saves";
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(saves, ignored))
        if (entry.is_regular_file())
            result->savedFiles.emplace_back(fs::relative(entry.path(), saves).string(),
                                            ReadWholeFile(entry.path()));
    if (!options.ownProgramFolder) return;
    fs::permissions(folder / "program", fs::perms::owner_write, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(folder / "program", ignored)) {
        const std::string name = fs::relative(entry.path(), folder / "program").string();
        if (!entry.is_regular_file() || entry.is_symlink() || name.rfind("lib", 0) == 0 ||
            name == "music.ini" || name == fs::path(options.program).filename())
            continue;
        result->programFiles.emplace_back(name, ReadWholeFile(entry.path()));
    }
}

}  // namespace detail

// Runs the programs at once, sharing one save area (and one program folder, when the first run
// has its own): the first run's files are placed before they start; each run has its own script,
// trace and output. The save area's and the program folder's files after all have ended are in
// every result.
inline std::vector<RunResult> RunTogether(const std::vector<RunOptions>& runs) {
    namespace fs = std::filesystem;
    std::vector<RunResult> results(runs.size());
    if (runs.empty()) return results;
    std::string pattern = (fs::temp_directory_path() / "play_harness_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return results;
    const fs::path folder = pattern;
    const std::string program = detail::PrepareFolder(runs.front(), folder);
    std::vector<detail::Started> started;
    std::vector<const RunOptions*> options;
    for (size_t k = 0; k < runs.size(); ++k) {
        const std::string tag = runs.size() == 1 ? "" : "_" + std::to_string(k + 1);
        started.push_back(detail::Spawn(
            runs[k], folder, runs.front().ownProgramFolder ? program : runs[k].program, tag, &results[k]));
        options.push_back(&runs[k]);
    }
    detail::WaitAll(options, &started);
    for (size_t k = 0; k < runs.size(); ++k) {
        const std::string tag = runs.size() == 1 ? "" : "_" + std::to_string(k + 1);
        if (started[k].done && WIFEXITED(started[k].status) && started[k].status != -1)
            results[k].exitCode = WEXITSTATUS(started[k].status);
        results[k].peakMemoryKilobytes = started[k].usage.ru_maxrss;
        results[k].trace = ReadWholeFile(folder / ("trace" + tag + ".txt"));
        results[k].output = ReadWholeFile(folder / ("output" + tag + ".txt"));
        if (started[k].timedOut) {
            results[k].stoppedAtTimeLimit = true;
            const std::string said = "The run was killed: it did not end within its time limit of " +
                                     std::to_string(runs[k].timeLimit.count()) +
                                     " s of processor time, or stopped advancing (" + program + " -play " +
                                     results[k].scriptPath + ")";
            results[k].output += "\n" + said + "\n";
            ADD_FAILURE() << said;
        }
        detail::Collect(runs.front(), folder, &results[k]);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return results;
}

inline RunResult Run(const RunOptions& options) {
    return RunTogether({options}).front();
}

// Whether the process is seen stopped within the time given (it may be another's child: a traced
// program); false as soon as it has ended.
inline bool WaitStopped(pid_t pid, std::chrono::milliseconds within = std::chrono::seconds(2)) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < until) {
        std::istringstream stat(ReadWholeFile("/proc/" + std::to_string(pid) + "/stat"));
        std::string id, command, state;
        stat >> id >> command >> state;
        if (state == "T" || state == "t") return true;
        if (state.empty() || state == "Z") return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The first line where two texts part ("" when they are the same), for a failure message: long
// traces are never compared by the test framework's own diff, which grows with their square.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream in_a(a), in_b(b);
    std::string line_a, line_b;
    for (int line = 1;; ++line) {
        const bool more_a = bool(std::getline(in_a, line_a)), more_b = bool(std::getline(in_b, line_b));
        if (!more_a && !more_b) return "";
        if (!more_a || !more_b || line_a != line_b)
            return "line " + std::to_string(line) + ": \"" + (more_a ? line_a : "<end>") + "\" against \"" +
                   (more_b ? line_b : "<end>") + "\"";
    }
}

// A digest line of the trace as a kept trace holds it: the ids left out, the instances' hashes
// one after the other ("digest <step> <state> <score> <medal> <threat> <rank> <count> <hashes>").
// Any other line is given back as it is.
inline std::string KeptDigest(const std::string& line) {
    if (line.rfind("digest ", 0) != 0) return line;
    std::istringstream words(line);
    std::string word, kept, hashes;
    for (int field = 0; words >> word; ++field) {
        if (field < 8) {
            kept += (field == 0 ? "" : " ") + word;
        } else {
            hashes += word.substr(word.find(':') + 1);
        }
    }
    return kept + " " + hashes;
}

// The instance the kept digest of a step first differs in: the one at that place by id in the
// trace's own digest of the step, named with its id and object from the trace's creation line.
inline std::string FirstDifferingInstance(const std::string& kept_line, const std::string& other_line,
                                          const std::string& trace) {
    const auto fields = [](const std::string& line) {
        std::vector<std::string> out;
        std::istringstream words(line);
        for (std::string word; words >> word;) out.push_back(word);
        return out;
    };
    const std::vector<std::string> a = fields(kept_line), b = fields(other_line);
    if (a.size() < 8 || b.size() < 8) return "";
    for (size_t f = 3; f < 7; ++f)
        if (a[f] != b[f]) {
            static const char* const kNames[] = {"score", "medal level", "threat level", "rank"};
            return std::string(kNames[f - 3]) + " " + a[f] + " against " + b[f];
        }
    const std::string hashes_a = a.size() > 8 ? a[8] : "", hashes_b = b.size() > 8 ? b[8] : "";
    size_t place = 0;
    while (place * 2 < hashes_a.size() && hashes_a.compare(place * 2, 2, hashes_b, place * 2, 2) == 0)
        ++place;
    if (hashes_a == hashes_b)
        return "an instance whose kept hash byte is the same (the whole state's differs)";
    // The trace's own digest of the step gives the id at that place.
    const std::string head = "digest " + a[1] + " ";
    const size_t at = trace.find("\n" + head);
    std::vector<std::string> own;
    if (at != std::string::npos) own = fields(trace.substr(at + 1, trace.find('\n', at + 1) - at - 1));
    if (own.size() <= 8 + place)
        return "instance " + std::to_string(place + 1) + " by id of " + b[7] + " kept, none in " + a[7] +
               " here";
    const std::string id = own[8 + place].substr(0, own[8 + place].find(':'));
    std::string object = "?";
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("create ", 0) != 0) continue;
        const std::vector<std::string> c = fields(line);
        if (c.size() > 3 && c[3] == id) object = c[2];
    }
    return "instance " + id + " (" + object + "), " + std::to_string(place + 1) + " by id of " + a[7];
}

// "" when a kept trace and the fixture it is checked against agree; otherwise the step where they
// first part and the two lines, and where a digest parts them, the first instance (or run value)
// that differs. `trace` is the whole trace the kept one was taken from.
inline std::string FirstDifferingState(const std::string& kept, const std::string& fixture,
                                       const std::string& trace) {
    std::istringstream in_a(kept), in_b(fixture);
    std::string a, b;
    for (int line = 1;; ++line) {
        const bool more_a = bool(std::getline(in_a, a)), more_b = bool(std::getline(in_b, b));
        if (!more_a && !more_b) return "";
        if (more_a && more_b && a == b) continue;
        std::string what, step;
        std::istringstream(more_a ? a : b) >> what >> step;
        const bool stepped = !step.empty() && step.find_first_not_of("0123456789") == std::string::npos;
        std::string out = "the trace parts from the kept one " + (stepped ? "at step " + step + " " : "") +
                          "(line " + std::to_string(line) + ")";
        if (more_a && more_b && a.rfind("digest ", 0) == 0 && b.rfind("digest ", 0) == 0 &&
            a.substr(0, a.find(' ', 7)) == b.substr(0, b.find(' ', 7)))
            out += ", first in " + FirstDifferingInstance(a, b, trace);
        const auto shown = [](const std::string& text) {
            return text.size() > 160 ? text.substr(0, 160) + "..." : text;
        };
        return out + ": \"" + (more_a ? shown(a) : "<end>") + "\" against \"" +
               (more_b ? shown(b) : "<end>") + "\"";
    }
}

// The trace of the real game run headless for the given steps under the script.
inline std::string RunGame(const std::string& script, long long steps) {
    RunOptions options;
    options.script = script;
    options.steps = steps;
    return Run(options).trace;
}

}  // namespace harness
