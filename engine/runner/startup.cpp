#include "engine/runner/startup.h"
#include "engine/graphics/start_options.h"

#include <vector>

#include "engine/background/background_builtins.h"
#include "engine/base/base_report.h"
#include "engine/base/command_line.h"
#include "engine/base/frame_timer.h"
#include "engine/base/random_generator.h"
#include "engine/base/thread.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/constants.h"
#include "engine/code/function_table.h"
#include "engine/code/game_descriptor.h"
#include "engine/data/game_header.h"
#include "engine/data/game_options.h"
#include "engine/debug/debug_overlay.h"
#include "engine/debug/debugger_link.h"
#include "engine/event/error_report_wiring.h"
#include "engine/event/event_state.h"
#include "engine/event/game_values.h"
#include "engine/font/font_builtins.h"
#include "engine/font/text_state_builtins.h"
#include "engine/function/function_action.h"
#include "engine/function/function_draw_resource.h"
#include "engine/function/function_ds_secure.h"
#include "engine/function/function_game_group.h"
#include "engine/function/function_interaction.h"
#include "engine/function/function_maths.h"
#include "engine/function/function_misc.h"
#include "engine/function/function_object.h"
#include "engine/function/function_platform.h"
#include "engine/function/function_skeleton.h"
#include "engine/function/function_texture.h"
#include "engine/function/missing_services.h"
#include "engine/graphics/buffer_graphics.h"
#include "engine/graphics/d3d_builtins.h"
#include "engine/graphics/display_builtins.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/display_hooks_wiring.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/graphics/primitives_3d.h"
#include "engine/graphics/shader_builtins.h"
#include "engine/graphics/surface_builtins.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/graphics/vertex_format.h"
#include "engine/graphics/window_setup.h"
#include "engine/interpreter/calls.h"
#include "engine/io/archive_builtins.h"
#include "engine/io/clock.h"
#include "engine/io/file_builtins.h"
#include "engine/io/file_system_builtins.h"
#include "engine/io/gamepad.h"
#include "engine/io/gamepad_builtins.h"
#include "engine/io/gesture_builtins.h"
#include "engine/io/highscore_table.h"
#include "engine/io/ini_builtins.h"
#include "engine/io/input_state.h"
#include "engine/io/joystick_legacy.h"
#include "engine/io/keyboard_direct.h"
#include "engine/io/load_save.h"
#include "engine/io/mouse_builtins.h"
#include "engine/io/virtual_keys.h"
#include "engine/io/window_input.h"
#include "engine/motion/motion_builtins.h"
#include "engine/networking/http_builtins.h"
#include "engine/networking/network_builtins.h"
#include "engine/particle/particle_builtins.h"
#include "engine/particle/particle_draw.h"
#include "engine/particle/particle_system.h"
#include "engine/path/path_builtins.h"
#include "engine/path/path_table.h"
#include "engine/physics/physics_builtins.h"
#include "engine/physics/physics_particles_builtins.h"
#include "engine/room/camera_builtins.h"
#include "engine/room/instance_create.h"
#include "engine/room/layer_builtins.h"
#include "engine/room/room_resource_builtins.h"
#include "engine/room/tile_builtins.h"
#include "engine/run/frame_step.h"
#include "engine/run/main_loop.h"
#include "engine/run/pacing_clock.h"
#include "engine/runner/game_loader.h"
#include "engine/runner/runner_state.h"
#include "engine/runner/splash.h"
#include "engine/script_object/js_math.h"
#include "engine/script_object/json_builtins.h"
#include "engine/sound/sound_builtins.h"
#include "engine/sound/sound_resource_builtins.h"
#include "engine/sprite/sprite_builtins.h"
#include "engine/steam/steam_binding.h"
#include "engine/support/ds_builtins.h"
#include "engine/support/geometry_builtins.h"
#include "engine/support/out_of_memory.h"
#include "engine/timeline/timeline_builtins.h"
#include "engine/variable/builtin_variables.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/game_window.h"
#include "platform/window/process_messages.h"

namespace {

// Families that hand their entries over one by one. A name an earlier family listed with a
// placeholder routine takes the later family's routine in its place.
int32_t AddBuiltin(const char* name, TRoutine routine, int32_t argumentCount, uint8_t flag) {
    int32_t number = -1;
    if (Function_Find(name, &number)) {
        Function_Replace(name, routine);
        return number;
    }
    return Function_Add(name, routine, argumentCount, flag);
}

}  // namespace

