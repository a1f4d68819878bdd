#include "engine/graphics/start_options.h"

#include "engine/base/command_line.h"

StartOptions g_start_options;

void StartOptions_FromCommandLine() {
    const CommandLineOptions& o = CommandLine_Options();
    g_start_options.software_vertices = o.softwareVertexProcessing;
    g_start_options.manual_clears = o.intelWorkarounds;
    g_start_options.vanilla_gfx = o.vanillaGraphics;
    g_start_options.alternate_sync = o.alternateSyncMethod;
}
