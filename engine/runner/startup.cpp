#include "engine/runner/startup.h"

#include <vector>

#include "engine/base/random_generator.h"
#include "engine/code/consoles.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/window_setup.h"
#include "engine/io/load_save.h"
#include "engine/path/path_table.h"
#include "engine/run/main_loop.h"
#include "engine/runner/command_line.h"
#include "engine/runner/game_descriptor.h"
#include "engine/runner/game_header.h"
#include "engine/runner/game_loader.h"
#include "engine/runner/process_messages.h"
#include "engine/support/thread.h"
#include "platform/window/game_window.h"

namespace {

// The global flag array of 10,000 bytes.
std::vector<uint8_t> g_globalFlags;

void Splash_Show() {
    if (CommandLine_Options().headless || !BundleFile_Exists("splash.png")) return;
}

}  // namespace

bool Startup_EarlyInit() {
    run_state = 0;
    pending_room = -1;
    Path_Init();
    GameHeader_Clear();
    ProcessMessages();
    return true;
}

void InitPVLFunctions() {
    static const char* const kGroups[] = {
        "HighScore..",   "Game..",    "Math..",       "Graphic..", "Action..", "File..",  "Resource..",
        "Interaction..", "3D..",      "Particle..",   "Misc..",    "DS..",     "Sound..", "Physics..",
        "Gamepad..",     "Buffers..", "Networking..", "Shaders..", "Quoxa.."};
    // The registrations of each group belong to the areas that offer the built-ins.
    for (const char* group : kGroups) VerboseConsole.Output("%s", group);
    VerboseConsole.Output("Fini\n");
}

bool Graphics_Init() {
    VerboseConsole.Output("GR_D3D_Init()\n");
    if (g_game_window.handle == nullptr) {
        const GameHeaderValues& header = GameHeader();
        const std::string& caption = header.displayName.empty() ? header.projectName : header.displayName;
        const int width = header.windowWidth > 0 ? header.windowWidth : 240;
        const int height = header.windowHeight > 0 ? header.windowHeight : 320;
        create_game_window(width, height, header.infoFlags, caption.c_str());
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
    if (!LoadGameData()) {
        DebugConsole.Output("Failed to load the game\n");
        return false;
    }
    g_globalFlags.assign(10000, 0);
    VerboseConsole.Output("PrepareGame()\n");
    if (!prepare_game_steps()) return false;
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
    VerboseConsole.Output("Process Messages\n");
    ProcessMessages();
    VerboseConsole.Output("Splash!\n");
    Splash_Show();
    VerboseConsole.Output("Start Frame\n");
    VerboseConsole.Output("Part Create Textures\n");
    VerboseConsole.Output("Debug Init Remote Interface\n");
    VerboseConsole.Output("VM Init\n");
    VerboseConsole.Output("Create Score Form\n");
    VerboseConsole.Output("Create Load Form\n");
    VerboseConsole.Output("Create Error Form\n");
    VerboseConsole.Output("Do The Work\n");
    PrepareGame();
}
