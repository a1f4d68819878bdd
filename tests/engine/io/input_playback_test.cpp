// "-record" and "-playback" from the command line: the record file of a run, its replay step by
// step, and a small packed game that reaches the same state when its input is played back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/string_hash.h"
#include "engine/io/input_state.h"
#include "engine/io/io_state.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/pending_input.h"
#include "engine/io/touch_input.h"
#include "engine/room/instance_create.h"
#include "engine/runner/command_line_parse.h"
#include "engine/runner/runner.h"
#include "tests/engine/io/input_test_support.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {

using InputRecord = std::array<uint8_t, kInputRecordSize>;
constexpr int kSteps = 60;

std::filesystem::path TempFile(const char* tag) {
    return std::filesystem::temp_directory_path() /
           (std::string("input_playback_") + tag + "_" + std::to_string(::getpid()) + ".rec");
}

// Input of step i of the scripted session: arrows, sided shift, typing, mouse moves and clicks.
void FeedStep(int i) {
    if (i % 10 == 0) on_key_down(39, 0, false);
    if (i % 10 == 5) on_key_up(39, 0);
    if (i % 7 == 0) on_key_down(37, 0, false);
    if (i % 7 == 3) on_key_up(37, 0);
    if (i % 13 == 1) {
        on_key_down(16, 1, false);
        on_key_down(161, 1, false);
    }
    if (i % 13 == 4) {
        on_key_up(16, 0);
        on_key_up(161, 0);
    }
    if (i % 9 == 2) on_char_input(uint16_t('a' + i % 26));
    if (i % 17 == 8) on_key_down(90, 0, false);
    if (i % 17 == 9) on_key_up(90, 0);
    on_mouse_move(3 * i, 200 - 2 * i);
    if (i % 11 == 6) on_mouse_button_down(1, 3 * i, 200 - 2 * i);
    if (i % 11 == 8) on_mouse_button_up(1, 3 * i, 200 - 2 * i);
    if (i % 19 == 12) on_mouse_wheel_up();
}

// Fingers of step i: one held on device 0 as the mouse, a second dragged on device 1, a third
// tapping on device 2.
void FeedFingers(int i) {
    if (i == 2) touch_finger_down(1, 100, 50, 60);
    if (i == 4) touch_finger_down(1, 101, 200, 10);
    if (i > 4 && i < 40) touch_finger_move(1, 101, 200 - 3 * i, 10 + 2 * i);
    if (i == 40) touch_finger_up(1, 101, 80, 90);
    if (i % 6 == 1 && i > 4) touch_finger_down(1, 102, i, 300 - i);
    if (i % 6 == 3 && i > 4) touch_finger_up(1, 102, i, 300 - i);
}

// Input that playback must ignore.
void FeedNoise(int i) {
    on_key_down(65 + i % 20, 0, false);
    on_mouse_move(i, i);
    on_mouse_button_down(2, i, i);
    touch_finger_down(2, 7, 3 * i, 2 * i);
    touch_finger_down(2, 8, i, 5 * i);
}

InputRecord Snapshot() {
    InputRecord r;
    Input_EncodeRecord(g_io.input.state, r.data());
    return r;
}

// The program's arguments, joined as the program joins its own (a path with spaces kept whole).
void StartInput(std::vector<std::string> arguments) {
    IO_End();
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    ParseCommandLine(CommandLine_Join(int(argv.size()), argv.data()).c_str());
    const CommandLineOptions options = CommandLine_Options();
    ResetInput(options.record, options.playback,
               options.record ? options.record_file : options.playback_file);
}

class InputPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = TempFile(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove(path_);
    }
    void TearDown() override {
        ParseCommandLine("");
        ResetInput();
        std::filesystem::remove(path_);
    }
    std::filesystem::path path_;
};

TEST_F(InputPlaybackTest, RecordingSixtyStepsWritesOneRecordPerStep) {
    StartInput({"game", "-record", path_.string()});
    ASSERT_TRUE(IO_IsRecording());
    std::vector<InputRecord> recorded;
    for (int i = 0; i < kSteps; ++i) {
        FeedStep(i);
        IO_Step();
        recorded.push_back(Snapshot());
    }
    IO_End();
    EXPECT_EQ(std::filesystem::file_size(path_), 182040u);

    StartInput({"game", "-playback", path_.string()});
    ASSERT_TRUE(IO_IsPlayingBack());
    ASSERT_FALSE(IO_IsRecording());
    for (int i = 0; i < kSteps; ++i) {
        FeedNoise(i);
        IO_Step();
        ASSERT_EQ(Snapshot(), recorded[size_t(i)]) << "step " << i;
    }
    // The recording was not rewritten by the playback.
    EXPECT_EQ(std::filesystem::file_size(path_), 182040u);
}

