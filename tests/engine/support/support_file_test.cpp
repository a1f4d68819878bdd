/*
 * Runs the file helpers against real directories, child processes and environment variables on a
 * POSIX system. Path splitting and tokenizing need no disk; the other tests use a fixture that
 * gives each one an empty scratch directory and removes it afterwards. Started programs are
 * observed through the files they write there.
 */
#include "engine/support/support_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/memory_manager.h"
#include "tests/engine/harness/bounded_wait.h"

namespace fs = std::filesystem;

namespace {

// Takes a memory-manager text.
std::string Take(char* text) {
    // The string returned is built before owned is destroyed, so the text is copied first and
    // freed second. A null stays distinguishable from an empty result because it turns into
    // "<null>".
    std::unique_ptr<char, void (*)(void*)> owned(text, MemFree);
    return text != nullptr ? text : "<null>";
}

class SupportFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs in parallel apart, and the removal that follows clears what an
        // aborted run with the same id left behind.
        root_ = fs::temp_directory_path() / ("support_file_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST(FileNameParts, SplitAtTheLastSeparatorOfEitherKind) {
    const struct {
        const char* name;
        const char* path;
        const char* file;
        const char* ext;
    } cases[] = {
        {"a/b\\c.txt", "a/b", "c.txt", ".txt"}, {"dir.old\\readme", "dir.old", "readme", ".old\\readme"},
        {"readme", "", "readme", ""},           {"/top", "", "top", ""},
        {"folder/", "folder", "", ""},          {"", "", "", ""},
    };
    // The extension starts at the last dot of the whole name, not of the file part, so
    // "dir.old\\readme" gives ".old\\readme". The separator belongs to neither part: "/top" has an
    // empty path.
    for (const auto& c : cases) {
        EXPECT_EQ(Take(File_PathPart(c.name)), c.path) << c.name;
        EXPECT_EQ(Take(File_NamePart(c.name)), c.file) << c.name;
        EXPECT_EQ(Take(File_ExtPart(c.name)), c.ext) << c.name;
    }
    EXPECT_EQ(Take(File_DrivePart("C:\\x\\y")), "C:");
    // No drive and a null name both give an empty string, never null, which Take would show as
    // "<null>".
    EXPECT_EQ(Take(File_DrivePart("/home/x")), "");
    EXPECT_EQ(Take(File_DrivePart(nullptr)), "");
}

TEST(ArgumentTokens, QuotesGroupAndAreDropped) {
    const char* text = "  one \"two words\" th\"re\"e \"\"  ";
    std::string token;
    // Each call returns the position to hand to the next one.
    size_t position = File_NextArgumentToken(text, 0, token);
    EXPECT_EQ(token, "one");
    position = File_NextArgumentToken(text, position, token);
    EXPECT_EQ(token, "two words");
    position = File_NextArgumentToken(text, position, token);
    EXPECT_EQ(token, "three");
    position = File_NextArgumentToken(text, position, token);
    EXPECT_EQ(token, "");
    // An empty token means either a pair of quotes or the end of the text; only the position tells
    // them apart. Here it stands just past the closing quote, after the last call on the
    // terminator.
    EXPECT_EQ(text[position - 1], '"');
    position = File_NextArgumentToken(text, position, token);
    EXPECT_EQ(token, "");
    EXPECT_EQ(text[position], '\0');
}

TEST_F(SupportFile, CreatesDirectoryTreesAndTellsFilesFromFolders) {
    // The root brings forward slashes and the tail backslashes, so one path mixes both kinds.
    const std::string deep = (root_ / "x").string() + "\\y\\";
    EXPECT_TRUE(File_CreateDirectoryTree(deep.c_str()));
    EXPECT_TRUE(fs::is_directory(root_ / "x" / "y"));
    // A tree that already exists counts as success.
    EXPECT_TRUE(File_CreateDirectoryTree(deep.c_str()));
    EXPECT_TRUE(File_IsDirectory((root_ / "x").c_str()));
    EXPECT_FALSE(File_IsPlainFile((root_ / "x").c_str()));

    std::ofstream((root_ / "x" / "f.txt").string()) << "f";
    EXPECT_TRUE(File_IsPlainFile((root_ / "x" / "f.txt").c_str()));
    EXPECT_FALSE(File_IsDirectory((root_ / "x" / "f.txt").c_str()));
    // A file in the way of a folder.
    EXPECT_FALSE(File_CreateDirectoryTree((root_ / "x" / "f.txt" / "z").c_str()));

    EXPECT_FALSE(File_CreateDirectoryTree(""));
    EXPECT_FALSE(File_CreateDirectoryTree(nullptr));
    EXPECT_FALSE(File_CreateDirectoryTree("no_separator_here"));
    // A bare drive succeeds although it has no separator, unlike the plain name before it.
    EXPECT_TRUE(File_CreateDirectoryTree("C:"));
    EXPECT_FALSE(File_IsPlainFile(nullptr));
}

TEST_F(SupportFile, DeletesTreesWithoutFollowingLinks) {
    const fs::path keep = root_ / "keep";
    fs::create_directories(keep);
    std::ofstream((keep / "precious.txt").string()) << "p";
    const fs::path tree = root_ / "tree";
    fs::create_directories(tree / "a" / "b");
    std::ofstream((tree / "a" / "b" / "f.txt").string()) << "f";
    std::ofstream((tree / "top.txt").string()) << "t";
    fs::permissions(tree / "top.txt", fs::perms::owner_read);
    // The link leads out of the tree to keep, so a deletion that descended through it would remove
    // precious.txt.
    fs::create_directory_symlink(keep, tree / "link");

    EXPECT_TRUE(File_DeleteDirectoryTree(tree.c_str()));
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(fs::exists(keep / "precious.txt"));
    EXPECT_FALSE(File_DeleteDirectoryTree(tree.c_str()));
}

TEST_F(SupportFile, CurrentAndTemporaryDirectories) {
    EXPECT_EQ(Take(File_CurrentDirectory()), fs::current_path().string());
    const char* previous = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer from getenv; afterwards previous serves
    // only as a was-it-set flag.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("TMPDIR", root_.c_str(), 1);
    File_TempDirectoryInit();
    EXPECT_EQ(std::string(File_TempDirectory()), root_.string());
    unsetenv("TMPDIR");
    File_TempDirectoryInit();
    EXPECT_EQ(std::string(File_TempDirectory()), "/tmp");
    if (previous != nullptr) setenv("TMPDIR", saved.c_str(), 1);
    // The directory is looked up by Init, not on each read, so it has to run again once the
    // variable is restored.
    File_TempDirectoryInit();
}

int g_pumps = 0;

TEST_F(SupportFile, ExecuteProcessRunsWithoutAShellAndWaits) {
    // sh takes the argument after the script as $0, so the marker holds that argument as received.
    // The relative "marker" also shows that the working directory was applied, and the sleep gives
    // the wait time to call the pump.
    const fs::path marker = root_ / "marker";
    // The parameters reach the program as separate arguments; ";" is no command separator.
    const std::string parameters = "-c \"sleep 0.2; echo $0 > marker\" \"a b;rm -rf x\"";
    g_pumps = 0;
    File_SetWaitPump([] { ++g_pumps; });
    ASSERT_TRUE(File_ExecuteProcess("sh", parameters.c_str(), root_.c_str(), true));
    File_SetWaitPump(nullptr);
    std::ifstream in(marker.string());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "a b;rm -rf x");
    EXPECT_GT(g_pumps, 0);

