// Runs one test of this test program again in a child process, for a test that needs a process of
// its own (its own command line, or its own executable path).
#pragma once

#include <cstdlib>
#include <string>

namespace harness {

// Starts `program` (this program, or a link to it) on the one test named, with `variable` set to 1
// in its environment and the sharding variables unset, so that the test runs whatever shard this
// process belongs to; `arguments` follow the test's name. What the child prints goes to the file
// `output`. Answers the child's exit status (0: its test passed).
inline int RunTestInChild(const std::string& program, const std::string& test, const char* variable,
                          const std::string& arguments, const std::string& output) {
    const std::string command = std::string("env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX ") + variable +
                                "=1 '" + program + "' --gtest_filter=" + test + " " + arguments + " > '" +
                                output + "' 2>&1";
    return std::system(command.c_str());
}

}  // namespace harness
