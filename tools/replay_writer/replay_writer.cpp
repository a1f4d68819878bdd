// Writes the play script of a standard-mode run from boot to the title again that plays as a good
// player: the ship dodges and gathers coins, so that the medal level climbs and stays high.
//
//   replay_writer <script out> [--jobs N]
//
// The game runs headless in this process. At each decision point the process forks copies that
// each hold one candidate of keys for a segment and then one of a few continuations, and report
// through a pipe whether the ship lived and how many coins it took; the best candidate is played
// in this process and its keys are appended to the script. When no candidate lives through its
// segment, the writer goes back: each decision point is kept as a forked copy stopped on a pipe,
// and one of the last few is woken to choose again without the keys that led into the trouble;
// only when that fails a few times over does it bomb or lose the ship. The game is deterministic,
// so the real program replaying the script plays the same run. The script holds key input only,
// and one `set` that raises the lives at the first stage.

#include <SDL2/SDL.h>
#include <epoxy/egl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/play_trace.h"
#include "engine/code/script_value.h"
#include "engine/event/game_run.h"
#include "engine/harness/play_harness.h"
#include "engine/harness/play_script.h"
#include "engine/object/instance.h"
#include "engine/object/instance_store.h"
#include "engine/object/object_table.h"
#include "engine/room/room_table.h"
#include "engine/run/main_loop.h"
#include "engine/runner/command_line_parse.h"
#include "engine/runner/runner.h"
#include "engine/runner/startup.h"
#include "engine/support/runner_paths.h"
#include "platform/window/game_window.h"
#include "platform/window/process_messages.h"
#include "tests/game_runs/run_start.h"

// Last: the X headers define names that others use.
#include <epoxy/glx.h>

const GameDescriptor& GameDescriptor_Get();

