#pragma once
// The run area's mutable state in one record: the main loop's pacing counters and clock, the
// frame step's clock, the mouse position of the mouse pass and the queued game load.

#include <chrono>
#include <cstdint>

#include "engine/base/steady_clock.h"
#include "engine/run/pacing_clock_types.h"

struct MainLoopState {
    // When the last pass started and the whole second the frames are counted in, in microseconds.
    int64_t last_pass = 0;
    int64_t fps_window = 0;
    int32_t frame_count = 0;
    PacingClock clock{steady_microseconds, sleep_pumping};
};

struct FrameStepState {
    // Set when the record is made, so the first step's delta time runs from the start.
    std::chrono::steady_clock::time_point step_start = std::chrono::steady_clock::now();
    // Device 0's mouse in room coordinates, read once per mouse pass.
    int mouse_room_x = 0;
    int mouse_room_y = 0;
};

struct GameLoadQueue {
    // Buffer of the queued load and the buffer it was when queued.
    int32_t queued = -1;
    uint64_t queued_serial = 0;
    // Buffer made by game_load_file, freed after the load.
    int32_t temporary = -1;
};

struct RunLoopState {
    MainLoopState main_loop;
    FrameStepState step;
    GameLoadQueue load;
};
// Initialised with its file (the step's start time is read from the clock), before the game runs.
extern RunLoopState g_run_loop;
