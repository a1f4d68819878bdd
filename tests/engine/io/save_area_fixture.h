/*
 * Gives a test its own folder tree and points the process at it through the current folder,
 * XDG_DATA_HOME and the runner's path settings. All of that is shared by the whole process, so the
 * lifetimes of two areas must not overlap. SaveAreaTest keeps one area from SetUp to TearDown and
 * copies its paths for the test bodies.
 */
#pragma once
// A scratch save area: bin/ is the game's folder (and the current folder), data/ the XDG data
// folder, so the save area is data/Game/.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/code/consoles.h"
#include "engine/io/load_save.h"
#include "engine/support/runner_paths.h"

// Made in the constructor, removed (with every setting put back) in the destructor.
class ScratchSaveArea {
public:
    explicit ScratchSaveArea(const std::string& tag) {
        namespace fs = std::filesystem;
        // The process id and test name keep parallel runs apart. current_test_info() is null
        // outside a running test, so an area can only be built inside one.
        root = fs::temp_directory_path() / (tag + "_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "data");
        bin = (root / "bin").string();
        save = (root / "data" / "Game").string();
        previous_directory_ = fs::current_path();
        fs::current_path(bin);
        // Copied at once, because the setenv below may invalidate the pointer. Empty stands for
        // unset, which is how the destructor reads it.
        if (const char* home = std::getenv("XDG_DATA_HOME")) previous_data_home_ = home;
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        RunnerPaths_Free();
        GameName_Set("Game");
        GameFilePath_Set((bin + "/skyward").c_str());
        WorkingDirectory_Set((bin + "/").c_str());
        LoadSave_ClearAllowLists();
        // The prefix is logged once, when first computed.
        std::string log;
        // The capture must end before log goes out of scope, or the console would keep a dangling
        // pointer.
        DebugConsole.CaptureInto(&log);
        SavePrefix_Get();
        DebugConsole.CaptureInto(nullptr);
    }
    ~ScratchSaveArea() {
        // Leaves the scratch tree before remove_all deletes it, so the process does not end up in
        // a folder that is gone.
        std::filesystem::current_path(previous_directory_);
        if (previous_data_home_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", previous_data_home_.c_str(), 1);
        RunnerPaths_Free();
        GameName_Set("");
        WorkingDirectory_Set("");
        LoadSave_ClearAllowLists();
        std::filesystem::remove_all(root);
    }
    // A copy would restore the settings and delete the tree a second time.
    ScratchSaveArea(const ScratchSaveArea&) = delete;
    ScratchSaveArea& operator=(const ScratchSaveArea&) = delete;

    static void write_file(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes can be read back
        // as soon as this returns.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read_file(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path root;
    std::string bin;
    std::string save;

private:
    std::filesystem::path previous_directory_;
    std::string previous_data_home_;
};

class SaveAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        area_ = std::make_unique<ScratchSaveArea>("save_area");
        root_ = area_->root;
        bin_ = area_->bin;
        save_ = area_->save;
    }
    void TearDown() override { area_.reset(); }

    static void write_file(const std::string& path, const std::string& bytes) {
        ScratchSaveArea::write_file(path, bytes);
    }
    static std::string read_file(const std::string& path) { return ScratchSaveArea::read_file(path); }

    std::unique_ptr<ScratchSaveArea> area_;
    std::filesystem::path root_;
    std::string bin_;
    std::string save_;
};
