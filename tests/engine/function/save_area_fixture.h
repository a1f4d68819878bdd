#pragma once
// A scratch tree for built-ins that touch files: bin/ is the game's folder and the current folder,
// data/Game/ the save area. Errors are captured.

#include "tests/engine/code/error_capture.h"
#include "tests/engine/io/save_area_fixture.h"

class BuiltinSaveAreaTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        area_ = std::make_unique<ScratchSaveArea>("builtins");
        root_ = area_->root;
        bin_ = area_->bin;
        save_ = area_->save;
    }

    void TearDown() override {
        area_.reset();
        ErrorCaptureTest::TearDown();
    }

    static void WriteFile(const std::string& path, const std::string& bytes) {
        ScratchSaveArea::write_file(path, bytes);
    }
    static std::string ReadFile(const std::string& path) { return ScratchSaveArea::read_file(path); }

    std::unique_ptr<ScratchSaveArea> area_;
    std::filesystem::path root_;
    std::string bin_;
    std::string save_;
};
