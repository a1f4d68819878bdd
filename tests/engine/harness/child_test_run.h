// Runs one test of this test program again in a child process, for a test that needs a process of
// its own (its own command line, or its own executable path).
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/engine/harness/bounded_wait.h"

namespace harness {

struct ChildTestRun {
    int status = -1;     // the child's wait status (0: its test passed)
    std::string output;  // standard output and standard error together
    // The child outlasted its time limit and was killed.
    bool stoppedAtTimeLimit = false;
};

// The text as one word of a shell's command line, whatever it holds (spaces, quotes).
inline std::string ShellWord(const std::string& text) {
    std::string word = "'";
    for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// Starts `program` (this program, or a link to it) on the one test named, with `variable` set to 1
// in its environment and the sharding variables unset, so that the test runs whatever shard this
// process belongs to; `arguments` follow the test's name, as a shell reads them (ShellWord a path). A child
// still running after `limit` is killed, which its output says and the calling test's failure names.
inline ChildTestRun RunTestInChild(const std::string& program, const std::string& test, const char* variable,
                                   const std::string& arguments = "",
                                   std::chrono::seconds limit = std::chrono::minutes(2)) {
    const std::string command =
        WithTimeLimit(std::string("env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX ") + variable + "=1 " +
                          ShellWord(program) + " --gtest_filter=" + test + " " + arguments + " 2>&1",
                      limit);
    ChildTestRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.output.append(chunk, got);
    run.status = pclose(pipe);
    const std::string what = "the child run of " + test;
    run.stoppedAtTimeLimit = StoppedAtTimeLimit(run.status, what, limit);
    if (run.stoppedAtTimeLimit)
        run.output +=
            "\n" + what + " was killed at its time limit of " + std::to_string(limit.count()) + " s\n";
    return run;
}

}  // namespace harness
