#pragma once
// Switches set by the command line and "options.ini" that the graphics start-up reads.

struct StartOptions {
    bool software_vertices = false;  // -software
    bool manual_clears = false;      // -intel, or an adapter that needs them
    bool vanilla_gfx = false;        // -vanillaGFX: no adapter check
    bool alternate_sync = false;     // -manualvsync, AlternateSyncMethod
    bool show_cursor_option = true;  // OPTN show-cursor
};

// Takes the graphics switches of the command line, before the device is made.
void StartOptions_FromCommandLine();
