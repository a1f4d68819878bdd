#include "engine/graphics/start_options.h"

#include "engine/base/command_line.h"
#include "engine/graphics/graphics_state.h"

void StartOptions_FromCommandLine() {
    const CommandLineOptions& o = CommandLine_Options();
    g_graphics.start_options.software_vertices = o.softwareVertexProcessing;
    g_graphics.start_options.manual_clears = o.intelWorkarounds;
    g_graphics.start_options.vanilla_gfx = o.vanillaGraphics;
    g_graphics.start_options.alternate_sync = o.alternateSyncMethod;
}
