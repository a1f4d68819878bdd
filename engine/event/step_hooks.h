#pragma once
// What other areas set and read of the frame step: its hook table, filled at start, and its
// counters.

#include <cstdint>

class CInstance;

// Work of other areas that the step calls at its place in the order; a null hook is skipped. The
// step reaches input, networking, physics, Steam and the other services only through these.
struct FrameStepHooks {
    // The step's input state from what arrived since the last step.
    void (*input_state)() = nullptr;
    // True while the game is held (its window out of focus with the freeze option on).
    bool (*frozen)() = nullptr;
    // The room's physics world moves its instances; answers whether there was one to run.
    bool (*physics)(bool any_path) = nullptr;
    // Motion of every instance (friction, gravity, path, position); answers whether a physics
    // world ran. Null: positions advance by hspeed and vspeed.
    bool (*motion)(bool any_path) = nullptr;
    void (*collisions)() = nullptr;
    // The room drawing pass.
    void (*draw_room)() = nullptr;
    // Recomputes the instance's bounding box when it is dirty.
    void (*update_bbox)(CInstance* instance) = nullptr;
    void (*networking)() = nullptr;
    void (*steam)() = nullptr;
    void (*keyboard_events)() = nullptr;
    void (*joystick_events)() = nullptr;
    void (*mouse_events)() = nullptr;
    // The asynchronous request pump.
    void (*http)() = nullptr;
    void (*particles)() = nullptr;
    void (*gc)() = nullptr;
};
FrameStepHooks& frame_step_hooks();

// The main loop's pacing.
struct PacingState {
    // The frames counted during the previous whole second.
    int32_t frames_per_second = 0;
    // The rate the last pass aimed at.
    int32_t target_rate = 60;
    bool sleep_enabled = true;
};

struct StepCounters {
    // Frame steps since the game started.
    int64_t frame_counter = 0;
    // Microseconds between the starts of the last two steps.
    int64_t delta_time = 0;
};

StepCounters& frame_step_counters();
PacingState& main_loop_pacing();
