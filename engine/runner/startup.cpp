/*
 * Brings the engine from its entry point to a running game in two stages. Startup_EarlyInit wires
 * the areas to one another and starts them before any game data is read; StartupSequence then
 * loads the data, brings up graphics and input, shows the splash and ends in PrepareGame. The
 * stages share g_runner and the game data, and a false result stops the sequence at that step.
 */
#include "engine/runner/startup.h"

#include "engine/base/random_generator.h"
#include "engine/base/thread.h"
#include "engine/code/code_start.h"
#include "engine/code/consoles.h"
#include "engine/data/game_header.h"
#include "engine/debug/debug_start.h"
#include "engine/event/event_start.h"
#include "engine/graphics/display_hooks_wiring.h"
#include "engine/interpreter/bytecode_interpreter.h"
#include "engine/io/highscore_table.h"
#include "engine/io/io_start.h"
#include "engine/particle/particle_draw.h"
#include "engine/particle/particle_system.h"
#include "engine/path/path_table.h"
#include "engine/room/particle_layer_wiring.h"
#include "engine/room/room_draw.h"
#include "engine/room/sprite_room_wiring.h"
#include "engine/run/main_loop.h"
#include "engine/run/run_start.h"
#include "engine/runner/game_loader.h"
#include "engine/runner/graphics_start.h"
#include "engine/runner/runner_state.h"
#include "engine/runner/splash.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_math.h"
#include "engine/skeleton/skeleton_sprite_wiring.h"
#include "engine/skeleton_builtins/skeleton_builtins.h"
#include "engine/support/support_start.h"
#include "engine/variable/builtin_variables.h"
#include "platform/window/game_window.h"
#include "platform/window/process_messages.h"

// Startup_EarlyInit runs this before any area's own start-up, so code_start and the steps after it
// find the hooks installed.
void Startup_Wiring() {
    code_route_base_log();
    support_start();
    display_hooks_install();
    skeleton_sprite_hooks_install();
    event_hooks_install();
    skeleton_hooks_install();
    particle_layer_hooks_install();
    sprite_room_hooks_install();
    room_draw_install();
    argument_conversion_install();
    bytecode_entries_install();
    debug_start();
    run_start();
}

bool Startup_EarlyInit() {
    // The areas in their order; none of these steps reads what a later one sets.
    Startup_Wiring();
    code_start();
    highscore_init();
    Path_Init();
    event_start();
    Particle_Init();
    builtin_variables_init();
    // The header is read afresh by the loader; the particle systems' release above still reads the
    // old one's layer mode.
    GameHeader_Clear();
    ProcessMessages();
    return true;
}

bool PrepareGame() {
    // Both generators get the same fixed seed, before the load, so codes run during preparation
    // draw the same numbers at each start.
    Random_Seed(kRandomGameSeed);
    JS_Math_Seed(kRandomGameSeed);
    if (!LoadGameData()) {
        DebugConsole.Output("Failed to load the game\n");
        return false;
    }
    // Reached only after a successful load; assign also overwrites flags left by an earlier run,
    // so all 10000 begin at 0.
    g_runner.startup.global_flags.assign(10000, 0);
    VerboseConsole.Output("PrepareGame()\n");
    // On failure Run_Start is not reached, and StartupSequence passes the false on to its caller.
    if (!prepare_game_steps()) return false;
    VerboseConsole.Output("Run_Start\n");
    Run_Start();
    return true;
}

// The console lines mark progress in a fixed order; some, such as "Create Window" and "VM Init",
// have no step of their own behind them.
bool StartupSequence(const GameDescriptor& descriptor) {
    // The numbers print as "v1.0(999)[r32908]".
    VerboseConsole.Output(
        "\n***************************************\n*     Quoxa Games Runner v%d.%d(%d)[r%d]    *\n"
        "***************************************\t \n",
        1, 0, 999, 32908);
    main_thread_mark();
    RunnerLoadGame(descriptor);
    VerboseConsole.Output("Get Resolution\n");
    // This pass takes the bytes GameData_Data() gives, so it follows RunnerLoadGame; the full load
    // waits for LoadGameData in PrepareGame.
    chunk_first_pass(GameData_Data(), GameData_Size());
    VerboseConsole.Output("Create Window\n");
    VerboseConsole.Output("Init Graphics\n");
    if (!Graphics_Init()) return false;
    VerboseConsole.Output("IO Init\n");
    io_start(RunnerOptions_Ini());
    VerboseConsole.Output("Process Messages\n");
    ProcessMessages();
    VerboseConsole.Output("Splash!\n");
    Splash_Show();
    VerboseConsole.Output("Start Frame\n");
    VerboseConsole.Output("Part Create Textures\n");
    // Without a window handle the particle shapes get no textures here, and start-up goes on.
    if (g_game_window.handle != nullptr) Particle_CreateShapeTextures();
    VerboseConsole.Output("Debug Init Remote Interface\n");
    debug_start_link();
    VerboseConsole.Output("VM Init\n");
    VerboseConsole.Output("Create Score Form\n");
    VerboseConsole.Output("Create Load Form\n");
    VerboseConsole.Output("Create Error Form\n");
    VerboseConsole.Output("Do The Work\n");
    return PrepareGame();
}
