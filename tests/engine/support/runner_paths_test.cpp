/*
 * Checks how the runner works out the executable path, the game's folder and the save folder. The
 * save folder comes from a prefix set by hand, or else from XDG_DATA_HOME, HOME or the account's
 * home, with the game name added. A computed prefix is kept, so the tests change the environment
 * first and call RunnerPaths_Free before expecting a new answer.
 */
#include "engine/support/runner_paths.h"
#include "engine/code/consoles.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Snapshots the two environment variables the save folder depends on and restores them afterwards.
// Paths are freed at both ends, so nothing computed under one test's environment reaches the next.
class RunnerPaths : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value != nullptr ? value : "", value != nullptr});
        }
        RunnerPaths_Free();
    }
    void TearDown() override {
        for (const auto& [name, value, present] : saved_) {
            if (present)
                setenv(name.c_str(), value.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        RunnerPaths_Free();
        GameName_Set("");
    }
    // Fetches the save prefix while keeping its console line out of the test output. The capture
    // points at a local string and must stop before the function returns.
    static std::string Prefix() {
        std::string log;
        DebugConsole.CaptureInto(&log);
        std::string prefix = SavePrefix_Get();
        DebugConsole.CaptureInto(nullptr);
        return prefix;
    }
    struct Saved {
        std::string name, value;
        // Tells an unset variable from an empty one, since both are stored with an empty value.
        bool present;
    };
    std::vector<Saved> saved_;
};

TEST_F(RunnerPaths, ExecutablePathIsThisProgram) {
    EXPECT_EQ(std::string(ExecutablePath_Get()), std::filesystem::canonical("/proc/self/exe").string());
}

TEST_F(RunnerPaths, GameDirectoryIsTheGameFilesFolder) {
    // The folder is everything up to and including the last separator, with backslashes turned
    // into slashes first, so "a\b" counts as two folders.
    const struct {
        const char* path;
        std::string folder;
    } cases[] = {
        {"/games/my game/game.dat", "/games/my game/"},
        {"C:\\games\\game.dat", "C:/games/"},
        {"/games/a\\b/game.dat", "/games/a/b/"},
    };
    for (const auto& c : cases) {
        RunnerPaths_Free();
        GameFilePath_Set(c.path);
        EXPECT_EQ(std::string(GameDirectory_Get()), c.folder) << c.path;
    }
    // No folder in the path: the executable's folder, never the root.
    const std::string exeFolder = std::filesystem::path(ExecutablePath_Get()).parent_path().string() + "/";
    RunnerPaths_Free();
    GameFilePath_Set("game.dat");
    EXPECT_EQ(std::string(GameDirectory_Get()), exeFolder);
    RunnerPaths_Free();
    // With no path set at all, the folder still falls back to the executable's.
    EXPECT_EQ(GameFilePath_Get(), nullptr);
    EXPECT_EQ(std::string(GameDirectory_Get()), exeFolder);
}

TEST_F(RunnerPaths, AnotherGamePathMovesTheGameDirectory) {
    GameFilePath_Set("/first/game.dat");
    EXPECT_EQ(std::string(GameDirectory_Get()), "/first/");
    // No RunnerPaths_Free in between: setting the path must by itself replace the folder worked
    // out from the first one.
    GameFilePath_Set("/second/game.dat");
    EXPECT_EQ(std::string(GameDirectory_Get()), "/second/");
}

TEST_F(RunnerPaths, SavePrefixIsTheGamesDataFolder) {
    setenv("XDG_DATA_HOME", "/data/home/", 1);
    setenv("HOME", "/home/player", 1);
    GameName_Set("Skyward");
    std::string log;
    DebugConsole.CaptureInto(&log);
    EXPECT_EQ(std::string(SavePrefix_Get()), "/data/home/Skyward/");
    DebugConsole.CaptureInto(nullptr);
    EXPECT_EQ(log, "SavePrePend = /data/home/Skyward/\n");
    // Kept once computed.
    setenv("XDG_DATA_HOME", "/other", 1);
    EXPECT_EQ(Prefix(), "/data/home/Skyward/");

    RunnerPaths_Free();
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefix(), "/home/player/.local/share/Skyward/");
    RunnerPaths_Free();
    // HOME is still set, so a relative data home leads to the same fallback as an unset one.
    setenv("XDG_DATA_HOME", "relative/path", 1);
    EXPECT_EQ(Prefix(), "/home/player/.local/share/Skyward/");

    RunnerPaths_Free();
    // A prefix set by hand is returned as given, without the game name and regardless of the
    // environment.
    SavePrefix_Set("/handed/over/");
    EXPECT_EQ(Prefix(), "/handed/over/");
}

// The save area is named as every save-area path is mapped: "." and ".." resolved by the text, so
// that a ".." past a folder that does not exist names the folder start-up makes.
TEST_F(RunnerPaths, SavePrefixResolvesDotsByTheText) {
    GameName_Set("Skyward");
    // In the first case ".." cancels "missing" without asking the disk; in the third, ".." at the
    // root stays at the root. The null entry leaves XDG_DATA_HOME unset, showing that HOME is
    // resolved in the same way.
    const struct {
        const char *data_home, *home, *prefix;
    } cases[] = {
        {"/data/missing/../home", "/home/player", "/data/home/Skyward/"},
        {"/data/./home//", "/home/player", "/data/home/Skyward/"},
        {"/../data", "/home/player", "/data/Skyward/"},
        {nullptr, "/home/gone/../player", "/home/player/.local/share/Skyward/"},
    };
    for (const auto& c : cases) {
        RunnerPaths_Free();
        if (c.data_home != nullptr)
            setenv("XDG_DATA_HOME", c.data_home, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(Prefix(), c.prefix) << (c.data_home != nullptr ? c.data_home : c.home);
    }
}

// A relative XDG_DATA_HOME is said once on standard error, and an empty one counts as unset.
TEST_F(RunnerPaths, ARelativeDataHomeIsSaidOnceAndIgnored) {
    GameName_Set("Skyward");
    setenv("HOME", "/home/player", 1);
    const struct {
        const char* data_home;
        const char* said;
    } cases[] = {
        {"relative/path", "XDG_DATA_HOME is not an absolute path (\"relative/path\") and is ignored\n"},
        {"./data", "XDG_DATA_HOME is not an absolute path (\"./data\") and is ignored\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        RunnerPaths_Free();
        setenv("XDG_DATA_HOME", c.data_home, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Prefix(), "/home/player/.local/share/Skyward/") << c.data_home;
        // Setting an empty prefix makes the next call compute it again. The message must not
        // appear a second time then, though RunnerPaths_Free at the top of the loop lets the next
        // case say it anew.
        SavePrefix_Set("");
        EXPECT_EQ(Prefix(), "/home/player/.local/share/Skyward/") << c.data_home;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << c.data_home;
    }
}

TEST_F(RunnerPaths, SavePrefixIsEmptyWithoutAUsableName) {
    setenv("XDG_DATA_HOME", "/data/home", 1);
    // Names that are empty, made of dots or contain either kind of separator would not name one
    // folder below the data home, so the prefix stays empty.
    for (const char* name : {"", ".", "..", "a/b", "..\\up"}) {
        RunnerPaths_Free();
        GameName_Set(name);
        EXPECT_EQ(Prefix(), "") << name;
    }
    // Without XDG_DATA_HOME and HOME the account's home folder stands in (never the root).
    RunnerPaths_Free();
    GameName_Set("Game");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(Prefix(), std::string(account->pw_dir) + "/.local/share/Game/");
}

}  // namespace