// The game: the ship moves with the arrows and follows the mouse while the button is down, and a
// finger on device 1; the sided shift and taps on device 2 count presses, typing counts characters,
// Z and a tap's release fire a shot that flies right.
enum Slot { kPresses = 0, kTyped = 1, kWheel = 2 };
int32_t g_shot_object = -1;

void ShipCreate(CInstance* self, CInstance*) {
    for (int s : {kPresses, kTyped, kWheel}) *self->get_slot(s) = 0.0;
}

void ShipStep(CInstance* self, CInstance*) {
    if (IO_KeyDown(37)) self->x() -= 2;
    if (IO_KeyDown(39)) self->x() += 3;
    if (IO_KeyPressed(161) && IO_KeyDown(16)) *self->get_slot(kPresses) = self->get_slot(kPresses)->real + 1;
    if (IO_GetLastChar() != 0) {
        *self->get_slot(kTyped) = self->get_slot(kTyped)->real + IO_GetLastChar();
        IO_SetLastChar(0);
    }
    if (IO_MouseWheelUp(0)) *self->get_slot(kWheel) = self->get_slot(kWheel)->real + 1;
    if (IO_MouseButtonDown(1, 0)) {
        self->x() = float(g_io.input.state.mouse_x);
        self->y() = float(g_io.input.state.mouse_y);
    }
    if (IO_MouseButtonDown(1, 1)) {
        self->x() = float(g_io.input.state.raw_x[1]);
        self->y() = float(g_io.input.state.raw_y[1]);
    }
    if (IO_MouseButtonPressed(1, 2)) *self->get_slot(kPresses) = self->get_slot(kPresses)->real + 1;
    if (IO_KeyPressed(90) || IO_MouseButtonReleased(1, 2)) {
        CInstance* shot = create_instance(g_shot_object, self->x(), self->y());
        if (shot != nullptr) shot->hspeed() = 5;
    }
}

class PlaybackGameTest : public RoomFlowTest {
protected:
    void TearDown() override {
        RoomFlowTest::TearDown();
        ParseCommandLine("");
        ResetInput();
        std::filesystem::remove(path_);
    }

    void Build() {
        project_.instanceVariables = {"presses", "typed", "wheel"};
        object("obj_ship");
        on(0, EV_CREATE, 0, &ShipCreate);
        on(0, EV_STEP, 0, &ShipStep);
        object("obj_shot");
        g_shot_object = 1;
        room("rm_play");
        place(0, 0, 100, 100);
        Load(false);
    }

    // Plays the game for the steps with the given input and returns a hash of every instance's
    // object, position, speed and variables.
    uint32_t Play(void (*feed)(int)) {
        start_game();
        for (int i = 0; i < kSteps; ++i) {
            feed(i);
            DoAStep();
        }
        std::vector<double> state;
        for (CInstance* i : active()) {
            // Ids of made instances keep counting across runs: the state is everything else.
            state.insert(state.end(), {double(i->object_index), i->x(), i->y(), i->hspeed()});
            if (i->object_index == 0)
                for (int s : {kPresses, kTyped, kWheel}) state.push_back(i->get_slot(s)->real);
        }
        end_game();
        return MurmurHash3_x86_32(state.data(), state.size() * sizeof(double), 0);
    }

    std::filesystem::path path_ = TempFile("game");
};

TEST_F(PlaybackGameTest, APlayedBackRunEndsInTheRecordedRunsState) {
    Build();
    StartInput({"game", "-record", path_.string()});
    const uint32_t recorded = Play(&FeedStep);
    IO_End();
    ASSERT_EQ(std::filesystem::file_size(path_), size_t(kSteps) * kInputRecordSize);

    StartInput({"game", "-playback", path_.string()});
    const uint32_t replayed = Play(&FeedNoise);
    EXPECT_EQ(replayed, recorded);

    ParseCommandLine("");
    ResetInput();
    const uint32_t live_noise = Play(&FeedNoise);
    EXPECT_NE(live_noise, recorded) << "the noise input must change the game when it is not played back";
}

TEST_F(PlaybackGameTest, APlayedBackRunOfFingersEndsInTheRecordedRunsState) {
    Build();
    StartInput({"game", "-record", path_.string()});
    const uint32_t recorded = Play(&FeedFingers);
    IO_End();
    // The steps with fingers beyond device 0 carry their positions.
    ASSERT_GT(std::filesystem::file_size(path_), size_t(kSteps) * kInputRecordSize);

    StartInput({"game", "-playback", path_.string()});
    EXPECT_EQ(Play(&FeedNoise), recorded);

    ParseCommandLine("");
    ResetInput();
    const uint32_t without_fingers = Play([](int) {});
    EXPECT_NE(without_fingers, recorded) << "the fingers must change the game";
}

}  // namespace
