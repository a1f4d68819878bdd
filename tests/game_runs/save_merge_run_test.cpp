// What a save keeps when copies of the real program save at once, in orders forced by stopping a
// copy (SIGSTOP) inside its save: an entry another copy's file brought in one round of a save stays
// when a third copy saves before the next round; equal runs are each a row; an unlock two copies
// buy at once is paid for once.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/lost_run.h"
#include "tests/game_runs/run_start.h"

namespace {

namespace fs = std::filesystem;

// The copy's flushes to the disk each take a third of a second, under strace: a save is caught
// inside it before it puts its file in place.
std::vector<std::string> SlowFlushes() {
    return {"/usr/bin/strace",
            "-f",
            "-qq",
            "-o",
            "/dev/null",
            "-e",
            "trace=fsync",
            "-e",
            "inject=fsync:delay_enter=330000"};
}

// The process writing its temporary file of the save folder's file of the name: the number the
// temporary file is named after, other than `other`; 0 when there is none.
pid_t WriterOfTheSave(const fs::path& folder, const std::string& name, pid_t other) {
    std::error_code ignored;
    const std::string part = name + ".part";
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(part, 0) != 0) continue;
        const pid_t pid = pid_t(std::atoi(file.c_str() + part.size()));
        if (pid > 0 && pid != other) return pid;
    }
    return 0;
}

// Stops a copy (the one given, or any but `other` when none is) once it is caught writing a save of
// the file of the name before it has put its file in place: the save folder's file still holds
// `before`. The pid stopped, or 0 when none was caught in time.
pid_t StopBeforeItsSwap(const fs::path& folder, const std::string& name, const std::string& before,
                        pid_t only, pid_t other = 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < until) {
        const pid_t pid = WriterOfTheSave(folder, name, other);
        if (pid == 0 || (only != 0 && pid != only)) continue;
        ::kill(pid, SIGSTOP);
        std::error_code ignored;
        if (harness::WaitStopped(pid) &&
            fs::exists(folder / (name + ".part" + std::to_string(pid)), ignored) &&
            harness::ReadWholeFile(folder / name) == before)
            return pid;
        ::kill(pid, SIGCONT);
    }
    return 0;
}

// Waits until the save folder's file of the name no longer holds these bytes: its bytes then.
std::string WaitChanged(const fs::path& folder, const std::string& name, const std::string& bytes) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string now = harness::ReadWholeFile(folder / name);
    while (now == bytes && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        now = harness::ReadWholeFile(folder / name);
    }
    return now;
}

