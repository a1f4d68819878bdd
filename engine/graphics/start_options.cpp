/*
 * Stores the graphics start-up switches in g_graphics.start_options, filled from the command line
 * or by the setters, and hands them out by reference.
 */
#include "engine/graphics/start_options.h"

#include "engine/base/command_line.h"
#include "engine/graphics/graphics_state.h"

// Writes just these four switches; the show-cursor option keeps its value.
void StartOptions_FromCommandLine() {
    const CommandLineOptions& o = CommandLine_Options();
    g_graphics.start_options.software_vertices = o.software_vertex_processing;
    g_graphics.start_options.manual_clears = o.intel_workarounds;
    g_graphics.start_options.vanilla_gfx = o.vanilla_graphics;
    g_graphics.start_options.alternate_sync = o.alternate_sync_method;
}

const StartOptions& start_options() {
    return g_graphics.start_options;
}

void start_options_set_show_cursor(bool on) {
    g_graphics.start_options.show_cursor_option = on;
}

// Replaces the whole set, including switches taken from the command line earlier.
void start_options_set(const StartOptions& options) {
    g_graphics.start_options = options;
}
