// The real program given command-line files it cannot use, and stopped by signals: each refusal or
// failure is said on standard error, a trace that could not be written ends the run non-zero, and
// SIGTERM or SIGINT end the game in order.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/harness/run_game.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own for the files it names on the command line.
class BadInputRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("bad_input_" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(BadInputRun, PlayScriptsThatAreNotUsableTextFilesAreRefused) {
    const fs::path fifo = folder_ / "script.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const fs::path huge = folder_ / "huge.play";
    std::ofstream(huge).close();
    fs::resize_file(huge, (16u << 20) + 1);  // sparse: larger than a text may be
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {folder_.string(), "the play script is not a regular file"},
        {"/dev/zero", "the play script is not a regular file"},
        {fifo.string(), "the play script is not a regular file"},
        {huge.string(), "the play script is too large"},
        {(folder_ / "missing.play").string(), "the play script cannot be read"},
    };
    for (const auto& c : cases) {
        harness::RunOptions options;
        options.playPath = c.path;
        options.steps = 2;
        const harness::RunResult run = harness::Run(options);
        EXPECT_EQ(run.exitCode, 1) << c.path;
        EXPECT_NE(run.output.find(c.path + ": " + c.says), std::string::npos) << c.path << "\n" << run.output;
    }
}

TEST_F(BadInputRun, OutputFilesThatCannotBeWrittenAreReported) {
    const std::string missing = (folder_ / "no-such-folder" / "input.rec").string();
    const struct {
        std::vector<std::string> arguments;
        std::string tracePath;
        int exitCode;
        std::string says;
    } cases[] = {
        {{}, "/dev/full", 1, "/dev/full: the trace could not be written"},
        {{"-record", missing}, "", 0, missing + ": the input recording cannot be written"},
        {{"-debugoutput", "/dev/full"}, "", 0, "/dev/full: the console output cannot be written"},
        {{"-output", "/dev/full", "-debugoutput", (folder_ / "debug.txt").string()},
         "",
         0,
         "/dev/full: the console output cannot be written"},
    };
    for (const auto& c : cases) {
        harness::RunOptions options;
        options.script = "2 watch global.main_dir\n";
        options.steps = 3;
        options.tracePath = c.tracePath;
        options.extraArguments = c.arguments;
        const harness::RunResult run = harness::Run(options);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.says << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.says << "\n" << run.output;
    }
}

// A run from boot, in a program folder of its own, sent `signal` after `after` milliseconds.
harness::RunOptions StoppedRun(int signal, int after, long long steps) {
    harness::RunOptions options;
    options.script = "1 watch global.main_dir\n";
    options.steps = steps;
    options.stopSignal = signal;
    options.stopAfterMilliseconds = after;
    options.ownProgramFolder = true;
    return options;
}

// A signal ends the game through its ordinary end: the trace gets its end line, every save file is
// whole and no temporary file is left. A start-up that outlasts the grace after the signal (a loaded
// machine under the sanitizers) is ended at once instead, with the same exit code, said on standard
// error, and with the same whole files.
TEST_F(BadInputRun, TermAndInterruptEndTheGameInOrderDuringStartUpAndPlay) {
    const struct {
        int signal;
        int after;  // milliseconds from the start
    } cases[] = {{SIGTERM, 100}, {SIGINT, 100}, {SIGTERM, 3000}, {SIGINT, 3000}};
    for (const auto& c : cases) {
        // Far more steps than the game reaches before the signal.
        const harness::RunResult run = harness::Run(StoppedRun(c.signal, c.after, 100000000));
        // A signal that comes before the program can take it (a slow start, as under the sanitizers)
        // ends it at once, before anything was written.
        if (run.exitCode == -1 && run.trace.find("\nwatch ") == std::string::npos && run.savedFiles.empty())
            continue;
        EXPECT_EQ(run.exitCode, 128 + c.signal) << c.signal << " " << c.after << "\n" << run.output;
        const bool forced =
            run.output.find("Stopped by a signal before the game could end in order") != std::string::npos;
        const bool ended = run.trace.rfind("end ", 0) == 0 || run.trace.find("\nend ") != std::string::npos;
        EXPECT_NE(ended, forced) << c.signal << " " << c.after << "\n" << run.output << "\n" << run.trace;
        for (const auto& [name, bytes] : run.savedFiles) {
            EXPECT_EQ(name.find(".part"), std::string::npos) << name;
            const long lines = std::count(bytes.begin(), bytes.end(), '\n');
            if (name == "SkywardBarrage/score.qzr") {
                EXPECT_EQ(lines, 101);
            }
            if (name == "SkywardBarrage/unlock.qzr") {
                EXPECT_EQ(lines, 29);
            }
        }
    }
}

// A test command started in the background by a shell ignores SIGINT, and so would the program it
// starts: a SIGINT sent as the program starts, before it takes the signal, would then be lost and the
// run go on to its step limit. The program starts with the signal at its default action instead.
TEST_F(BadInputRun, AnInterruptAtTheStartEndsTheRunOfATestThatIgnoresInterrupts) {
    struct sigaction ignore = {}, kept = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ASSERT_EQ(sigaction(SIGINT, &ignore, &kept), 0);
    const harness::RunResult run = harness::Run(StoppedRun(SIGINT, 0, 3000));
    sigaction(SIGINT, &kept, nullptr);
    // Ended by the signal's default action (-1) or by the game's own stop (130), never run out.
    EXPECT_TRUE(run.exitCode == -1 || run.exitCode == 128 + SIGINT) << run.exitCode << "\n" << run.output;
}

}  // namespace