void Startup_RouteBaseLog() {
    base_log_set_sink([](const char* text) { DebugConsole.Output("%s", text); });
}

bool Startup_EarlyInit() {
    Startup_RouteBaseLog();
    DebugOverlay_InstallHooks();
    display_hooks_install();
    Timer_SetClock(pacing_now_us);
    ProcessMessages_SetCloseHandler([] { g_event.run.running = 0; });
    // Installed at static start-up already; naming them here keeps them in every program that starts.
    base_out_of_memory_set_handler(out_of_memory_handler);
    error_report_hooks_install();
    constants_register_builtin();
    run_state_reset();
    Startup_ResetGameGlobals();
    builtin_variables_init();
    Path_Init();
    Particle_Init();
    highscore_init();
    GameHeader_Clear();
    ProcessMessages();
    return true;
}

void InitPVLFunctions() {
    // Once per function table: a second call finds the table already filled and only logs.
    const bool registered =
        g_runner.startup.first_builtin >= 0 && Function_Entry(g_runner.startup.first_builtin) != nullptr &&
        Function_Entry(g_runner.startup.first_builtin)->routine == g_runner.startup.first_builtin_routine;
    const int32_t first = Function_Count();
    const bool layerMode = GameHeader().layerMode;
    const auto group = [registered](const char* label, void (*registration)()) {
        VerboseConsole.Output("%s", label);
        if (!registered && registration != nullptr) registration();
    };
    // The families that always appended their entries add through the table directly; the others
    // through AddBuiltin, which lets a later family take over a name an earlier one listed.
    // References to the record's fields: the capture-less lambdas below name them directly.
    BuiltinContext& direct = g_runner.startup.direct;
    BuiltinContext& merging = g_runner.startup.merging;
    direct = {Function_Add, layerMode};
    merging = {AddBuiltin, layerMode};
    // The camera and view group comes first in the table, ahead of the labelled groups.
    if (!registered) register_camera_functions(direct);
    group("HighScore..", highscore_load);
    group("Game..", [] {
        register_game_functions(direct);
        register_motion_functions(direct);
        register_position_command_functions(direct);
        register_geometry_functions(merging);
    });
    group("Math..", [] { register_math_functions(direct); });
    group("Graphic..", [] {
        register_draw_resource_functions(direct);
        register_draw_state_functions(direct);
        register_text_state_functions(direct);
        register_draw_shape_functions(direct);
        register_path_draw_functions(direct);
        register_draw_primitive_functions(direct);
        register_surface_functions(direct);
        register_display_functions(merging);
        register_texture_functions(direct);
        register_tile_functions(direct);
        register_skeleton_functions(direct);
    });
    group("Action..", [] { register_action_functions(direct); });
    group("File..", [] {
        register_file_functions(direct);
        register_file_system_functions(direct);
        register_ini_functions(direct);
        register_http_functions(direct);
        register_json_functions(direct);
        register_archive_functions(direct);
    });
    group("Resource..", [] {
        register_sprite_functions(merging);
        register_object_functions(direct);
        register_background_functions(merging);
        register_font_functions(merging);
        register_path_functions(direct);
        register_timeline_functions(direct);
        register_sound_resource_functions(direct);
        register_room_resource_functions(direct);
    });
    group("Interaction..", [] {
        register_interaction_functions(merging);
        register_gesture_functions(merging);
    });
    VerboseConsole.Output("3D..");
    if (!registered) register_3d_functions(direct);
    if (!registered && !layerMode) register_3d_primitive_functions(direct);
    group("Particle..", [] { register_particle_functions(direct); });
    group("Misc..", [] {
        register_misc_functions(direct);
        register_misc_helper_functions(merging);
    });
    group("DS..", [] {
        register_ds_functions(direct);
        register_ds_secure_functions(direct);
        register_ds_queue_and_grid_functions(direct);
    });
    group("Sound..", [] { register_sound_functions(merging); });
    group("Physics..", [] {
        register_physics_functions(merging);
        register_physics_particle_functions(merging);
    });
    group("Gamepad..", [] { register_gamepad_functions(direct); });
    group("Buffers..", [] {
        register_buffer_functions(direct);
        register_buffer_graphics_functions(direct);
        register_vertex_buffer_functions(direct);
    });
    group("Networking..", [] { register_network_functions(merging); });
    group("Shaders..", [] {
        register_shader_functions(merging);
        register_vertex_format_functions(direct);
        Steam_Init(0);
        register_steam_functions(merging);
        register_push_functions(merging);
    });
    group("Quoxa..", [] {
        register_platform_functions(merging);
        register_win8_functions(merging);
        register_layer_functions(direct);
    });
    VerboseConsole.Output("Fini\n");
    if (!registered && Function_Count() > first) {
        g_runner.startup.first_builtin = first;
        g_runner.startup.first_builtin_routine = Function_Entry(first)->routine;
    }
}

