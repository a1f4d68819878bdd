#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/io/input_state.h"
#include "engine/io/pending_input.h"
#include "tests/engine/io/input_test_support.h"

namespace {

using Record = std::array<uint8_t, kInputRecordSize>;

class InputRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() /
                ("input_record_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".rec");
        std::filesystem::remove(path_);
    }
    void TearDown() override {
        ResetInput();
        std::filesystem::remove(path_);
    }

    Record Snapshot() {
        Record r;
        Input_EncodeRecord(g_InputState, r.data());
        return r;
    }

    std::vector<uint8_t> FileBytes() {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path path_;
};

// Drives a few steps of varied input and returns each step's record.
std::vector<Record> DriveSteps(const std::function<Record()>& snapshot) {
    std::vector<Record> steps;
    on_key_down(37, 0, false);
    on_char_input('x');
    on_mouse_move(100, 50);
    IO_Step();
    steps.push_back(snapshot());
    on_mouse_button_down(1, 100, 50);
    on_mouse_wheel_down();
    IO_Step();
    steps.push_back(snapshot());
    on_key_up(37, 0);
    on_key_down(16, 0, false);
    on_key_down(160, 0, false);
    on_mouse_button_up(1, 101, 52);
    IO_Step();
    steps.push_back(snapshot());
    IO_Step();
    steps.push_back(snapshot());
    return steps;
}

TEST_F(InputRecordTest, RecordThenPlaybackReproducesEveryStepByteForByte) {
    ResetInput(true, false, path_.string());
    ASSERT_TRUE(IO_IsRecording());
    const std::vector<Record> recorded = DriveSteps([this] { return Snapshot(); });
    IO_End();

    const std::vector<uint8_t> bytes = FileBytes();
    ASSERT_EQ(bytes.size(), recorded.size() * kInputRecordSize);
    for (size_t i = 0; i < recorded.size(); ++i)
        EXPECT_TRUE(std::equal(recorded[i].begin(), recorded[i].end(), bytes.begin() + i * kInputRecordSize))
            << "record " << i;

    ResetInput(false, true, path_.string());
    ASSERT_TRUE(IO_IsPlayingBack());
    for (size_t i = 0; i < recorded.size(); ++i) {
        // Real input is bypassed during playback.
        on_key_down('P', 0, false);
        IO_Step();
        EXPECT_EQ(Snapshot(), recorded[i]) << "step " << i;
    }
}

TEST_F(InputRecordTest, RecordLayoutPlacesFieldsAtTheirOffsets) {
    InputState state{};
    state.lastChar = 0x1234;
    state.typedText[0] = 'A';
    state.lastKey = 0x01020304;
    state.keyDown[65] = 1;
    state.keyPressed[66] = 1;
    state.buttonReleased[29] = 1;
    state.mouseY = -2;
    Record r;
    Input_EncodeRecord(state, r.data());
    EXPECT_EQ(r[0], 0x34);
    EXPECT_EQ(r[1], 0x12);
    EXPECT_EQ(r[2], 'A');
    EXPECT_EQ(r[2052], 0x04);
    EXPECT_EQ(r[2055], 0x01);
    EXPECT_EQ(r[2060 + 65], 1);
    EXPECT_EQ(r[2572 + 66], 1);
    EXPECT_EQ(r[2938 + 29], 1);
    EXPECT_EQ(r[3030], 0xFE);
    EXPECT_EQ(r[3033], 0xFF);
}

TEST_F(InputRecordTest, ShortLastRecordEndsPlaybackWithHeldKeysKept) {
    InputState state{};
    state.keyDown[65] = state.keyPressed[65] = 1;
    Record full;
    Input_EncodeRecord(state, full.data());
    state.keyDown[65] = 0;
    state.keyReleased[65] = 1;
    Record second;
    Input_EncodeRecord(state, second.data());
    {
        std::ofstream out(path_, std::ios::binary);
        out.write(reinterpret_cast<const char*>(full.data()), full.size());
        out.write(reinterpret_cast<const char*>(second.data()), 1000);
    }
    ResetInput(false, true, path_.string());
    IO_Step();
    EXPECT_TRUE(IO_KeyPressed(65));
    EXPECT_TRUE(IO_KeyDown(65));
    for (int i = 0; i < 3; ++i) {
        IO_Step();
        EXPECT_TRUE(IO_KeyDown(65));
        EXPECT_FALSE(IO_KeyPressed(65));
        EXPECT_FALSE(IO_KeyReleased(65));
    }
}

TEST_F(InputRecordTest, UnterminatedTypedTextInAPlaybackRecordStaysBounded) {
    std::vector<uint8_t> record(kInputRecordSize, 0x41);
    {
        std::ofstream out(path_, std::ios::binary);
        out.write(reinterpret_cast<const char*>(record.data()), record.size());
    }
    ResetInput(false, true, path_.string());
    IO_Step();
    EXPECT_EQ(std::string(IO_GetKeyboardString()).size(), 1024u * 3);  // U+4141 takes 3 bytes
    EXPECT_FALSE(IO_KeyDown(-5));
}

TEST_F(InputRecordTest, MissingPlaybackFileLeavesInputUntouchedAndBypassesDevices) {
    ResetInput(false, true, (path_.parent_path() / "no_such_dir" / "none.rec").string());
    ASSERT_TRUE(IO_IsPlayingBack());
    on_key_down('A', 0, false);
    IO_Step();
    IO_Step();
    EXPECT_FALSE(IO_KeyDown('A'));
}

TEST_F(InputRecordTest, PlaybackWinsOverRecording) {
    CommandLineOptions& options = CommandLine_Options();
    IO_End();
    options.record = true;
    options.playback = true;
    options.playbackFile = path_.string();
    IO_Init();
    EXPECT_TRUE(IO_IsPlayingBack());
    EXPECT_FALSE(IO_IsRecording());
    EXPECT_FALSE(std::filesystem::exists(path_));
}

}  // namespace
