// Saves of the real program on a file system that refuses renameat2's flags, as many network,
// FUSE and FAT file systems do: a preloaded library answers EINVAL to the exchange alone, or to
// every flag. A first start, later saves and copies saving at once keep every copy's coins and
// entries, and no player is told a save failed. Where no rename goes through the player is told;
// a copy killed right after its swap loses nothing of another copy's.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/lost_run.h"
#include "tests/game_runs/run_start.h"

namespace {

using game_runs::kContinueOpens;
using game_runs::kLostRunStart;
using game_runs::LostRunWatched;

struct Refusal {
    const char* name;
    // What the preloaded library refuses: "exchange" or "flags".
    const char* refuses;
    friend void PrintTo(const Refusal& param, std::ostream* out) { *out << param.name; }
};

class RefusedRenameRun : public ::testing::TestWithParam<Refusal> {
protected:
    void SetUp() override {
        if (test_paths::kAddressSanitizer)
            GTEST_SKIP() << "the refusing library cannot be preloaded before the sanitizer's runtime";
    }

    // A run of its own program folder on the refusing file system.
    harness::RunOptions Refusing() const {
        harness::RunOptions run;
        run.ownProgramFolder = true;
        run.environment = {std::string("LD_PRELOAD=") + RENAME_REFUSAL_PATH,
                           std::string("RENAME_REFUSE=") + GetParam().refuses};
        return run;
    }

    // A lost run whose initials begin one letter after B for each extra step down, watching the
    // coins it found and earned and whether its game over told of a failed save.
    harness::RunOptions LostRun(int extraDowns) const {
        harness::RunOptions run = Refusing();
        const std::string before = std::to_string(kLostRunStart.at(kContinueOpens + 1));
        const std::string seen = std::to_string(kLostRunStart.at(kContinueOpens + 207));
        run.script = "1 watch global.coins\n" + game_runs::LostRunScript(extraDowns) + before +
                     " watch global.coins\n" + seen + " watch obj_ctrl_gameover.save_failed\n";
        run.steps = kLostRunStart.at(kContinueOpens + 230);
        run.saveFiles = {{game_runs::kHiscoreFile, game_runs::ModestHiscores()}};
        return run;
    }
};

// The run ended well, earned coins and told nobody a save failed.
void ExpectSavedAndAddCoins(const harness::RunResult& run, int* coins) {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NO_FATAL_FAILURE(game_runs::AddCoinsEarned(run, coins));
    EXPECT_EQ(LostRunWatched(run.trace, int(kLostRunStart.at(kContinueOpens + 207)),
                             "obj_ctrl_gameover.save_failed"),
              "0")
        << run.trace;
    EXPECT_EQ(run.output.find("Could not save"), std::string::npos) << run.output;
}

bool HasFile(const harness::RunResult& run, const std::string& name) {
    for (const auto& [path, bytes] : run.savedFiles)
        if (path == name && !bytes.empty()) return true;
    return false;
}

TEST_P(RefusedRenameRun, AFirstStartAndLaterSavesKeepEveryRunsEntryAndCoins) {
    // A first start writes both files where none were.
    harness::RunOptions fresh = Refusing();
    fresh.steps = 5;
    const harness::RunResult first = harness::Run(fresh);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(HasFile(first, game_runs::kUnlockFile)) << first.output;
    EXPECT_TRUE(HasFile(first, game_runs::kHiscoreFile)) << first.output;
    EXPECT_EQ(first.output.find("Could not save"), std::string::npos) << first.output;

    // The progress file's first save is the lost run's start; the next lost run saves over both.
    int coins = 0;
    const harness::RunResult one = harness::Run(LostRun(0));
    ASSERT_NO_FATAL_FAILURE(ExpectSavedAndAddCoins(one, &coins));
    harness::RunOptions later = LostRun(1);
    later.saveFiles = one.savedFiles;
    later.programFiles = one.programFiles;
    const harness::RunResult two = harness::Run(later);
    ASSERT_NO_FATAL_FAILURE(ExpectSavedAndAddCoins(two, &coins));
    game_runs::ExpectEntriesAndTheirCoins(two, {"BAA", "CAA"}, coins);
}

TEST_P(RefusedRenameRun, TwoAndThreeCopiesSavingAtOnceKeepEveryEntryAndCoins) {
    for (int copies = 2; copies <= 3; ++copies) {
        SCOPED_TRACE(std::to_string(copies) + " copies");
        std::vector<harness::RunOptions> runs;
        std::vector<std::string> initials;
        for (int k = 0; k < copies; ++k) {
            runs.push_back(LostRun(k));
            initials.push_back(std::string(1, char('B' + k)) + "AA");
        }
        const std::vector<harness::RunResult> results = harness::RunTogether(runs);
        ASSERT_EQ(results.size(), size_t(copies));
        int coins = 0;
        for (const harness::RunResult& run : results)
            ASSERT_NO_FATAL_FAILURE(ExpectSavedAndAddCoins(run, &coins));
        game_runs::ExpectEntriesAndTheirCoins(results[0], initials, coins);
    }
}

// Where no rename of the save files goes through at all, the game over says the save failed, and so
// does standard error, once for each file.
TEST(FailedSaveRun, AGameOverThatCannotSaveSaysSoOnScreenAndOnStandardError) {
    if (test_paths::kAddressSanitizer)
        GTEST_SKIP() << "the refusing library cannot be preloaded before the sanitizer's runtime";
    harness::RunOptions lost;
    lost.ownProgramFolder = true;
    // A progress file of nothing earned yet, so that the game over's is the only save of it.
    const std::string key = "Pf3JwZ8nKa5QrTy0BvEc2LhXs7D";
    std::string progress =
        game_runs::Encipher("Skyward Barrage unlock progress written by the game v1.", key) + "\r\n";
    for (int value = 0; value < 28; ++value) progress += game_runs::Encipher("0", key) + "\r\n";
    lost.saveFiles = {{game_runs::kHiscoreFile, game_runs::ModestHiscores()},
                      {game_runs::kUnlockFile, progress}};
    lost.environment = {std::string("LD_PRELOAD=") + RENAME_REFUSAL_PATH, "RENAME_REFUSE=every"};
    const int seen = int(kLostRunStart.at(kContinueOpens + 207));
    lost.script =
        game_runs::LostRunScript() + std::to_string(seen) + " watch obj_ctrl_gameover.save_failed\n";
    lost.steps = kLostRunStart.at(kContinueOpens + 230);
    const harness::RunResult run = harness::Run(lost);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LostRunWatched(run.trace, seen, "obj_ctrl_gameover.save_failed"), "1") << run.trace;
    for (const char* name : {"score.qzr: Input/output error\n", "unlock.qzr: Input/output error\n"}) {
        const size_t said = run.output.find(name);
        ASSERT_NE(said, std::string::npos) << run.output;
        const size_t line = said == 0 ? std::string::npos : run.output.rfind('\n', said);
        EXPECT_EQ(run.output.compare(line + 1, 15, "Could not save "), 0) << run.output;
        EXPECT_EQ(run.output.find(name, said + 1), std::string::npos) << "said once\n" << run.output;
    }
}