    EXPECT_FALSE(File_ExecuteProcess(nullptr, nullptr, nullptr, true));
    EXPECT_FALSE(File_ExecuteProcess((root_ / "no_such_program").c_str(), nullptr, nullptr, true));
}

TEST_F(SupportFile, ShellExecuteStartsExecutablesWithTheirParameters) {
    const fs::path script = root_ / "run.sh";
    std::ofstream(script.string()) << "#!/bin/sh\necho \"$1\" > \"$2\"\n";
    // A file written through a stream has no execute permission, which starting it needs.
    fs::permissions(script, fs::perms::owner_all);
    // The quotes keep the path one argument even if the temporary directory contains a space.
    const std::string parameters = "hello \"" + (root_ / "out.txt").string() + "\"";
    ASSERT_TRUE(File_ShellExecute(script.c_str(), parameters.c_str(), root_.c_str()));
    // Started without waiting: the file appears and fills some time later.
    const fs::path out = root_ / "out.txt";
    ASSERT_TRUE(harness::WaitUntil(
        "the started script to write " + out.string(),
        [&] {
            std::error_code error;
            // On failure file_size returns the largest value, which is above 0, so the error must
            // be tested too. An existing but empty file is not enough: the shell creates it before
            // echo writes.
            return fs::file_size(out, error) > 0 && !error;
        },
        {}, harness::kWaitBound, std::chrono::milliseconds(10)));
    std::ifstream in((root_ / "out.txt").string());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "hello");
    EXPECT_FALSE(File_ShellExecute(nullptr, nullptr, nullptr));
}

}  // namespace
