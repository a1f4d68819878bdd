#pragma once
// A scratch save area and bundle for tests of areas that read and write game files: bin/ holds the
// executable and the game's files (also the current folder), data/Game/ is the save area.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/load_save.h"
#include "engine/runner/runner_paths.h"

class SaveAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("save_area_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "data" / "Game");
        bin_ = (root_ / "bin").string();
        save_ = (root_ / "data" / "Game").string();
        previousDirectory_ = fs::current_path();
        fs::current_path(bin_);
        if (const char* dataHome = std::getenv("XDG_DATA_HOME")) previousDataHome_ = dataHome;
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
    }

    std::string SavePath(const std::string& name) const { return save_ + "/" + name; }
    std::string BundlePath(const std::string& name) const { return bin_ + "/" + name; }

    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path root_, previousDirectory_;
    std::string bin_, save_, previousDataHome_;
};
