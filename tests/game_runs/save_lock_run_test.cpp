// Two copies of the real program share one save folder while the first is stopped (SIGSTOP, as
// Ctrl-Z or a debugger stops it) holding the save folder's lock: the second starts within one wait
// for the lock, not one for each time it takes it, and says so.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// True while another process holds the lock file (false when it is missing or free).
bool HeldByAnother(const fs::path& lock) {
    const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);  // releases it when this test took it
    return held;
}

// Stops the process at a moment it holds the lock: stopped at once whenever the lock is seen
// held, and let go on when it had let the lock go by then. False when its start-up's takes of
// the lock were all missed.
bool StopHoldingTheLock(pid_t pid, const fs::path& lock) {
    const Clock::time_point until = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < until) {
        if (!HeldByAnother(lock)) continue;
        ::kill(pid, SIGSTOP);
        int status = 0;
        if (::waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) return false;
        if (HeldByAnother(lock)) return true;
        ::kill(pid, SIGCONT);
    }
    return false;
}

void End(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::kill(pid, SIGCONT);
    ::waitpid(pid, nullptr, 0);
}

TEST(SaveLockRun, ASecondCopyStartsWithinOneWaitWhileTheFirstIsStoppedHoldingTheLock) {
    std::string pattern = (fs::temp_directory_path() / "save_lock_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path lock = folder / "saves" / "SkywardBarrage" / "save.lock";
    harness::RunOptions first;
    first.ownProgramFolder = true;
    first.steps = 100000000;  // far more than it runs before it is stopped
    // Each restart reads the three files again under the lock; the first start also writes them.
    for (int at = 2; at < 2000; at += 15)
        first.script += std::to_string(at) + " press vk_f2\n" + std::to_string(at + 2) + " release vk_f2\n";
    const std::string program = harness::detail::PrepareFolder(first, folder);
    harness::RunResult first_result;
    const harness::detail::Started stopped =
        harness::detail::Spawn(first, folder, program, "_1", &first_result);
    ASSERT_GT(stopped.pid, 0);
    const bool holding = StopHoldingTheLock(stopped.pid, lock);
    if (!holding) End(stopped.pid);
    ASSERT_TRUE(holding) << "the first copy was never caught holding the lock";

    // The second copy finds no progress file, and so writes one at start.
    std::error_code ignored;
    fs::remove(folder / "saves" / "SkywardBarrage" / "unlock.qzr", ignored);
    fs::remove(folder / "program" / "unlock.qzr", ignored);

    harness::RunOptions second;
    second.script = "2 watch global.coins\n";
    second.steps = 3;
    second.timeLimit = std::chrono::seconds(90);
    harness::RunResult result;
    std::vector<harness::detail::Started> runs = {
        harness::detail::Spawn(second, folder, program, "_2", &result)};
    const Clock::time_point began = Clock::now();
    harness::detail::WaitAll({&second}, &runs);
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    End(stopped.pid);
    const std::string output = harness::ReadWholeFile(folder / "output_2.txt");
    const std::string trace = harness::ReadWholeFile(folder / "trace_2.txt");
    const bool written = fs::is_regular_file(folder / "saves" / "SkywardBarrage" / "unlock.qzr");
    fs::remove_all(folder, ignored);

    ASSERT_TRUE(runs[0].done && WIFEXITED(runs[0].status)) << output;
    EXPECT_EQ(WEXITSTATUS(runs[0].status), 0) << output;
    EXPECT_NE(trace.find("watch 2 global.coins "), std::string::npos) << trace;
    // One wait of five seconds for the whole start-up, where it used to be ten for each of its
    // three files.
    EXPECT_LT(seconds, 15.0) << output;
    const std::string said =
        "The save folder stayed locked by another copy of the game; saving without the lock\n";
    const size_t at = output.find(said);
    EXPECT_NE(at, std::string::npos) << output;
    EXPECT_EQ(output.find(said, at + 1), std::string::npos) << output;
    // The save it then made without the lock is told to the player: a message box, here (headless)
    // on standard error; once.
    EXPECT_TRUE(written);
    const std::string told =
        "Another copy of the game is holding the save folder: this save goes ahead without waiting for it\n";
    const size_t shown = output.find(told);
    EXPECT_NE(shown, std::string::npos) << output;
    EXPECT_EQ(output.find(told, shown + 1), std::string::npos) << output;
}

// A save.lock that cannot be opened to write: the game locks what it can open instead (the file
// read-only, the folder it names, or the save folder itself), so that a lock another copy holds on
// it is still waited for; where nothing opens, the player is told once that saves go without a lock.
struct UnopenableLock {
    const char* name;
    enum Kind { kSymlink, kFolder, kAnotherAccountsFile, kNothingOpens } kind;
    friend void PrintTo(const UnopenableLock& param, std::ostream* out) { *out << param.name; }
};

// The account the game runs as where the case needs one that is not root.
constexpr uid_t kOtherAccount = 65533;

class UnopenableLockRun : public ::testing::TestWithParam<UnopenableLock> {};

TEST_P(UnopenableLockRun, IsStillLockedOrToldOnce) {
    const UnopenableLock::Kind kind = GetParam().kind;
    const bool as_other =
        kind == UnopenableLock::kAnotherAccountsFile || kind == UnopenableLock::kNothingOpens;
    const char* setpriv = "/usr/bin/setpriv";
    if (as_other && (::geteuid() != 0 || ::access(setpriv, X_OK) != 0))
        GTEST_SKIP() << "the game runs as another account only for a test run as root with setpriv";
    std::string pattern = (fs::temp_directory_path() / "save_lock_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path saves = folder / "saves" / "SkywardBarrage";
    const fs::path lock = saves / "save.lock";
    fs::create_directories(saves);
    harness::RunOptions options;
    options.script = "2 watch global.coins\n";
    options.steps = 3;
    fs::path held = lock;  // what another copy that took the lock holds
    if (kind == UnopenableLock::kSymlink) {
        std::ofstream(folder / "elsewhere") << "";
        fs::create_symlink(folder / "elsewhere", lock);
        held = saves;
    } else if (kind == UnopenableLock::kFolder) {
        fs::create_directory(lock);
    } else {
        if (kind == UnopenableLock::kAnotherAccountsFile)
            std::ofstream(lock) << "";
        else
            fs::create_symlink(folder / "elsewhere", lock);
        // The run's folder is the other account's to write; the lock file stays root's, 0644.
        for (const fs::path& path : {folder, folder / "saves", saves})
            ASSERT_EQ(::chown(path.c_str(), kOtherAccount, kOtherAccount), 0);
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        // Without read the save folder cannot be opened to lock it by.
        if (kind == UnopenableLock::kNothingOpens)
            fs::permissions(saves, fs::perms::owner_write | fs::perms::owner_exec);
        options.wrapper = {setpriv, "--reuid=" + std::to_string(kOtherAccount),
                           "--regid=" + std::to_string(kOtherAccount), "--clear-groups"};
    }
    // Where nothing opens there is nothing to hold either.
    const int fd = kind == UnopenableLock::kNothingOpens ? -1 : ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    if (kind != UnopenableLock::kNothingOpens) {
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    const harness::RunResult run = [&] {
        harness::RunResult result;
        const std::string program = harness::detail::PrepareFolder(options, folder);
        std::vector<harness::detail::Started> runs = {
            harness::detail::Spawn(options, folder, program, "", &result)};
        harness::detail::WaitAll({&options}, &runs);
        if (runs[0].done && WIFEXITED(runs[0].status)) result.exitCode = WEXITSTATUS(runs[0].status);
        result.output = harness::ReadWholeFile(folder / "output.txt");
        result.trace = harness::ReadWholeFile(folder / "trace.txt");
        return result;
    }();
    if (fd >= 0) ::close(fd);
    std::error_code ignored;
    fs::permissions(saves, fs::perms::owner_all, ignored);
    fs::remove_all(folder, ignored);

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.trace.find("watch 2 global.coins "), std::string::npos) << run.output;
    const auto count = [&run](const std::string& said) {
        size_t n = 0;
        for (size_t at = run.output.find(said); at != std::string::npos; at = run.output.find(said, at + 1))
            ++n;
        return n;
    };
    const std::string waited =
        "The save folder stayed locked by another copy of the game; saving without the lock";
    const std::string unlocked = "The save folder cannot be locked (";
    if (kind == UnopenableLock::kNothingOpens) {
        EXPECT_EQ(count(unlocked), 1u) << run.output;
        EXPECT_NE(run.output.find("save.lock: Too many levels of symbolic links); saving without a lock"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(count(waited), 0u) << run.output;
    } else {
        // The lock held on what the game locks by was waited for, once for the run.
        EXPECT_EQ(count(waited), 1u) << run.output;
        EXPECT_EQ(count(unlocked), 0u) << run.output;
    }
}

const UnopenableLock kUnopenableLocks[] = {
    {"ASymbolicLink", UnopenableLock::kSymlink},
    {"AFolder", UnopenableLock::kFolder},
    {"AnotherAccountsFile", UnopenableLock::kAnotherAccountsFile},
    {"ASymbolicLinkInAFolderThatCannotBeRead", UnopenableLock::kNothingOpens},
};

INSTANTIATE_TEST_SUITE_P(LockFiles, UnopenableLockRun, ::testing::ValuesIn(kUnopenableLocks),
                         [](const ::testing::TestParamInfo<UnopenableLock>& info) {
                             return info.param.name;
                         });

}  // namespace
