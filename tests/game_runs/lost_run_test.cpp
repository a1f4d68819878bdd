// A lost run played through the real program from boot, headless: the last life goes in
// stage 1, the continue screen is refused, the game over takes the initials and writes the score
// file, and the next start of the program reads the entry back.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/lost_run.h"
#include "tests/game_runs/run_start.h"

namespace {

using game_runs::AddCoinsEarned;
using game_runs::kContinueOpens;
using game_runs::LostRunScript;
using game_runs::LostRunWatched;
using harness::WaitStopped;
const game_runs::RunScript& kStart = game_runs::kLostRunStart;

// A start on the save files the two copies left reads both their entries, in either order, and the
// coins both earned.
void ExpectBothEntriesAndTheirCoins(const harness::RunResult& files, int coins) {
    game_runs::ExpectEntriesAndTheirCoins(files, {"BAA", "CAA"}, coins);
}

TEST(LostRun, TheRefusedContinueLeadsToTheInitialsAndTheNextStartReadsThemBack) {
    harness::RunOptions lost;
    lost.script = LostRunScript();
    lost.steps = kStart.at(kContinueOpens + 230);
    lost.ownProgramFolder = true;
    lost.saveFiles = {{game_runs::kHiscoreFile, game_runs::ModestHiscores()}};
    const harness::RunResult run = harness::Run(lost);
    const std::string& trace = run.trace;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const size_t opened =
        trace.find("create " + std::to_string(kStart.at(kContinueOpens)) + " obj_ctrl_continue ");
    ASSERT_NE(opened, std::string::npos) << trace;
    ASSERT_NE(trace.find(" obj_ctrl_gameover ", opened), std::string::npos) << trace;
    const int seen = int(kStart.at(kContinueOpens + 207));
    EXPECT_EQ(LostRunWatched(trace, seen, "obj_ctrl_gameover.mode"), "4") << trace;
    EXPECT_EQ(LostRunWatched(trace, seen, "global.coinrun"),
              LostRunWatched(trace, int(kStart.at(kContinueOpens + 1)), "global.coinrun"))
        << "a refused continue costs nothing";
    EXPECT_EQ(LostRunWatched(trace, seen, "global.hiscore[1,0]"), "\"BAA\"") << trace;
    const std::string score = LostRunWatched(trace, seen, "global.hiscore[1,3]");
    EXPECT_EQ(score, LostRunWatched(trace, int(kStart.at(kContinueOpens + 1)), "global.myscore")) << trace;
    EXPECT_GT(std::stod(score == "(none)" ? "0" : score), 5000) << trace;
    EXPECT_NE(trace.find("room " + std::to_string(kStart.at(kContinueOpens + 210)) + " rm_menu"),
              std::string::npos)
        << trace;

    // The next start, with the save area the lost run left.
    harness::RunOptions next;
    next.saveFiles = run.savedFiles;
    next.script = "5 watch global.hiscore[1,0]\n5 watch global.hiscore[1,3]\n";
    next.steps = 5;
    next.ownProgramFolder = true;
    const std::string again = harness::Run(next).trace;
    EXPECT_EQ(LostRunWatched(again, 5, "global.hiscore[1,0]"), "\"BAA\"") << again;
    EXPECT_EQ(LostRunWatched(again, 5, "global.hiscore[1,3]"), score) << again;
}

// Two copies of the game lose their runs at once, sharing one save folder and one program folder:
// each one's entry and coins stay, whichever saves last. A copy that starts late may find the other's
// game over saved already, and its coins with it: each copy's coins count from what it found.
TEST(LostRun, TwoCopiesLosingTheirRunsAtOnceKeepBothEntriesAndBothCoins) {
    const std::string before = std::to_string(kStart.at(kContinueOpens + 1));
    harness::RunOptions first;
    first.script = "1 watch global.coins\n" + LostRunScript() + before + " watch global.coins\n";
    first.steps = kStart.at(kContinueOpens + 230);
    first.ownProgramFolder = true;
    first.saveFiles = {{game_runs::kHiscoreFile, game_runs::ModestHiscores()}};
    harness::RunOptions second = first;
    second.script = "1 watch global.coins\n" + LostRunScript(1) + before + " watch global.coins\n";
    const std::vector<harness::RunResult> runs = harness::RunTogether({first, second});
    ASSERT_EQ(runs.size(), 2u);
    int coins = 0;
    for (const harness::RunResult& run : runs) {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        ASSERT_NO_FATAL_FAILURE(AddCoinsEarned(run, &coins));
    }
    ExpectBothEntriesAndTheirCoins(runs[0], coins);
}

// Two copies sharing one save folder and one program folder lose their runs while the first is
// stopped (SIGSTOP, as Ctrl-Z or a debugger stops it) inside one of its game-over saves, between
// reading the file and putting its own in place. The second starts once the first is stopped,
// waits for the lock the first holds, goes without it after its wait, and saves. Whichever puts
// its file in place last, and however long the first is held, both entries and both copies' coins
// are in the files at the end.
struct StoppedSave {
    const char* name;
    int holdSeconds;
    // The second copy is also stopped inside its save, after reading the file the first has not
    // yet replaced, and is let go on only once the first has put its file in place: the stopped
    // copy renames first. Else the second saves while the first is held, which renames last.
    bool secondRenamesLast;
    // The first copy's flushes to the disk each take a third of a second (a busy disk). Else each
    // copy's take 30 ms, as a disk's do: long enough for a save to be caught inside wherever the
    // temporary folder lies (a flush to memory takes no time at all).
    bool slowDisk;
    friend void PrintTo(const StoppedSave& param, std::ostream* out) { *out << param.name; }
};

namespace fs = std::filesystem;

// The game's temporary file of a save of the progress or hiscore file by the process, in the save
// folder.
bool WritingASave(const fs::path& folder, pid_t pid) {
    std::error_code ignored;
    for (const char* name : {"unlock.qzr", "score.qzr"})
        if (fs::exists(folder / (std::string(name) + ".part" + std::to_string(pid)), ignored)) return true;
    return false;
}

// The process of a save being written now, other than the one given: the number its temporary
// file is named after; 0 when there is none.
pid_t WriterOfASave(const fs::path& folder, pid_t other) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        for (const std::string file : {"unlock.qzr.part", "score.qzr.part"})
            if (name.rfind(file, 0) == 0) {
                const pid_t pid = pid_t(std::atoi(name.c_str() + file.size()));
                if (pid > 0 && pid != other) return pid;
            }
    }
    return 0;
}

