/*
 * Builds one of each kind of directory entry in a scratch save area and checks how the path
 * helpers classify, find and read it by a path with a backslash in it.
 */
#include "engine/io/save_area_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/engine/io/save_area_fixture.h"

namespace {

using SaveAreaPaths = SaveAreaTest;

TEST_F(SaveAreaPaths, OnlyARegularFileWithinTheLimitIsReadAndAFifoIsNeverOpened) {
    std::filesystem::create_directories(save_ + "/folder");
    write_file(save_ + "/four", "abcd");
    write_file(save_ + "/five", "abcde");
    write_file(save_ + "/empty", "");
    // Opening a fifo to read normally blocks until a writer appears, so a helper that opened it
    // would hang the test here.
    ASSERT_EQ(::mkfifo((save_ + "/fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(save_ + "/four", save_ + "/link");
    std::filesystem::create_symlink(save_ + "/gone", save_ + "/dangling");
    struct Case {
        const char* name;
        bool regular;
        bool exists;
        bool read;
        const char* bytes;
    };
    // The read limit is 4 bytes: "four" fits exactly, while "five" is one over and is refused
    // whole, not cut short. A link answers for its target, so "dangling" counts as missing because
    // "gone" is never made.
    const Case cases[] = {
        {"four", true, true, true, "abcd"},    {"five", true, true, false, ""},
        {"empty", true, true, true, ""},       {"link", true, true, true, "abcd"},
        {"folder", false, true, false, ""},    {"fifo", false, true, false, ""},
        {"dangling", false, false, false, ""}, {"missing", false, false, false, ""},
    };
    for (const Case& c : cases) {
        // As the game builds it: "\" before the file's name.
        const std::string path = save_ + "\\" + c.name;
        EXPECT_EQ(save_path_native(path.c_str()), save_ + "/" + c.name);
        EXPECT_EQ(save_path_is_regular_file(path.c_str()), c.regular) << c.name;
        EXPECT_EQ(save_path_exists(path.c_str()), c.exists) << c.name;
        EXPECT_FALSE(save_path_owned_by_another_account(path.c_str())) << c.name;
        std::string bytes;
        EXPECT_EQ(save_path_read_regular(path.c_str(), 4, &bytes), c.read) << c.name;
        if (c.read) {
            EXPECT_EQ(bytes, c.bytes) << c.name;
        }
    }
    EXPECT_EQ(save_path_native(nullptr), "");
}

}  // namespace