bool Graphics_Init() {
    VerboseConsole.Output("GR_D3D_Init()\n");
    if (g_game_window.handle == nullptr) {
        StartOptions_FromCommandLine();
        const GameHeaderValues& header = GameHeader();
        const std::string& caption = header.displayName.empty() ? header.projectName : header.displayName;
        const int width = header.windowWidth > 0 ? header.windowWidth : 240;
        const int height = header.windowHeight > 0 ? header.windowHeight : 320;
        create_game_window(width, height, header.infoFlags, caption.c_str());
        gamepad_create_directinput_slots();
        directinput_init();
        // A headless run plays the same game as a drawn one: every drawing pass and its events run
        // against the device, which rasterises nothing.
        g_gpu_device.SetRasterOff(CommandLine_Options().headless);
        if (g_game_window.handle == nullptr || !GR_D3D_Init(width, height, header.infoFlags)) return false;
    }
    VerboseConsole.Output("Background_InitTextures()\n");
    VerboseConsole.Output("Sprite_InitTextures()\n");
    VerboseConsole.Output("Font_InitTextures()\n");
    return true;
}

void Graphics_Finish() {
    graphics_shutdown();
    window_destroy();
}

bool PrepareGame() {
    Random_Seed(kRandomGameSeed);
    JS_Math_Seed(kRandomGameSeed);
    if (!LoadGameData()) {
        DebugConsole.Output("Failed to load the game\n");
        return false;
    }
    g_runner.startup.global_flags.assign(10000, 0);
    VerboseConsole.Output("PrepareGame()\n");
    if (!prepare_game_steps()) return false;
    // The step holds while the window is out of focus when the game asks for it.
    frame_step_hooks().frozen = [] {
        return GameOptions_Get().freezeWhenInactive && g_game_window.handle != nullptr &&
               !g_game_window.focus;
    };
    VerboseConsole.Output("Run_Start\n");
    Run_Start();
    return true;
}

void StartupSequence(const GameDescriptor& descriptor) {
    VerboseConsole.Output(
        "\n***************************************\n*     Quoxa Games Runner v%d.%d(%d)[r%d]    *\n"
        "***************************************\t \n",
        1, 0, 999, 32908);
    main_thread_mark();
    RunnerLoadGame(descriptor);
    VerboseConsole.Output("Get Resolution\n");
    chunk_first_pass(GameData_Data(), GameData_Size());
    VerboseConsole.Output("Create Window\n");
    VerboseConsole.Output("Init Graphics\n");
    if (!Graphics_Init()) return;
    VerboseConsole.Output("IO Init\n");
    IO_Init();
    IO_ListenToWindow();
    // Virtual keys from "options.ini" need the slots IO_Init makes.
    if (const IniFile* ini = RunnerOptions_Ini()) IO_ReadVirtualKeysIni(*ini);
    VerboseConsole.Output("Process Messages\n");
    ProcessMessages();
    VerboseConsole.Output("Splash!\n");
    Splash_Show();
    VerboseConsole.Output("Start Frame\n");
    VerboseConsole.Output("Part Create Textures\n");
    if (g_game_window.handle != nullptr) Particle_CreateShapeTextures();
    VerboseConsole.Output("Debug Init Remote Interface\n");
    const CommandLineOptions& options = CommandLine_Options();
    if (options.debuggerPort > 0 && debugger_link_start(options.debuggerPort) && options.debuggerPingPort > 0)
        debugger_ping_start(options.debuggerPingAddress.c_str(), options.debuggerPingPort);
    VerboseConsole.Output("VM Init\n");
    VerboseConsole.Output("Create Score Form\n");
    VerboseConsole.Output("Create Load Form\n");
    VerboseConsole.Output("Create Error Form\n");
    VerboseConsole.Output("Do The Work\n");
    PrepareGame();
}