// Stops a process other than the one given once it is caught writing a save of the progress or
// hiscore file after the progress file is there (a first start's own write of it left out), and
// still inside that save when stopped: the pid stopped, or 0 when none was caught in time.
pid_t StopInsideASave(const fs::path& folder, pid_t other) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < until) {
        std::error_code ignored;
        if (!fs::exists(folder / "unlock.qzr", ignored)) continue;
        const pid_t pid = WriterOfASave(folder, other);
        if (pid == 0) continue;
        ::kill(pid, SIGSTOP);
        if (WaitStopped(pid) && WritingASave(folder, pid)) return pid;
        ::kill(pid, SIGCONT);
    }
    return 0;
}

// The copies' folder (their output, traces, save and program folders): removed when the case
// passed; when it failed, moved out of the test program's own temporary folder, which goes with the
// program, to the folder that holds that one, and named.
struct KeptIfFailed {
    fs::path root;
    ~KeptIfFailed() {
        std::error_code error;
        if (!::testing::Test::HasFailure()) {
            fs::remove_all(root, error);
            return;
        }
        const fs::path kept = root.parent_path().parent_path() / root.filename();
        fs::rename(root, kept, error);
        std::cerr << "the copies' folder is kept: " << (error ? root : kept).string() << "\n";
    }
};

class StoppedSaveRun : public ::testing::TestWithParam<StoppedSave> {};

