// The game window, the graphics device and the pads' slots, made from the game header.
#include "engine/runner/graphics_start.h"

#include <string>

#include "engine/base/command_line.h"
#include "engine/code/consoles.h"
#include "engine/data/game_header.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/start_options.h"
#include "engine/graphics/window_setup.h"
#include "engine/io/gamepad.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/game_window.h"

bool Graphics_Init() {
    VerboseConsole.Output("GR_D3D_Init()\n");
    if (g_game_window.handle == nullptr) {
        StartOptions_FromCommandLine();
        const GameHeaderValues& header = GameHeader();
        const std::string& caption = header.display_name.empty() ? header.project_name : header.display_name;
        const int width = header.window_width > 0 ? header.window_width : 240;
        const int height = header.window_height > 0 ? header.window_height : 320;
        create_game_window(width, height, header.info_flags, caption.c_str());
        gamepad_create_directinput_slots();
        directinput_init();
        // A headless run plays the same game as a drawn one: every drawing pass and its events run
        // against the device, which rasterises nothing.
        g_gpu_device.SetRasterOff(CommandLine_Options().headless);
        if (g_game_window.handle == nullptr || !GR_D3D_Init(width, height, header.info_flags)) return false;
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