namespace fs = std::filesystem;

// Waits for the copy to stop itself inside its save of the hiscore file, its temporary file written
// and not yet put in place (the preloaded library's RENAME_STOP_BEFORE): true once it is stopped.
bool StopInsideTheHiscoreSave(pid_t pid) {
    return harness::WaitStopped(pid, std::chrono::seconds(60));
}

// The first copy is stopped inside its game over's hiscore save, holding the lock; the second
// waits for the lock, goes without it and saves its entry. The first, let go, swaps its file in
// (the second's displaced) and is killed right then. The next start finds the second's entry and
// coins: the first copy's unsaved entry is all that goes.
TEST(KilledSaveRun, ACopyKilledRightAfterItsSwapTakesNoOtherCopysFileWithIt) {
    if (test_paths::kAddressSanitizer)
        GTEST_SKIP() << "the refusing library cannot be preloaded before the sanitizer's runtime";
    std::string pattern = (fs::temp_directory_path() / "killed_save_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path mark = root / "kill_now";
    const std::string before = std::to_string(kLostRunStart.at(kContinueOpens + 1));
    harness::RunOptions first;
    first.ownProgramFolder = true;
    first.saveFiles = {{game_runs::kHiscoreFile, game_runs::ModestHiscores()}};
    first.script = "1 watch global.coins\n" + game_runs::LostRunScript() + before + " watch global.coins\n";
    first.steps = kLostRunStart.at(kContinueOpens + 230);
    first.environment = {std::string("LD_PRELOAD=") + RENAME_REFUSAL_PATH,
                         "RENAME_KILL_AFTER_EXCHANGE=" + mark.string(), "RENAME_STOP_BEFORE=score.qzr.part"};
    harness::RunOptions second = first;
    second.environment.clear();
    second.script = "1 watch global.coins\n" + game_runs::LostRunScript(1) + before + " watch global.coins\n";
    harness::RunOptions next = second;
    next.steps = 5;
    next.script = "5 watch global.hiscore[1,0]\n5 watch global.hiscore[2,0]\n5 watch global.coins\n";

    const std::string program = harness::detail::PrepareFolder(first, root);
    std::vector<harness::RunResult> results(3);
    std::vector<harness::detail::Started> firsts = {
        harness::detail::Spawn(first, root, program, "_1", &results[0])};
    ASSERT_GT(firsts[0].pid, 0);
    const bool stopped = StopInsideTheHiscoreSave(firsts[0].pid);
    if (stopped) {
        std::vector<harness::detail::Started> seconds = {
            harness::detail::Spawn(second, root, program, "_2", &results[1])};
        harness::detail::WaitAll({&second}, &seconds);
        std::ofstream(mark) << "now";
        ::kill(firsts[0].pid, SIGCONT);
        harness::detail::WaitAll({&first}, &firsts);
        std::vector<harness::detail::Started> nexts = {
            harness::detail::Spawn(next, root, program, "_3", &results[2])};
        harness::detail::WaitAll({&next}, &nexts);
    } else {
        harness::detail::WaitAll({&first}, &firsts);
    }
    for (size_t k = 0; k < results.size(); ++k) {
        results[k].trace = harness::ReadWholeFile(root / ("trace_" + std::to_string(k + 1) + ".txt"));
        results[k].output = harness::ReadWholeFile(root / ("output_" + std::to_string(k + 1) + ".txt"));
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    ASSERT_TRUE(stopped) << "the first copy was never caught inside its hiscore save\n" << results[0].output;
    ASSERT_TRUE(WIFSIGNALED(firsts[0].status) && WTERMSIG(firsts[0].status) == SIGKILL)
        << "the first copy was not killed at its swap\n"
        << results[0].output;

    const std::string& again = results[2].trace;
    const std::string top = LostRunWatched(again, 5, "global.hiscore[1,0]"),
                      second_row = LostRunWatched(again, 5, "global.hiscore[2,0]");
    EXPECT_TRUE(top == "\"CAA\"" || second_row == "\"CAA\"") << again << results[2].output;
    // The second copy's coins, counted from what it found (the first copy's progress file saved).
    EXPECT_EQ(LostRunWatched(again, 5, "global.coins"),
              LostRunWatched(results[1].trace, int(kLostRunStart.at(kContinueOpens + 1)), "global.coins"))
        << again;
}

// Four copies lose their runs at once, each saving without the lock (each waits out a lock that
// stays held, as a copy does when another holds it too long) on a disk whose flushes take a third of
// a second: every entry and every coin is in the files at the end.
TEST(UnlockedSaveRun, FourCopiesWithoutTheLockOnASlowDiskKeepEveryEntryAndCoin) {
    if (test_paths::kAddressSanitizer)
        GTEST_SKIP() << "the refusing library cannot be preloaded before the sanitizer's runtime";
    const char* strace = "/usr/bin/strace";
    if (::access(strace, X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    const std::string before = std::to_string(kLostRunStart.at(kContinueOpens + 1));
    std::vector<harness::RunOptions> runs;
    std::vector<std::string> initials;
    for (int k = 0; k < 4; ++k) {
        harness::RunOptions run;
        run.ownProgramFolder = true;
        run.saveFiles = {{game_runs::kHiscoreFile, game_runs::ModestHiscores()}};
        run.script =
            "1 watch global.coins\n" + game_runs::LostRunScript(k) + before + " watch global.coins\n";
        run.steps = kLostRunStart.at(kContinueOpens + 230);
        run.environment = {std::string("LD_PRELOAD=") + RENAME_REFUSAL_PATH, "LOCK_ALWAYS_HELD=1"};
        run.wrapper = {strace,        "-f",        "-qq",
                       "-o",          "/dev/null", "-e",
                       "trace=fsync", "-e",        "inject=fsync:delay_enter=330000"};
        runs.push_back(run);
        initials.push_back(k < 3 ? std::string(1, char('B' + k)) + "AA" : "DBA");
    }
    const std::vector<harness::RunResult> results = harness::RunTogether(runs);
    ASSERT_EQ(results.size(), 4u);
    int coins = 0;
    for (const harness::RunResult& run : results) {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("saving without the lock"), std::string::npos) << run.output;
        ASSERT_NO_FATAL_FAILURE(game_runs::AddCoinsEarned(run, &coins));
    }
    game_runs::ExpectEntriesAndTheirCoins(results[0], initials, coins);
}

// Where neither renameat2's flags nor the lock can be had, a save renames over a file another copy
// may have written meanwhile: the player is told so, once a run, and the save is made.
TEST_P(RefusedRenameRun, WithoutTheLockTooThePlayerIsToldOnceAndTheSaveIsMade) {
    harness::RunOptions lost = LostRun(0);
    lost.environment.push_back("LOCK_ALWAYS_HELD=1");
    const harness::RunResult run = harness::Run(lost);
    int coins = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectSavedAndAddCoins(run, &coins));
    const std::string told = "cannot swap files and the save folder is not locked";
    const size_t said = run.output.find(told);
    EXPECT_NE(said, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(told, said + 1), std::string::npos) << "told once\n" << run.output;
    game_runs::ExpectEntriesAndTheirCoins(run, {"BAA"}, coins);
}

// A pass-through FUSE file system (bindfs, which answers EINVAL to an exchange) mounted over a
// folder for as long as it lives; empty where none can be mounted.
class FuseMount {
public:
    explicit FuseMount(const fs::path& root) : source_(root / "source"), mount_(root / "mounted") {
        const char* bindfs = "/usr/bin/bindfs";
        if (::access(bindfs, X_OK) != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0) return;
        fs::create_directories(source_);
        fs::create_directories(mount_);
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl(bindfs, bindfs, source_.c_str(), mount_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        mounted_ = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                   WEXITSTATUS(status) == 0;
    }
    ~FuseMount() {
        if (!mounted_) return;
        const pid_t child = ::fork();
        if (child == 0) {
            ::execlp("umount", "umount", mount_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        if (child > 0) ::waitpid(child, &status, 0);
    }
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;
    bool mounted() const { return mounted_; }
    // The folder to write through, and the folder under it.
    const fs::path& path() const { return mount_; }
    const fs::path& source() const { return source_; }

private:
    fs::path source_, mount_;
    bool mounted_ = false;
};

// Two and three copies at once with their save area on the FUSE mount.
TEST(FuseSaveRun, CopiesSavingAtOnceOnAPassThroughFuseMountKeepEveryEntryAndCoin) {
    std::string pattern = (fs::temp_directory_path() / "fuse_saves_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    {
        const FuseMount mount(root);
        if (!mount.mounted()) {
            std::error_code ignored;
            fs::remove_all(root, ignored);
            GTEST_SKIP() << "no FUSE file system can be mounted here (bindfs and /dev/fuse are needed)";
        }
        for (int copies = 2; copies <= 3; ++copies) {
            SCOPED_TRACE(std::to_string(copies) + " copies");
            std::error_code ignored;
            fs::remove_all(mount.source() / "SkywardBarrage", ignored);
            fs::create_directories(mount.source() / "SkywardBarrage");
            std::ofstream(mount.source() / game_runs::kHiscoreFile, std::ios::binary)
                << game_runs::ModestHiscores();
            const std::string before = std::to_string(kLostRunStart.at(kContinueOpens + 1));
            std::vector<harness::RunOptions> runs;
            std::vector<std::string> initials;
            for (int k = 0; k < copies; ++k) {
                harness::RunOptions run;
                run.ownProgramFolder = true;
                run.dataHome = mount.path().string();
                run.script = "1 watch global.coins\n" + game_runs::LostRunScript(k) + before +
                             " watch global.coins\n" +
                             std::to_string(kLostRunStart.at(kContinueOpens + 207)) +
                             " watch obj_ctrl_gameover.save_failed\n";
                run.steps = kLostRunStart.at(kContinueOpens + 230);
                runs.push_back(run);
                initials.push_back(std::string(1, char('B' + k)) + "AA");
            }
            const std::vector<harness::RunResult> results = harness::RunTogether(runs);
            ASSERT_EQ(results.size(), size_t(copies));
            int coins = 0;
            for (const harness::RunResult& run : results)
                ASSERT_NO_FATAL_FAILURE(ExpectSavedAndAddCoins(run, &coins));
            game_runs::ExpectEntriesAndTheirCoins(results[0], initials, coins, mount.path().string());
        }
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

const Refusal kRefusals[] = {{"ExchangeRefused", "exchange"}, {"EveryFlagRefused", "flags"}};

INSTANTIATE_TEST_SUITE_P(FileSystems, RefusedRenameRun, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

}  // namespace
