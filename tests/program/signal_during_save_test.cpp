// A hang-up (a closed terminal) sent to the real program while it saves: the game ends in order,
// the save being written is finished, every save file is whole and no temporary file is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "tests/engine/harness/run_game.h"

namespace {

namespace fs = std::filesystem;

// From the title into the options and their MISC page, then the high-score and settings resets
// again and again: each one writes its file and its copy beside the program.
std::string SavingScript(int steps) {
    std::string script;
    int at = 5;
    const auto tap = [&](const char* key, int spacing) {
        script +=
            std::to_string(at) + " press " + key + "\n" + std::to_string(at + 3) + " release " + key + "\n";
        at += spacing;
    };
    tap("z", 25);
    for (const char* key : {"vk_down", "z"}) tap(key, 10);
    at += 20;
    for (const char* key : {"vk_up", "z"}) tap(key, 10);
    at += 20;
    for (const char* key : {"z", "vk_down", "vk_down", "vk_down", "vk_down", "z", "vk_down"}) tap(key, 10);
    while (at < steps - 40)
        for (const char* key : {"z", "vk_down", "z", "vk_up"}) tap(key, 8);
    return script;
}

// Whether a file whose name holds the text exists below the folder.
bool FileBelow(const fs::path& folder, const std::string& text) {
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->path().filename().string().find(text) != std::string::npos) return true;
    return false;
}

// Whether a temporary file of a save exists below the folder.
bool SaveInProgress(const fs::path& folder) {
    return FileBelow(folder, ".part");
}

// The runs' folders are made below one of this test's own, which it watches for a save's
// temporary file.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "signal_save_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        const char* previous = std::getenv("TMPDIR");
        had_ = previous != nullptr;
        if (had_) previous_ = previous;
        ::setenv("TMPDIR", path_.c_str(), 1);
    }
    ~TemporaryFolder() {
        if (had_)
            ::setenv("TMPDIR", previous_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    std::string previous_;
    bool had_ = false;
};

TEST(SignalDuringSave, HangUpWhileASaveIsWrittenEndsTheGameInOrderAndLosesNothing) {
    int caught_in_a_save = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        TemporaryFolder folder;
        ASSERT_FALSE(folder.path().empty());
        harness::RunOptions options;
        options.script = SavingScript(100000);
        options.steps = 100000000;  // far more than the game reaches before the signal
        options.ownProgramFolder = true;
        options.stopSignal = SIGHUP;
        // Once the saving has begun, at the first temporary file seen (or a second later), or 3 s
        // after the game's first save (its first start's progress file: the game runs), however
        // long a busy machine takes to start it.
        options.stopAfterMilliseconds = 300 + 200 * round;
        bool seen = false;
        std::chrono::steady_clock::time_point running{};
        options.stopWhen = [&] {
            seen = SaveInProgress(folder.path());
            const auto now = std::chrono::steady_clock::now();
            if (running == std::chrono::steady_clock::time_point{} && FileBelow(folder.path(), "unlock.qzr"))
                running = now;
            return seen || (running != std::chrono::steady_clock::time_point{} &&
                            now - running > std::chrono::seconds(3));
        };
        const harness::RunResult run = harness::Run(options);
        caught_in_a_save += seen;
        EXPECT_EQ(run.exitCode, 128 + SIGHUP) << run.output;
        EXPECT_EQ(run.output.find("Stopped by a signal before the game could end in order"),
                  std::string::npos)
            << run.output;
        const bool ended = run.trace.rfind("end ", 0) == 0 || run.trace.find("\nend ") != std::string::npos;
        EXPECT_TRUE(ended) << run.trace.substr(run.trace.size() - std::min<size_t>(run.trace.size(), 400));
        bool saved = false;
        for (const auto* files : {&run.savedFiles, &run.programFiles})
            for (const auto& [name, bytes] : *files) {
                EXPECT_EQ(name.find(".part"), std::string::npos) << name;
                const long lines = std::count(bytes.begin(), bytes.end(), '\n');
                if (name.ends_with("score.qzr")) {
                    EXPECT_EQ(lines, 101) << name;
                    saved = true;
                }
                if (name.ends_with("unlock.qzr")) {
                    EXPECT_EQ(lines, 29) << name;
                }
                if (name.ends_with("config.ini")) {
                    EXPECT_NE(bytes.find("[Misc]"), std::string::npos) << name;
                }
            }
        EXPECT_TRUE(saved);
    }
    // Said, not asserted: the moments are the machine's.
    std::printf("hang-ups sent while a save's temporary file existed: %d of 3\n", caught_in_a_save);
}

// Started with hang-ups ignored (under nohup), the game plays on through one sent once it plays.
TEST(SignalDuringSave, AHangUpIgnoredAtTheStartStaysIgnored) {
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    harness::RunOptions options;
    options.wrapper = {"/usr/bin/nohup"};
    options.script = "1 watch global.main_dir\n";
    options.steps = 3000;
    options.tracePath = (folder.path() / "trace.txt").string();
    options.stopSignal = SIGHUP;
    bool playing = false;
    options.stopWhen = [&] {
        playing = harness::ReadWholeFile(options.tracePath).find("\nwatch 1 ") != std::string::npos;
        return playing;
    };
    const harness::RunResult run = harness::Run(options);
    const std::string trace = harness::ReadWholeFile(options.tracePath);
    EXPECT_TRUE(playing);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(trace.find("\nend 3000\n"), std::string::npos) << trace;
}

}  // namespace
