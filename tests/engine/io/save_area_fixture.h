#pragma once
// A scratch save area: bin/ is the game's folder (and the current folder), data/ the XDG data
// folder, so the save area is data/Game/.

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
        fs::create_directories(root_ / "data");
        bin_ = (root_ / "bin").string();
        save_ = (root_ / "data" / "Game").string();
        previous_directory_ = fs::current_path();
        fs::current_path(bin_);
        if (const char* home = std::getenv("XDG_DATA_HOME")) previous_data_home_ = home;
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        RunnerPaths_Free();
        GameName_Set("Game");
        GameFilePath_Set((bin_ + "/skyward").c_str());
        WorkingDirectory_Set((bin_ + "/").c_str());
        testing::internal::CaptureStderr();
        SavePrefix_Get();
        testing::internal::GetCapturedStderr();
    }

    void TearDown() override {
        std::filesystem::current_path(previous_directory_);
        if (previous_data_home_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", previous_data_home_.c_str(), 1);
        RunnerPaths_Free();
        GameName_Set("");
        WorkingDirectory_Set("");
        std::filesystem::remove_all(root_);
    }

    static void write_file(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read_file(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path root_;
    std::filesystem::path previous_directory_;
    std::string previous_data_home_;
    std::string bin_;
    std::string save_;
};