// Copies of the game started one by one in one folder (one save folder, one program folder), each
// waited for or stopped as the test says.
class Copies {
public:
    explicit Copies(const harness::RunOptions& first) : first_(first) {
        std::string pattern = (fs::temp_directory_path() / "save_merge_XXXXXX").string();
        made_ = ::mkdtemp(pattern.data()) != nullptr;
        root_ = pattern;
        if (made_) program_ = harness::detail::PrepareFolder(first_, root_);
    }
    ~Copies() {
        for (harness::detail::Started& run : runs_)
            if (!run.done) {
                ::kill(run.pid, SIGKILL);
                ::kill(run.pid, SIGCONT);
                ::waitpid(run.pid, nullptr, 0);
            }
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    bool made() const { return made_; }
    fs::path saves() const { return root_ / "saves" / "SkywardBarrage"; }
    // Starts a copy: its index.
    size_t Start(const harness::RunOptions& options) {
        options_.push_back(options);
        results_.emplace_back();
        runs_.push_back(harness::detail::Spawn(options, root_, program_,
                                               "_" + std::to_string(runs_.size() + 1), &results_.back()));
        return runs_.size() - 1;
    }
    // Waits until the copies given have ended.
    void Wait(const std::vector<size_t>& which) {
        std::vector<const harness::RunOptions*> options;
        std::vector<harness::detail::Started> runs;
        for (const size_t k : which) {
            options.push_back(&options_[k]);
            runs.push_back(runs_[k]);
        }
        harness::detail::WaitAll(options, &runs);
        for (size_t n = 0; n < which.size(); ++n) runs_[which[n]] = runs[n];
    }
    // A copy's trace and output, and whether it ended normally with status 0.
    harness::RunResult Result(size_t k) {
        harness::RunResult result;
        const std::string tag = "_" + std::to_string(k + 1);
        result.trace = harness::ReadWholeFile(root_ / ("trace" + tag + ".txt"));
        result.output = harness::ReadWholeFile(root_ / ("output" + tag + ".txt"));
        if (runs_[k].done && WIFEXITED(runs_[k].status)) result.exitCode = WEXITSTATUS(runs_[k].status);
        return result;
    }
    // The save files after all, as a next start takes them.
    harness::RunResult Files() {
        harness::RunResult files;
        harness::detail::Collect(first_, root_, &files);
        return files;
    }

private:
    harness::RunOptions first_;
    bool made_ = false;
    fs::path root_;
    std::string program_;
    std::vector<harness::RunOptions> options_;
    std::vector<harness::RunResult> results_;
    std::vector<harness::detail::Started> runs_;
};

// A start on the files: what its trace watched at its fifth step.
std::string NextStart(const harness::RunResult& files, const std::string& watches) {
    harness::RunOptions next;
    next.saveFiles = files.savedFiles;
    next.programFiles = files.programFiles;
    next.ownProgramFolder = true;
    next.steps = 5;
    next.script = watches;
    return harness::Run(next).trace;
}

std::string WatchedOnStart(const std::string& trace, const std::string& what) {
    return game_runs::LostRunWatched(trace, 5, what);
}

// A lost run whose initials start one letter past B for each extra step down, with the coins
// watched for game_runs::AddCoinsEarned.
harness::RunOptions LostRunOfACopy(int extraDowns) {
    harness::RunOptions run;
    run.script = "1 watch global.coins\n" + game_runs::LostRunScript(extraDowns) +
                 std::to_string(game_runs::kLostRunStart.at(game_runs::kContinueOpens + 1)) +
                 " watch global.coins\n";
    run.steps = game_runs::kLostRunStart.at(game_runs::kContinueOpens + 230);
    run.ownProgramFolder = true;
    run.saveFiles = {{game_runs::kHiscoreFile, game_runs::ModestHiscores()}};
    return run;
}

// One copy loses three runs alike, one start after another: the same initials, stage, ship and
// score each time, and three rows of the table.
TEST(SaveMergeRun, ThreeEqualLostRunsAreThreeRows) {
    harness::RunResult files;
    files.savedFiles = {{game_runs::kHiscoreFile, game_runs::ModestHiscores()}};
    std::string score;
    for (int run = 0; run < 3; ++run) {
        harness::RunOptions lost = LostRunOfACopy(0);
        lost.saveFiles = files.savedFiles;
        lost.programFiles = files.programFiles;
        files = harness::Run(lost);
        ASSERT_EQ(files.exitCode, 0) << files.output;
        const std::string made = game_runs::LostRunWatched(
            files.trace, int(game_runs::kLostRunStart.at(game_runs::kContinueOpens + 1)), "global.myscore");
        if (run > 0) {
            ASSERT_EQ(made, score) << "the runs are alike";
        }
        score = made;
    }
    const std::string trace =
        NextStart(files,
                  "5 watch global.hiscore[1,0]\n5 watch global.hiscore[2,0]\n5 watch global.hiscore[3,0]\n"
                  "5 watch global.hiscore[3,3]\n5 watch global.hiscore[4,0]\n");
    for (const char* row : {"global.hiscore[1,0]", "global.hiscore[2,0]", "global.hiscore[3,0]"})
        EXPECT_EQ(WatchedOnStart(trace, row), "\"BAA\"") << trace;
    EXPECT_EQ(WatchedOnStart(trace, "global.hiscore[3,3]"), score) << trace;
    EXPECT_EQ(WatchedOnStart(trace, "global.hiscore[4,0]"), "\"AAA\"") << trace;
}

// Three copies lose their runs. The first is stopped inside its hiscore save before it puts its
// file in place; the second saves meanwhile, so the first's save merges the second's file in a
// second round; the first is stopped again inside that round, and the third saves on the file of
// the first round meanwhile, so the first merges the third's file in a third round. Every entry
// and every copy's coins are in the files at the end.
TEST(SaveMergeRun, AThirdCopySavingBetweenTwoRoundsOfAnotherLosesNoEntry) {
    if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    harness::RunOptions first = LostRunOfACopy(0);
    first.wrapper = SlowFlushes();
    Copies copies(first);
    ASSERT_TRUE(copies.made());
    const std::string placed = game_runs::ModestHiscores();
    copies.Start(first);
    const pid_t held = StopBeforeItsSwap(copies.saves(), "score.qzr", placed, 0);
    ASSERT_NE(held, 0) << "the first copy was never caught inside its hiscore save";
    copies.Start(LostRunOfACopy(1));
    copies.Wait({1});
    const std::string second = harness::ReadWholeFile(copies.saves() / "score.qzr");
    ASSERT_NE(second, placed) << "the second copy saved its entry";
    ::kill(held, SIGCONT);
    // The first round's file in place, the first copy is caught in its next round.
    const std::string round = WaitChanged(copies.saves(), "score.qzr", second);
    const pid_t again = StopBeforeItsSwap(copies.saves(), "score.qzr", round, held);
    ASSERT_EQ(again, held) << "the first copy's save had no second round";
    copies.Start(LostRunOfACopy(2));
    copies.Wait({2});
    ::kill(held, SIGCONT);
    copies.Wait({0});

    int coins = 0;
    for (size_t k = 0; k < 3; ++k) {
        const harness::RunResult run = copies.Result(k);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        ASSERT_NO_FATAL_FAILURE(game_runs::AddCoinsEarned(run, &coins));
    }
    const std::string trace = NextStart(copies.Files(),
                                        "5 watch global.hiscore[1,0]\n5 watch global.hiscore[2,0]\n"
                                        "5 watch global.hiscore[3,0]\n5 watch global.hiscore[4,0]\n"
                                        "5 watch global.coins\n");
    const std::set<std::string> top = {WatchedOnStart(trace, "global.hiscore[1,0]"),
                                       WatchedOnStart(trace, "global.hiscore[2,0]"),
                                       WatchedOnStart(trace, "global.hiscore[3,0]")};
    EXPECT_EQ(top, (std::set<std::string>{"\"BAA\"", "\"CAA\"", "\"DAA\""})) << trace;
    EXPECT_EQ(WatchedOnStart(trace, "global.hiscore[4,0]"), "\"AAA\"") << trace;
    EXPECT_EQ(WatchedOnStart(trace, "global.coins"), std::to_string(coins)) << trace;
}

// From boot into the shop (the title menu's fourth entry), where the cursor starts on Axel, and a
// confirm that buys him; the medals and the flag are watched after.
harness::RunOptions BuyAxel() {
    harness::RunOptions buy;
    game_runs::Taps({"z"}, 5, &buy.script);
    game_runs::Taps({"vk_down", "vk_down", "vk_down", "z", "z"}, 30, &buy.script);
    buy.script += "110 watch global.medaltotal\n110 watch global.axelunlocked\n";
    buy.steps = 120;
    buy.ownProgramFolder = true;
    // 150 medals: enough for Axel once, not twice.
    buy.saveFiles = {{game_runs::kUnlockFile, game_runs::ProgressFile({0, 150})}};
    return buy;
}

// Two copies that both found 150 medals buy Axel (100) at once: the first is stopped inside its
// purchase's save before it puts its file in place, and the second buys and saves meanwhile; or
// the second is stopped inside its own save too, after reading the file, and goes on only once the
// first has put its file in place. Either way the one that saves last finds Axel bought: its
// purchase is given back, and Axel is paid for once.
struct SameUnlock {
    const char* name;
    bool secondRenamesLast;
    friend void PrintTo(const SameUnlock& param, std::ostream* out) { *out << param.name; }
};

class SameUnlockRun : public ::testing::TestWithParam<SameUnlock> {};

TEST_P(SameUnlockRun, IsPaidForOnce) {
    if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    harness::RunOptions first = BuyAxel();
    first.wrapper = SlowFlushes();
    harness::RunOptions second = BuyAxel();
    if (GetParam().secondRenamesLast) second.wrapper = SlowFlushes();
    Copies copies(first);
    ASSERT_TRUE(copies.made());
    const std::string placed = game_runs::ProgressFile({0, 150});
    copies.Start(first);
    const pid_t held = StopBeforeItsSwap(copies.saves(), "unlock.qzr", placed, 0);
    ASSERT_NE(held, 0) << "the first copy was never caught inside its purchase's save";
    copies.Start(second);
    if (GetParam().secondRenamesLast) {
        const pid_t later = StopBeforeItsSwap(copies.saves(), "unlock.qzr", placed, 0, held);
        ASSERT_NE(later, 0) << "the second copy was never caught inside its purchase's save";
        ::kill(held, SIGCONT);
        WaitChanged(copies.saves(), "unlock.qzr", placed);
        copies.Wait({0});
        ::kill(later, SIGCONT);
        copies.Wait({1});
    } else {
        copies.Wait({1});
        ::kill(held, SIGCONT);
        copies.Wait({0});
    }
    for (size_t k = 0; k < 2; ++k) {
        const harness::RunResult run = copies.Result(k);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(game_runs::LostRunWatched(run.trace, 110, "global.axelunlocked"), "1") << run.trace;
        // The copy whose purchase was given back holds its medals again.
        EXPECT_EQ(game_runs::LostRunWatched(run.trace, 110, "global.medaltotal"), "50") << run.trace;
    }
    const std::string trace =
        NextStart(copies.Files(), "5 watch global.medaltotal\n5 watch global.axelunlocked\n");
    EXPECT_EQ(WatchedOnStart(trace, "global.medaltotal"), "50") << trace;
    EXPECT_EQ(WatchedOnStart(trace, "global.axelunlocked"), "1") << trace;
}

const SameUnlock kSameUnlocks[] = {
    {"SecondBuysWhileTheFirstIsStopped", false},
    {"SecondRenamesLast", true},
};

INSTANTIATE_TEST_SUITE_P(Orders, SameUnlockRun, ::testing::ValuesIn(kSameUnlocks),
                         [](const ::testing::TestParamInfo<SameUnlock>& info) { return info.param.name; });

}  // namespace
