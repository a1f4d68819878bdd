/*
 * Feeds input through recording and playback and compares the results with the bytes in the file.
 * Device handlers gather input, IO_Step turns it into g_io.input.state, and the encoded form of
 * that state is what a recording should hold for the step. Each test restarts the input with the
 * options for recording or playback pointing at path_. A recording has to be ended with IO_End
 * before its file is read back. Other tests write a file by hand, to pin down the layout, short
 * files and the order of precedence.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/io/input_state.h"
#include "engine/io/io_state.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/pending_input.h"
#include "engine/io/touch_input.h"
#include "tests/engine/io/input_test_support.h"

namespace {

using InputRecordRecord = std::array<uint8_t, kInputRecordSize>;

class InputRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the file name, so tests of this fixture never share a
        // recording.
        path_ = std::filesystem::temp_directory_path() /
                ("input_record_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".rec");
        // A file left by an earlier run would otherwise be taken for this test's output, or break
        // the check that no file was made.
        std::filesystem::remove(path_);
    }
    void TearDown() override {
        // The reset comes first: its IO_End ends any recording or playback before the file is
        // removed, and it clears the options, which outlive the test.
        ResetInput();
        std::filesystem::remove(path_);
    }

    // Encodes only the plain record. Use StepBytes() where the positions of the other devices
    // matter.
    InputRecordRecord Snapshot() {
        InputRecordRecord r;
        Input_EncodeRecord(g_io.input.state, r.data());
        return r;
    }

    // Reads to the end of the file; a file that cannot be opened gives an empty vector.
    std::vector<uint8_t> FileBytes() {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The steps are written back to back with no header or separator, which is the form playback
    // reads. The stream closes on return, so the bytes are in the file before playback opens it.
    void WriteFile(const std::vector<std::vector<uint8_t>>& steps) {
        std::ofstream out(path_, std::ios::binary);
        for (const std::vector<uint8_t>& step : steps)
            out.write(reinterpret_cast<const char*>(step.data()), std::streamsize(step.size()));
    }

    std::filesystem::path path_;
};

// The bytes of the current step in the file, with the other devices' positions when they are set.
std::vector<uint8_t> StepBytes() {
    // The buffer starts at the largest size a step can take and is then cut to the length the
    // encoder returns.
    std::vector<uint8_t> bytes(kInputStepMaxSize);
    bytes.resize(Input_EncodeStep(g_io.input.state, bytes.data()));
    return bytes;
}

// Drives a few steps of varied input and returns each step's record.
std::vector<InputRecordRecord> DriveSteps(const std::function<InputRecordRecord()>& snapshot) {
    std::vector<InputRecordRecord> steps;
    on_key_down(37, 0, false);
    on_char_input('x');
    on_mouse_move(100, 50);
    IO_Step();
    steps.push_back(snapshot());
    on_mouse_button_down(1, 100, 50);
    on_mouse_wheel_down();
    IO_Step();
    steps.push_back(snapshot());
    // Key 37 goes up in the same step in which 16 and 160 go down, so one record holds a release
    // and presses together.
    on_key_up(37, 0);
    on_key_down(16, 0, false);
    on_key_down(160, 0, false);
    on_mouse_button_up(1, 101, 52);
    IO_Step();
    steps.push_back(snapshot());
    // A step with no new input: keys 16 and 160 are still held, while their press edges are over.
    IO_Step();
    steps.push_back(snapshot());
    return steps;
}

TEST_F(InputRecordTest, RecordThenPlaybackReproducesEveryStepByteForByte) {
    ResetInput(true, false, path_.string());
    ASSERT_TRUE(IO_IsRecording());
    const std::vector<InputRecordRecord> recorded = DriveSteps([this] { return Snapshot(); });
    // Ending the recording comes before reading, so that all four steps are in the file.
    IO_End();

    const std::vector<uint8_t> bytes = FileBytes();
    // No device but 0 has a position here, so each step is a plain record and the file is exactly
    // four records long.
    ASSERT_EQ(bytes.size(), recorded.size() * kInputRecordSize);
    for (size_t i = 0; i < recorded.size(); ++i)
        EXPECT_TRUE(std::equal(recorded[i].begin(), recorded[i].end(), bytes.begin() + i * kInputRecordSize))
            << "record " << i;

    // The reset zeroes the state, so whatever matches below must have come from the file.
    ResetInput(false, true, path_.string());
    ASSERT_TRUE(IO_IsPlayingBack());
    for (size_t i = 0; i < recorded.size(); ++i) {
        // Real input is bypassed during playback.
        on_key_down('P', 0, false);
        IO_Step();
        EXPECT_EQ(Snapshot(), recorded[i]) << "step " << i;
    }
}

TEST_F(InputRecordTest, FingersOnTheOtherDevicesAreRecordedAndPlayedBack) {
    ResetInput(true, false, path_.string());
    // Step by step: the first finger takes device 0 as the mouse, the next ones devices 1 and 2;
    // device 1's finger moves and lifts, its position staying.
    const std::vector<std::function<void()>> feed = {
        [] { touch_finger_down(3, 10, 20, 30); },
        [] { touch_finger_down(3, 11, 300, 40); },
        [] {
            touch_finger_move(3, 11, 310, 45);
            touch_finger_down(3, 12, 7, 600);
            on_key_down(37, 0, false);
        },
        [] { touch_finger_up(3, 11, 320, 50); },
        [] {},
    };
    std::vector<std::vector<uint8_t>> recorded;
    for (const auto& step : feed) {
        step();
        IO_Step();
        recorded.push_back(StepBytes());
    }
    IO_End();
    // IO_End leaves the state of the last step in place, so device 2 still shows the x of finger
    // 12.
    ASSERT_EQ(g_io.input.state.raw_x[2], 7);
    // Only device 0 was touched in the first step: its record is a plain one.
    EXPECT_EQ(recorded[0].size(), kInputRecordSize);
    // Once device 1 has a position, the step is written in its longer form.
    EXPECT_EQ(recorded[1].size(), kInputStepMaxSize);
    // Steps of both lengths follow each other directly, so the expected file is their plain
    // concatenation.
    std::vector<uint8_t> written;
    for (const std::vector<uint8_t>& step : recorded) written.insert(written.end(), step.begin(), step.end());
    EXPECT_EQ(FileBytes(), written);

    ResetInput(false, true, path_.string());
    for (size_t i = 0; i < recorded.size(); ++i) {
        touch_finger_down(4, 1, 90, 90);  // real fingers are bypassed too
        IO_Step();
        EXPECT_EQ(StepBytes(), recorded[i]) << "step " << i;
    }
    // Finger 11 lifted at x 320, and the empty last step kept that value.
    EXPECT_EQ(g_io.input.state.raw_x[1], 320);
    EXPECT_EQ(g_io.input.state.raw_y[2], 600);
    // The arguments are button, then device: finger 12 on device 2 was never lifted, while device
    // 1's finger was.
    EXPECT_TRUE(IO_MouseButtonDown(1, 2));
    EXPECT_FALSE(IO_MouseButtonDown(1, 1));
    // The typed text does not show the mark.
    EXPECT_EQ(g_io.input.state.typed_text[kTypedTextMaxUnits], 0);
}

TEST_F(InputRecordTest, PlainRecordsPlayWithTheOtherDevicesAtTheOrigin) {
    InputState state{};
    // Buttons are stored device by device, so button b of device d is at d * kMouseButtonCount + b
    // - 1; for device 1, button 1 that is kMouseButtonCount itself.
    state.button_down[kMouseButtonCount] = 1;  // device 1, button 1
    state.raw_x[1] = 55;                       // not in a plain record
    std::vector<uint8_t> first(kInputRecordSize), second(kInputRecordSize);
    Input_EncodeRecord(state, first.data());
    state.button_down[kMouseButtonCount] = 0;
    state.key_down[65] = 1;
    Input_EncodeRecord(state, second.data());
    WriteFile({first, second});

    ResetInput(false, true, path_.string());
    // Values other than zero are planted first, so the zeros below show that a plain record sets
    // the positions to the origin and does not merely leave them alone.
    g_io.input.state.raw_x[1] = g_io.input.state.raw_y[4] = 9;
    IO_Step();
    EXPECT_TRUE(IO_MouseButtonDown(1, 1));
    EXPECT_EQ(g_io.input.state.raw_x[1], 0);
    EXPECT_EQ(g_io.input.state.raw_y[4], 0);
    IO_Step();
    EXPECT_FALSE(IO_MouseButtonDown(1, 1));
    EXPECT_TRUE(IO_KeyDown(65));
}

TEST_F(InputRecordTest, AMarkedStepCutShortIsNotApplied) {
    InputState state{};
    state.key_down[65] = 1;
    state.raw_x[3] = 12;
    std::vector<uint8_t> step(kInputStepMaxSize);
    ASSERT_EQ(Input_EncodeStep(state, step.data()), kInputStepMaxSize);
    // The plain part is complete and only the positions are cut, 8 bytes in. Even so, key 65 from
    // the complete part must not show: a step is applied whole or not at all.
    step.resize(kInputRecordSize + 8);
    WriteFile({step});
    ResetInput(false, true, path_.string());
    IO_Step();
    EXPECT_FALSE(IO_KeyDown(65));
    EXPECT_EQ(g_io.input.state.raw_x[3], 0);
}

// These offsets are the file format: moving a field makes existing recordings unreadable. Numbers
// are stored low byte first.
TEST_F(InputRecordTest, RecordLayoutPlacesFieldsAtTheirOffsets) {
    InputState state{};
    state.last_char = 0x1234;
    state.typed_text[0] = 'A';
    state.last_key = 0x01020304;
    state.key_down[65] = 1;
    state.key_pressed[66] = 1;
    state.button_released[29] = 1;
    state.mouse_y = -2;
    InputRecordRecord r;
    Input_EncodeRecord(state, r.data());
    EXPECT_EQ(r[0], 0x34);
    EXPECT_EQ(r[1], 0x12);
    EXPECT_EQ(r[2], 'A');
    // The typed text starts at 2 and takes 1025 units of 2 bytes, so last_key follows at 2 + 2050
    // = 2052, with its low byte 0x04 first and its high byte 0x01 at 2055.
    EXPECT_EQ(r[2052], 0x04);
    EXPECT_EQ(r[2055], 0x01);
    EXPECT_EQ(r[2060 + 65], 1);
    EXPECT_EQ(r[2572 + 66], 1);
    EXPECT_EQ(r[2938 + 29], 1);
    // -2 is 0xFFFFFFFE in 32 bits, so its lowest byte is 0xFE and its highest, three bytes on, is
    // 0xFF.
    EXPECT_EQ(r[3030], 0xFE);
    EXPECT_EQ(r[3033], 0xFF);
}

TEST_F(InputRecordTest, ShortLastRecordEndsPlaybackWithHeldKeysKept) {
    InputState state{};
    state.key_down[65] = state.key_pressed[65] = 1;
    InputRecordRecord full;
    Input_EncodeRecord(state, full.data());
    state.key_down[65] = 0;
    state.key_released[65] = 1;
    InputRecordRecord second;
    Input_EncodeRecord(state, second.data());
    {
        std::ofstream out(path_, std::ios::binary);
        out.write(reinterpret_cast<const char*>(full.data()), full.size());
        // Only 1000 bytes of the second record are written. Whole, it would release key 65.
        out.write(reinterpret_cast<const char*>(second.data()), 1000);
    }
    ResetInput(false, true, path_.string());
    IO_Step();
    EXPECT_TRUE(IO_KeyPressed(65));
    EXPECT_TRUE(IO_KeyDown(65));
    // With the file used up, the state stays but the edges end: key 65 remains held, its press is
    // not repeated, and the release in the cut record never appears.
    for (int i = 0; i < 3; ++i) {
        IO_Step();
        EXPECT_TRUE(IO_KeyDown(65));
        EXPECT_FALSE(IO_KeyPressed(65));
        EXPECT_FALSE(IO_KeyReleased(65));
    }
}

TEST_F(InputRecordTest, UnterminatedTypedTextInAPlaybackRecordStaysBounded) {
    // Every 16-bit unit of the text becomes 0x4141, so there is no zero to stop at. Reading has to
    // end after 1024 units.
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
    // Playback stays on though the file cannot be opened, so the key below is still ignored.
    ResetInput(false, true, (path_.parent_path() / "no_such_dir" / "none.rec").string());
    ASSERT_TRUE(IO_IsPlayingBack());
    on_key_down('A', 0, false);
    IO_Step();
    IO_Step();
    EXPECT_FALSE(IO_KeyDown('A'));
}

TEST_F(InputRecordTest, PlaybackWinsOverRecording) {
    // The options are shared by the whole process. IO_Init reads them, so they are set between
    // IO_End and IO_Init; TearDown switches both off again.
    CommandLineOptions& options = CommandLine_Options();
    IO_End();
    options.record = true;
    options.playback = true;
    options.playback_file = path_.string();
    IO_Init();
    EXPECT_TRUE(IO_IsPlayingBack());
    EXPECT_FALSE(IO_IsRecording());
    EXPECT_FALSE(std::filesystem::exists(path_));
}

}  // namespace
