#include "engine/run/main_loop.h"
#include "engine/graphics/draw_state_builtins.h"

#include <malloc.h>

#include "engine/base/command_line.h"
#include "engine/base/frame_timer.h"
#include "engine/base/game_change.h"
#include "engine/base/random_generator.h"
#include "engine/code/consoles.h"
#include "engine/data/game_header.h"
#include "engine/debug/debugger_link.h"
#include "engine/debug/frame_profiler.h"
#include "engine/event/step_hooks.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/window_setup.h"
#include "engine/harness/play_harness.h"
#include "engine/io/gamepad.h"
#include "engine/io/input_dispatch.h"
#include "engine/io/joystick_legacy.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/play_answers.h"
#include "engine/room/room.h"
#include "engine/run/frame_step.h"
#include "engine/run/pacing_clock.h"
#include "engine/run/run_loop_state.h"
#include "engine/script_object/js_math.h"
#include "engine/sound/audio_hooks.h"
#include "engine/sound/audio_tick.h"
#include "platform/window/process_messages.h"

namespace {

// The current room's speed, a speed of 0 or less written back as 1; 60 without a room. In layer
// mode the frame timer's rate, 60 when it runs free.
int32_t room_rate() {
    if (GameHeader().layer_mode) return Timer_TargetFps() > 0 ? int32_t(Timer_GetFps()) : 60;
    if (Run_Room == nullptr) return 60;
    if (Run_Room->speed <= 0) Run_Room->speed = 1;
    return Run_Room->speed;
}

// The step rate the audio fades count in: the timer's rate in layer mode, else the room's speed,
// 30 without a room.
int audio_step_rate() {
    if (GameHeader().layer_mode) return int(Timer_GetFps());
    return Run_Room != nullptr ? room_rate() : 30;
}

// What the pass returns: in layer mode the timer's rate, else the room's.
int32_t returned_rate() {
    return GameHeader().layer_mode ? int32_t(Timer_GetFps()) : room_rate();
}

}  // namespace

void run_release_freed_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

int64_t frame_sleep_time(int32_t rate, int64_t elapsed) {
    double s = 1000000.0 / double(rate) - double(elapsed);
    if (s < 0) s = 0;
    float f = float(int64_t(s));
    if (f >= 1000000.0f) f = 1000000.0f;
    return int64_t(f);
}

void main_loop_enter() {
    g_run_loop.main_loop.last_pass = g_run_loop.main_loop.fps_window = pacing_now_us();
    main_loop_pacing().frames_per_second = 0;
    g_run_loop.main_loop.frame_count = 0;
    ProcessMessages();
    VerboseConsole.Output("**********************************.\n");
    VerboseConsole.Output("Entering main loop.\n");
    VerboseConsole.Output("**********************************.\n");
}

void main_loop_hooks_install() {
    Audio_SetStepRateSource(audio_step_rate);
}

void Run_Start() {
    joystick_events_reset();
    profiler_run_start();
    input_dispatch_set_layer_mode(GameHeader().layer_mode);
    if (game_running() == 0) {
        game_running_set(1);
        start_game();
    }
    // Without a room to play a headless run has nothing to do; one whose first room ended it stops
    // before the first step.
    const bool headless = CommandLine_Options().headless;
    if (Run_Room == nullptr && headless && pending_room() == ROOM_NONE) pending_room_set(ROOM_GAME_END);
    game_running_set(headless && pending_room() == ROOM_GAME_END ? 0 : 1);
    debugger_hold_clear();
    main_loop_enter();
}

void load_queued_game() {
    pending_room_set(ROOM_NONE);
    IO_ClearState();
    // Loading a saved game belongs to the game-save area; nothing is queued without it.
}

namespace {

int32_t main_tick() {
    int64_t now = pacing_now_us();
    if (now < g_run_loop.main_loop.last_pass) g_run_loop.main_loop.last_pass = now;
    const bool layer_mode = GameHeader().layer_mode;
    if (layer_mode) Timer_Tick();
    const int32_t rate =
        CommandLine_Options().frame_rate > 0 ? CommandLine_Options().frame_rate : room_rate();
    main_loop_pacing().target_rate = rate;
    // The profiler's own time of the previous frame is not the game's.
    const int64_t elapsed = now - g_run_loop.main_loop.last_pass - profiler_frame_overhead();
    int64_t sleep = layer_mode && Timer_TargetFps() <= 0 ? 0 : frame_sleep_time(rate, elapsed);
    if (main_loop_pacing().sleep_enabled) {
        if (CommandLine_Options().alternate_sync_method) sleep = 0;
        if (CommandLine_Options().unpaced) sleep = 0;
        TimingMarkerScope marker(0xFF804040, "TimingWait", kProfileRoomSpeedSync);
        pacing_sleep_us(sleep);
    }
    if (game_running() == 0) return 60;
    now = pacing_now_us();
    g_run_loop.main_loop.last_pass = now;
    if (now < g_run_loop.main_loop.fps_window) g_run_loop.main_loop.fps_window = now;
    if (now / 1000000 > g_run_loop.main_loop.fps_window / 1000000) {
        main_loop_pacing().frames_per_second = g_run_loop.main_loop.frame_count;
        g_run_loop.main_loop.frame_count = 0;
        g_run_loop.main_loop.fps_window = now;
    }
    ++g_run_loop.main_loop.frame_count;
    SoundTick();
    debug_service_frame();
    if (!debugger_holds_game()) {
        window_resize_countdown_step();
        if (play_harness_on()) PlayHarness_StepBegin();
        Start_Frame();
        profiler_begin_step();
        DoAStep();
        profiler_end_step();
        End_Frame(pending_room() < 0 && draw_events_enabled());
        if (play_harness_on()) PlayHarness_StepEnd();
        if (GameChange_Request().pending) pending_room_set(ROOM_ABORT);
        const int32_t code = pending_room();
        if (code == ROOM_GAME_END || code == ROOM_ABORT) {
            game_running_set(0);
            return 60;
        }
        if (code == ROOM_LOAD_GAME) {
            load_queued_game();
        } else if (code == ROOM_RESTART) {
            // Consumed before the restart, so a game that cannot start a room does not restart again.
            pending_room_set(ROOM_NONE);
            end_game();
            run_release_freed_memory();
            // The restarted game learns of the pads that are already connected.
            gamepad_announce_connected();
            start_game();
            Random_Seed(kRandomGameSeed);
            JS_Math_Seed(kRandomGameSeed);
        } else if (code != ROOM_NONE) {
            switch_room(code);
        }
    }
    return returned_rate();
}

}  // namespace

int32_t run_main_tick() {
    profiler_begin_frame();
    const int32_t rate = main_tick();
    profiler_end_frame();
    return rate;
}
