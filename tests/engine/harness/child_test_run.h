// Runs one test of this test program again in a child process, for a test that needs a process of
// its own (its own command line, or its own executable path).
#pragma once

#include <cstdio>
#include <string>

namespace harness {

struct ChildTestRun {
    int status = -1;     // the child's wait status (0: its test passed)
    std::string output;  // standard output and standard error together
};

// Starts `program` (this program, or a link to it) on the one test named, with `variable` set to 1
// in its environment and the sharding variables unset, so that the test runs whatever shard this
// process belongs to; `arguments` follow the test's name.
inline ChildTestRun RunTestInChild(const std::string& program, const std::string& test, const char* variable,
                                   const std::string& arguments = "") {
    const std::string command = std::string("env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX ") + variable +
                                "=1 '" + program + "' --gtest_filter=" + test + " " + arguments + " 2>&1";
    ChildTestRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.output.append(chunk, got);
    run.status = pclose(pipe);
    return run;
}

}  // namespace harness