namespace {

// Steps a candidate holds its keys, and the look-ahead after it.
constexpr int kSegment = 20, kLookAhead = 60;
// The lives the first stage starts with, so that a death never ends the run.
constexpr int kLives = 99;
// The ending's pages and the credits read before SHOT.
constexpr int64_t kCreditsAt = 4 * 600, kCreditsRead = 3600;
// A step far past any run: the script's own end is inserted before it, so that the harness knows
// from the start that the run has an end of its own, as the replayed script does.
constexpr int64_t kFarEnd = 100000000;

// The held movement keys, one bit each.
enum Key : unsigned { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };
const char* const kKeyNames[4] = {"vk_left", "vk_right", "vk_up", "vk_down"};
const char* const kBombKey = "x";

// The nine ways to hold the arrows: still and the eight directions.
const unsigned kMoves[9] = {0,           kLeft,        kRight,        kUp,           kDown,
                            kLeft | kUp, kRight | kUp, kLeft | kDown, kRight | kDown};

// ---- What the game did, seen through the trace's hooks.

struct Seen {
    std::string room;
    int64_t roomStep = -1;
    // Creations of the watched objects in the last step, by name.
    std::vector<std::string> created;
    int deaths = 0;
} g_seen;

const std::vector<std::string> kWatchedObjects = {"obj_ctrl_clear", "obj_ctrl_continue", "obj_ctrl_gameover",
                                                  "obj_player_dead"};

void OnCreated(const CInstance* instance) {
    const char* name = Object_GetName(instance->object_index);
    if (name == nullptr) return;
    if (std::strcmp(name, "obj_player_dead") == 0) ++g_seen.deaths;
    for (const std::string& watched : kWatchedObjects)
        if (watched == name) g_seen.created.push_back(name);
}
void OnDestroyed(const CInstance*) {}
void OnRoom(int32_t room) {
    const char* name = Room_GetName(room);
    g_seen.room = name != nullptr ? name : "";
    g_seen.roomStep = PlayHarness_Step();
}
void OnSound(int32_t, bool) {}
void OnError(const char* message) {
    std::fprintf(stderr, "game error at step %lld: %.*s\n", static_cast<long long>(PlayHarness_Step()),
                 int(std::strcspn(message, "\r\n")), message);
}

double Number(const std::string& expression) {
    ScriptValue value;
    PlayHarness_Evaluate(expression, &value);
    double number = NAN;
    if (value.kind_of() == VALUE_REAL) number = value.real;
    if (value.kind_of() == VALUE_INT32) number = value.i32;
    if (value.kind_of() == VALUE_INT64) number = double(value.i64);
    if (value.kind_of() == VALUE_BOOL) number = value.real;
    value_release(&value);
    return number;
}

// How near the nearest enemy bullet is to the ship, up to a distance that counts as clear.
double Clearance() {
    constexpr double kClear = 48;
    static const int32_t ship = Object_FindByName("obj_player"),
                         bullet = Object_FindByName("obj_bullettarget");
    const auto first = [](int32_t object, auto visit) {
        TargetIterator it;
        with_iterator_init(&it, object, nullptr, nullptr, false);
        for (CInstance* i = with_iterator_current(&it); i != nullptr;
             with_iterator_next(&it), i = with_iterator_current(&it))
            if (i->is_live() && !visit(i)) return;
    };
    const CInstance* player = nullptr;
    first(ship, [&](const CInstance* i) {
        player = i;
        return false;
    });
    if (player == nullptr) return kClear;
    double nearest = kClear;
    first(bullet, [&](const CInstance* i) {
        nearest = std::min<double>(nearest, std::hypot(i->x() - player->x(), i->y() - player->y()));
        return true;
    });
    return nearest;
}

// ---- The script: every command is both written out and fed to the running game.

struct Line {
    int64_t step;
    std::string text;
};
std::vector<Line> g_lines;

// Adds a command at a step after the current one; commands of one step keep their order.
void Add(int64_t step, const std::string& text, bool record = true) {
    PlayScript parsed;
    std::string error;
    if (!PlayScript_Parse(std::to_string(step) + " " + text + "\n", "writer", &parsed, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    PlayHarness_InsertCommand(parsed.commands.front());
    if (!record) return;
    const auto line = std::upper_bound(g_lines.begin(), g_lines.end(), step,
                                       [](int64_t s, const Line& l) { return s < l.step; });
    g_lines.insert(line, {step, text});
}

void Tap(int64_t step, const std::string& key, bool record = true) {
    Add(step, "press " + key, record);
    Add(step + 3, "release " + key, record);
}

// Presses and releases at a step that turn the held arrows from one set into another.
void HoldKeys(int64_t step, unsigned from, unsigned to, bool record) {
    for (int k = 0; k < 4; ++k) {
        const unsigned bit = 1u << k;
        if ((from & bit) == (to & bit)) continue;
        Add(step, std::string((to & bit) != 0 ? "press " : "release ") + kKeyNames[k], record);
    }
}

void Watch(int64_t step, std::initializer_list<const char*> globals) {
    for (const char* name : globals) Add(step, std::string("watch global.") + name);
}

void Step() {
    g_seen.created.clear();
    run_main_tick();
    ProcessMessages();
}

bool Running() {
    return game_running() == 1;
}

// ---- The search.

struct Outcome {
    int deathsInSegment = 0, deaths = 0;
    double coinsInSegment = 0, coins = 0;
    // How far the ship ends from the lower middle of the view, where coins fall and shots reach.
    double offCentre = 0;
    // The nearest an enemy bullet came during the segment.
    double clearance = 0;
    // The steps played before the first death, all of them when none came.
    int lived = 0;
};

struct Job {
    unsigned candidate, followUp;
    // BOMB tapped at the segment's start.
    bool bomb;
    Outcome outcome;
};

// In a forked copy: the candidate, then the continuation; what came of them.
Outcome TryInChild(unsigned held, const Job& job) {
    const int64_t t = PlayHarness_Step();
    const int deaths0 = g_seen.deaths;
    const double coins0 = Number("global.coinrun");
    HoldKeys(t + 1, held, job.candidate, false);
    if (job.bomb) Tap(t + 1, kBombKey, false);
    HoldKeys(t + kSegment + 1, job.candidate, job.followUp, false);
    Outcome outcome;
    outcome.clearance = Clearance();
    for (int i = 0; i < kSegment + kLookAhead && Running(); ++i) {
        Step();
        if (g_seen.deaths == deaths0) outcome.lived = i + 1;
        if (i < kSegment) outcome.clearance = std::min(outcome.clearance, Clearance());
        if (i == kSegment - 1) {
            outcome.deathsInSegment = g_seen.deaths - deaths0;
            outcome.coinsInSegment = Number("global.coinrun") - coins0;
        }
    }
    outcome.deaths = g_seen.deaths - deaths0;
    outcome.coins = Number("global.coinrun") - coins0;
    const double x = Number("obj_player.x") - Number("global.xview") - 120;
    const double y = Number("obj_player.y") - Number("global.yview") - 250;
    outcome.offCentre = std::isnan(x) || std::isnan(y) ? 1000 : std::hypot(x, y * 0.5);
    return outcome;
}

std::string g_scratch;
int g_jobs = 5;

// A forked copy of this process with a pipe between the two (output flushed first, so that
// neither prints the other's); the writer stops where either cannot be made.
pid_t ForkWithPipe(int fds[2]) {
    std::fflush(stdout);
    std::fflush(stderr);
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    return pid;
}

// Runs every job in a forked copy of the game, at most g_jobs at once.
void RunJobs(unsigned held, std::vector<Job>* jobs) {
    std::map<pid_t, std::pair<size_t, int>> running;
    size_t next = 0;
    while (next < jobs->size() || !running.empty()) {
        while (next < jobs->size() && int(running.size()) < g_jobs) {
            int fds[2];
            const pid_t pid = ForkWithPipe(fds);
            if (pid == 0) {
                close(fds[0]);
                // The copy saves nothing where the writer saves.
                SavePrefix_Set(g_scratch.c_str());
                const Job& job = (*jobs)[next];
                const Outcome outcome = TryInChild(held, job);
                const ssize_t written = write(fds[1], &outcome, sizeof outcome);
                _exit(written == ssize_t(sizeof outcome) ? 0 : 1);
            }
            close(fds[1]);
            running[pid] = {next++, fds[0]};
        }
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        const auto found = running.find(done);
        if (found == running.end()) continue;
        const auto [index, fd] = found->second;
        Outcome outcome;
        const ssize_t got = read(fd, &outcome, sizeof outcome);
        close(fd);
        running.erase(found);
        if (got != ssize_t(sizeof outcome) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "a forked try failed at step %lld\n",
                         static_cast<long long>(PlayHarness_Step()));
            std::exit(1);
        }
        (*jobs)[index].outcome = outcome;
    }
}

// Higher is better: a segment lived through, then the look-ahead, or else the longest life in it,
// then the coins, then room from the bullets and the place.
double Value(const Outcome& o) {
    return -1e9 * o.deathsInSegment - 1e6 * o.deaths + 1e4 * o.lived + 1000 * o.coins +
           10 * o.coinsInSegment + 10 * o.clearance - o.offCentre;
}

// A candidate's first segment, as a bit of the bans: the move, and whether it bombs.
uint32_t Bit(const Job& job) {
    const unsigned move = unsigned(std::find(std::begin(kMoves), std::end(kMoves), job.candidate) - kMoves);
    return 1u << (move + (job.bomb ? 9 : 0));
}

// The keys for the next segment, none of the banned ones: every move with the ship let stand after
// it; when none lives through the look-ahead, the moves that live through their segment try the
// other moves after it; with bombs allowed and still none living, every move with a bomb at its
// start. Nothing when every candidate is banned.
std::optional<Job> Choose(unsigned held, uint32_t bans, bool bombs) {
    const auto lives = [](const Job& job) { return job.outcome.deaths == 0; };
    const auto livesSegment = [](const Job& job) { return job.outcome.deathsInSegment == 0; };
    const auto unbanned = [bans](unsigned followUp, bool bomb) {
        std::vector<Job> jobs;
        for (unsigned move : kMoves) {
            const Job job{move, followUp, bomb, {}};
            if ((Bit(job) & bans) == 0) jobs.push_back(job);
        }
        return jobs;
    };
    std::vector<Job> jobs = unbanned(0, false);
    RunJobs(held, &jobs);
    if (std::none_of(jobs.begin(), jobs.end(), lives)) {
        std::vector<Job> more;
        for (const Job& job : jobs)
            if (livesSegment(job))
                for (unsigned followUp : kMoves)
                    if (followUp != 0) more.push_back({job.candidate, followUp, false, {}});
        RunJobs(held, &more);
        jobs.insert(jobs.end(), more.begin(), more.end());
    }
    if (bombs && std::none_of(jobs.begin(), jobs.end(), lives)) {
        std::vector<Job> more = unbanned(0, true);
        RunJobs(held, &more);
        jobs.insert(jobs.end(), more.begin(), more.end());
    }
    if (jobs.empty()) return std::nullopt;
    // The held keys win a tie, so that the script changes keys only for a reason.
    const auto value = [held](const Job& job) {
        return Value(job.outcome) + (job.candidate == held && !job.bomb ? 0.5 : 0);
    };
    return *std::max_element(jobs.begin(), jobs.end(),
                             [&](const Job& a, const Job& b) { return value(a) < value(b); });
}

// ---- Going back: the last decision points, each a forked copy stopped on its pipe.

// Decision points kept, and the tries at one place of trouble before the writer bombs or loses
// the ship there; the k-th try goes back 1 + (k - 1) / 2 points.
constexpr size_t kSaved = 8;
constexpr int kTries = 10;

struct Saved {
    pid_t pid;
    // The pipe that wakes it.
    int fd;
    uint64_t serial;
    // The first segments already found to lead into trouble, and the one chosen there.
    uint32_t bans, chosen;
};

// What a woken copy is told.
struct Wake {
    uint32_t bans;
    int tries;
    int64_t trouble;
    // The oldest copy still kept; older ones are gone.
    uint64_t oldest;
};

struct Search {
    std::deque<Saved> saved;
    uint64_t serial = 0;
    // The furthest decision point where no candidate lived, and the tries spent there.
    int64_t trouble = -1;
    int tries = 0;
    int goneBack = 0, givenUp = 0;
} g_search;

void Drop(const Saved& saved) {
    kill(saved.pid, SIGKILL);
    close(saved.fd);
}

// Keeps this decision point as a stopped copy. Returns the bans to choose with: none here, and
// in the copy, when it is woken, the ones it is told; the woken copy keeps itself again first.
uint32_t Keep() {
    uint32_t bans = 0;
    for (;;) {
        int fds[2];
        const pid_t pid = ForkWithPipe(fds);
        if (pid > 0) {
            close(fds[0]);
            g_search.saved.push_back({pid, fds[1], g_search.serial++, bans, 0});
            if (g_search.saved.size() > kSaved) {
                Drop(g_search.saved.front());
                g_search.saved.pop_front();
            }
            return bans;
        }
        close(fds[1]);
        Wake wake;
        // Nobody left to wake it: the writer is done.
        if (read(fds[0], &wake, sizeof wake) != ssize_t(sizeof wake)) _exit(0);
        close(fds[0]);
        // The copy goes on as the writer, so its graphics context is made current again: after a
        // fork the GL libraries hold none current (though SDL still takes it for current), and the
        // GLX one, on its first call, clears what the EGL one made current, so it is called first.
        static_cast<void>(glXGetCurrentContext());
        if (g_game_window.gl_context != nullptr &&
            (SDL_GL_MakeCurrent(g_game_window.handle, nullptr) != 0 ||
             SDL_GL_MakeCurrent(g_game_window.handle, g_game_window.gl_context) != 0 ||
             eglGetCurrentContext() == EGL_NO_CONTEXT)) {
            std::fprintf(stderr, "a woken copy has no graphics context: %s\n", SDL_GetError());
            _exit(1);
        }
        while (!g_search.saved.empty() && g_search.saved.front().serial < wake.oldest) {
            close(g_search.saved.front().fd);
            g_search.saved.pop_front();
        }
        g_search.trouble = wake.trouble;
        g_search.tries = wake.tries;
        ++g_search.goneBack;
        bans = wake.bans;
    }
}

// Wakes a kept point before this one, told to leave out what it chose, and ends this copy; false
// when none is kept.
bool GoBack() {
    std::deque<Saved>& saved = g_search.saved;
    if (saved.size() < 2) return false;
    const size_t back = std::min<size_t>(saved.size() - 1, 1 + (g_search.tries - 1) / 2);
    const Saved& to = saved[saved.size() - 1 - back];
    const Wake wake{to.bans | to.chosen, g_search.tries, g_search.trouble, saved.front().serial};
    for (size_t i = saved.size() - back; i < saved.size(); ++i) Drop(saved[i]);
    std::fflush(stdout);
    std::fflush(stderr);
    if (write(to.fd, &wake, sizeof wake) != ssize_t(sizeof wake)) {
        std::perror("write");
        _exit(1);
    }
    _exit(0);
}

void DropAll() {
    for (const Saved& saved : g_search.saved) Drop(saved);
    g_search.saved.clear();
}

// The keys for the decision point at a step: going back when no candidate lives through its
// segment, and after the tries at one place, bombs allowed or the ship lost there.
Job Decide(unsigned held, int64_t step) {
    const uint32_t bans = Keep();
    const bool givenUp = g_search.tries >= kTries && step <= g_search.trouble;
    std::optional<Job> chosen = Choose(held, givenUp ? 0 : bans, givenUp);
    if (!givenUp && (!chosen || chosen->outcome.deathsInSegment > 0)) {
        if (step > g_search.trouble) {
            g_search.trouble = step;
            g_search.tries = 0;
        }
        if (++g_search.tries < kTries) GoBack();
        g_search.tries = kTries;
        ++g_search.givenUp;
        std::printf("    given up at step %lld\n", static_cast<long long>(step));
        chosen = Choose(held, 0, true);
    }
    g_search.saved.back().chosen = Bit(*chosen);
    return *chosen;
}

// ---- The run.

void WriteSaveFiles(const std::string& home) {
    const std::string folder = home + "/SkywardBarrage";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/config.ini", std::ios::binary)
        << "[Video_Display]\r\nwindow_aspect=0\r\nwindow_size=0\r\nwallpaper=0\r\n";
    std::ofstream(home + "/" + game_runs::kHiscoreFile, std::ios::binary) << game_runs::ModestHiscores();
}

// The lines of the script, in order.
std::string ScriptText() {
    std::string text = "# Written by tools/replay_writer (replay_writer <this file>); see README.md.\n";
    for (const Line& line : g_lines) text += std::to_string(line.step) + " " + line.text + "\n";
    return text;
}

// Runs this program again from a folder of its own, with nothing beside it: the game in this
// process runs without the music library (whose threads a forked copy could not use), and no save
// copies left beside the build's programs by other runs reach it. Its exit status.
int StartInOwnFolder(char** argv) {
    namespace fs = std::filesystem;
    char made[] = "/tmp/replay_writer.XXXXXX";
    if (mkdtemp(made) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path self = fs::canonical("/proc/self/exe"), program = fs::path(made) / "program";
    std::error_code error;
    fs::create_directory(program, error);
    fs::copy_file(self, program / self.filename(), error);
    // The real program for the ending, copied now, with the music library and files beside it, so
    // that a build during the writing does not change it.
    const fs::path build = self.parent_path().parent_path(), real = fs::path(made) / "real";
    fs::create_directory(real, error);
    for (const char* name : {"skyward", "libnsfs.so", "libPVALP.so", "music.ini"})
        if (!error && fs::exists(build / name)) fs::copy_file(build / name, real / name, error);
    if (!error) fs::create_directory_symlink(build / "music", real / "music", error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.message().c_str());
        return 1;
    }
    setenv("REPLAY_WRITER_FOLDER", made, 1);
    // The copy that finishes the run is seldom the first one: each woken point outlives the copy
    // that woke it. Every copy left behind comes here, and the one that finishes tells its status.
    int status[2];
    if (pipe2(status, O_NONBLOCK) != 0 || prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("status pipe");
        return 1;
    }
    setenv("REPLAY_WRITER_STATUS", std::to_string(status[1]).c_str(), 1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(status[0]);
        execv((program / self.filename()).c_str(), argv);
        std::perror("execv");
        _exit(127);
    }
    close(status[1]);
    while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
    unsigned char code = 1;
    if (read(status[0], &code, 1) != 1) code = 1;
    fs::remove_all(made, error);
    return code;
}

// Tells the first process the status of the run, from the copy that finished it.
int Finish(int code) {
    const char* fd = std::getenv("REPLAY_WRITER_STATUS");
    const unsigned char byte = static_cast<unsigned char>(code);
    if (fd == nullptr || write(std::atoi(fd), &byte, 1) != 1) std::perror("status");
    return code;
}

// The real program run on the script as the replay runs it (its own folder with the music library
// and silent audio, the same save files) up to a step; its trace, "" when it could not run.
std::string RunTheProgram(const std::string& folder, const std::string& script, int64_t steps) {
    const std::filesystem::path program = std::filesystem::path(folder) / "real";
    const std::string home = folder + "/real_save", play = folder + "/real.play",
                      trace = folder + "/real.txt";
    WriteSaveFiles(home);
    std::ofstream(play, std::ios::binary) << script;
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        unsetenv("LP_NUM_THREADS");
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string limit = std::to_string(steps), exe = (program / "skyward").string();
        execl(exe.c_str(), exe.c_str(), "-headless", "-unpaced", "-steps", limit.c_str(), "-play",
              play.c_str(), "-tracefile", trace.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(trace, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <script out> [--jobs N]\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--jobs") == 0) g_jobs = std::max(1, std::atoi(argv[i + 1]));
    const char* folder = std::getenv("REPLAY_WRITER_FOLDER");
    if (folder == nullptr) return StartInOwnFolder(argv);
    const auto started = std::chrono::steady_clock::now();

    const std::string home = std::string(folder) + "/save";
    WriteSaveFiles(home);
    g_scratch = std::string(folder) + "/scratch/SkywardBarrage/";
    std::filesystem::create_directories(g_scratch);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The software rasteriser without threads of its own, which a forked copy would lack.
    setenv("LP_NUM_THREADS", "0", 1);
    const std::string start = std::string(folder) + "/start.play";
    std::ofstream(start) << kFarEnd << " end\n";

    // Without sound: a forked copy cannot use the sound threads. The play is the same as with the
    // replay's silent sound; only the ending needs the music controller, and is played by the real
    // program below.
    // Joined as the program joins its own arguments: the folder's path is taken whole, spaces and all.
    std::string arguments[] = {"-headless", "-unpaced", "-noaudio", "-play", start};
    char* words[std::size(arguments)];
    for (size_t k = 0; k < std::size(arguments); ++k) words[k] = arguments[k].data();
    ParseCommandLine(CommandLine_Join(int(std::size(arguments)), words).c_str());
    // Headless, the game's console prints nothing, as in the real program.
    Console_SetPrintSuppressed(true);
    if (!Startup_EarlyInit() || !PlayHarness_Begin()) return 1;
    play_trace_start({OnCreated, OnDestroyed, OnRoom, OnSound, OnError});
    if (!StartupSequence(GameDescriptor_Get())) return 1;

    // The title's intro skipped, then START.
    Tap(5, "z");
    Tap(30, "z");
    bool steering = false;
    unsigned held = 0;
    int64_t nextDecision = 0, ending = -1;
    std::string lastRoom = g_seen.room;
    std::vector<int64_t> deaths;
    while (Running() && ending < 0) {
        const int dead = g_seen.deaths;
        Step();
        const int64_t t = PlayHarness_Step();
        if (g_seen.deaths > dead) deaths.push_back(t);
        if (g_seen.roomStep == t && g_seen.room != lastRoom) {
            lastRoom = g_seen.room;
            const std::string& room = g_seen.room;
            if (room == "rm_shipselect") {
                // The first ship, the standard mode, "no" to the tutorial question.
                int64_t at = t + 99;
                for (const char* key : {"z", "z", "vk_down", "z"}) Tap(at += 10, key);
            } else if (room.rfind("rm_stage", 0) == 0) {
                Watch(t + 1, {"myscore", "lives", "continues", "medallevel", "threatlevel"});
                if (room == "rm_stage1") {
                    Add(t + 1, "set global.lives " + std::to_string(kLives));
                    Add(t + 20, "press z");
                }
                steering = true;
                nextDecision = t + 1;
                std::printf("%s at step %lld: medal level %g, %.0f s\n", room.c_str(),
                            static_cast<long long>(t), Number("global.medallevel"), Seconds(started));
            } else if (room == "rm_end") {
                ending = t;
            }
        }
        for (const std::string& name : g_seen.created) {
            if (name == "obj_ctrl_clear") {
                Watch(t + 1, {"myscore", "lives", "medallevel", "threatlevel"});
                HoldKeys(t + 1, held, 0, true);
                held = 0;
                steering = false;
                std::printf(
                    "  clear at step %lld: medal level %g, deaths %d, gone back %d times, given up %d "
                    "times\n",
                    static_cast<long long>(t), Number("global.medallevel"), g_seen.deaths, g_search.goneBack,
                    g_search.givenUp);
            } else if (name == "obj_ctrl_continue") {
                std::fprintf(stderr, "the lives ran out at step %lld\n", static_cast<long long>(t));
                DropAll();
                return Finish(1);
            }
        }
        if (t % 1000 == 0)
            std::printf("    step %lld: medal level %g, deaths %d, %.0f s\n", static_cast<long long>(t),
                        Number("global.medallevel"), g_seen.deaths, Seconds(started));
        if (!steering || t < nextDecision) continue;
        if (std::isnan(Number("obj_player.x"))) {
            // No ship until the respawn: the arrows let go.
            HoldKeys(t + 1, held, 0, true);
            held = 0;
            nextDecision = t + 1;
            continue;
        }
        const Job chosen = Decide(held, t);
        HoldKeys(t + 1, held, chosen.candidate, true);
        if (chosen.bomb) Tap(t + 1, kBombKey);
        if (chosen.outcome.deathsInSegment > 0)
            std::printf("    no way through at step %lld\n", static_cast<long long>(t));
        held = chosen.candidate;
        nextDecision = t + kSegment;
    }
    if (ending < 0) {
        std::fprintf(stderr, "the game ended at step %lld before the ending\n",
                     static_cast<long long>(PlayHarness_Step()));
        return 1;
    }
    // The ending's pages and credits, SHOT, the game over's initials (down makes the first letter
    // one later, SHOT takes each letter) and the title; the real program shows when the title comes.
    Add(ending + 1, "release z");
    const int64_t shot = ending + kCreditsAt + kCreditsRead;
    Tap(shot, "z");
    Watch(shot + 1, {"myscore", "continues"});
    Tap(shot + 40, "vk_down");
    for (int i = 1; i <= 3; ++i) Tap(shot + 30 + 30 * i, "z");
    DropAll();
    // What is played so far is kept, should the real program not finish it.
    std::ofstream(out + ".partial", std::ios::binary) << ScriptText();
    const std::string trace = RunTheProgram(folder, ScriptText(), shot + 3000);
    // The same deaths at the same steps: the real program played what this process played.
    std::vector<int64_t> realDeaths;
    int64_t title = -1;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string what, name;
        long long step = 0;
        words >> what >> step >> name;
        if (what == "create" && name == "obj_player_dead") realDeaths.push_back(step);
        if (what == "room" && name == "rm_menu" && step > ending && title < 0) title = step;
        if (what == "error") std::fprintf(stderr, "the real program: %s\n", line.c_str());
    }
    if (realDeaths != deaths || title < 0) {
        std::fprintf(stderr, "the real program played otherwise: %zu deaths (here %zu), title at step %lld\n",
                     realDeaths.size(), deaths.size(), static_cast<long long>(title));
        return 1;
    }
    for (int row = 1; row <= 5; ++row)
        for (int column : {0, 3})
            Add(title + 1,
                "watch global.hiscore[" + std::to_string(row) + "," + std::to_string(column) + "]");
    Add(title + 60, "end");

    std::ofstream script(out, std::ios::binary);
    script << ScriptText();
    std::filesystem::remove(out + ".partial");
    std::printf("%lld steps, %zu deaths, gone back %d times, written in %.0f s\n",
                static_cast<long long>(title + 60), deaths.size(), g_search.goneBack, Seconds(started));
    return Finish(script.good() ? 0 : 1);
}
