#pragma once
// A scratch tree for built-ins that touch files: bin/ is the game's folder and the current folder,
// data/Game/ the save area. Errors are captured.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/load_save.h"
#include "engine/runner/runner_paths.h"
#include "tests/engine/code/error_capture.h"

class BuiltinSaveAreaTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("builtins_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "data");
        bin_ = (root_ / "bin").string();
        save_ = (root_ / "data" / "Game").string();
        previousDirectory_ = fs::current_path();
        fs::current_path(bin_);
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        if (dataHome != nullptr) previousDataHome_ = dataHome;
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        RunnerPaths_Free();
        GameName_Set("Game");
        GameFilePath_Set((bin_ + "/skyward").c_str());
        WorkingDirectory_Set((bin_ + "/").c_str());
        LoadSave_ClearAllowLists();
        testing::internal::CaptureStderr();
        SavePrefix_Get();
        testing::internal::GetCapturedStderr();
    }

    void TearDown() override {
        std::filesystem::current_path(previousDirectory_);
        if (previousDataHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", previousDataHome_.c_str(), 1);
        RunnerPaths_Free();
        GameName_Set("");
        WorkingDirectory_Set("");
        LoadSave_ClearAllowLists();
        std::filesystem::remove_all(root_);
        ErrorCaptureTest::TearDown();
    }

    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path root_;
    std::filesystem::path previousDirectory_;
    std::string previousDataHome_;
    std::string bin_;
    std::string save_;
};