TEST_P(StoppedSaveRun, BothEntriesAndBothCopiesCoinsSurvive) {
    const StoppedSave& param = GetParam();
    const char* strace = "/usr/bin/strace";
    if (::access(strace, X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    std::string pattern = (fs::temp_directory_path() / "stopped_save_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const KeptIfFailed kept{root};
    const fs::path saves = root / "saves" / "SkywardBarrage";
    const std::string before = std::to_string(kStart.at(kContinueOpens + 1));
    const int seen = int(kStart.at(kContinueOpens + 207));
    const std::string told = std::to_string(seen) + " watch obj_ctrl_gameover.save_failed\n";
    harness::RunOptions first;
    first.script = "1 watch global.coins\n" + LostRunScript() + before + " watch global.coins\n" + told;
    first.steps = kStart.at(kContinueOpens + 230);
    first.ownProgramFolder = true;
    first.saveFiles = {{game_runs::kHiscoreFile, game_runs::ModestHiscores()}};
    // A flush delayed by tracing the copy's fsync calls.
    const auto flushes_taking = [strace](int microseconds) {
        return std::vector<std::string>{
            strace,        "-f",        "-qq",
            "-o",          "/dev/null", "-e",
            "trace=fsync", "-e",        "inject=fsync:delay_enter=" + std::to_string(microseconds)};
    };
    first.wrapper = flushes_taking(param.slowDisk ? 330000 : 30000);
    harness::RunOptions second = first;
    second.wrapper = flushes_taking(30000);
    second.script = "1 watch global.coins\n" + LostRunScript(1) + before + " watch global.coins\n" + told;
    const std::string program = harness::detail::PrepareFolder(first, root);
    std::vector<harness::RunResult> results(2);
    std::vector<harness::detail::Started> runs = {
        harness::detail::Spawn(first, root, program, "_1", &results[0])};
    ASSERT_GT(runs[0].pid, 0);
    const pid_t held = StopInsideASave(saves, 0);
    const auto stopped_at = std::chrono::steady_clock::now();
    pid_t later = 0;
    if (held != 0) {
        runs.push_back(harness::detail::Spawn(second, root, program, "_2", &results[1]));
        if (param.secondRenamesLast) later = StopInsideASave(saves, held);
        std::this_thread::sleep_until(stopped_at + std::chrono::seconds(param.holdSeconds));
        ::kill(held, SIGCONT);
        if (later != 0) {
            // The first puts its file in place before the second goes on.
            while (WritingASave(saves, held)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ::kill(later, SIGCONT);
        }
        harness::detail::WaitAll({&first, &second}, &runs);
    } else {
        harness::detail::WaitAll({&first}, &runs);
    }
    for (size_t k = 0; k < runs.size(); ++k) {
        results[k].trace = harness::ReadWholeFile(root / ("trace_" + std::to_string(k + 1) + ".txt"));
        results[k].output = harness::ReadWholeFile(root / ("output_" + std::to_string(k + 1) + ".txt"));
    }
    harness::RunResult files;
    harness::detail::Collect(first, root, &files);
    ASSERT_NE(held, 0) << "the first copy was never caught inside a save\n" << results[0].output;
    if (param.secondRenamesLast) {
        ASSERT_NE(later, 0) << "the second copy was never caught inside a save";
    }

    int coins = 0;
    for (size_t k = 0; k < 2; ++k) {
        const harness::RunResult& run = results[k];
        ASSERT_TRUE(runs[k].done && WIFEXITED(runs[k].status)) << run.output;
        EXPECT_EQ(WEXITSTATUS(runs[k].status), 0) << run.output;
        ASSERT_NO_FATAL_FAILURE(AddCoinsEarned(run, &coins));
        // Nothing tells the player a save failed.
        EXPECT_EQ(LostRunWatched(run.trace, seen, "obj_ctrl_gameover.save_failed"), "0") << run.trace;
    }

    ExpectBothEntriesAndTheirCoins(files, coins);
}

const StoppedSave kStoppedSaves[] = {
    {"Held2sSecondSavesMeanwhile", 2, false, false},
    {"Held6sSecondSavesMeanwhile", 6, false, false},
    {"Held25sSecondSavesMeanwhile", 25, false, false},
    {"Held2sSecondRenamesLast", 2, true, false},
    {"Held6sSecondRenamesLast", 6, true, false},
    {"Held25sSecondRenamesLast", 25, true, false},
    {"SlowDiskHeld6sSecondSavesMeanwhile", 6, false, true},
    {"SlowDiskHeld6sSecondRenamesLast", 6, true, true},
};

INSTANTIATE_TEST_SUITE_P(Holds, StoppedSaveRun, ::testing::ValuesIn(kStoppedSaves),
                         [](const ::testing::TestParamInfo<StoppedSave>& info) { return info.param.name; });

}  // namespace
