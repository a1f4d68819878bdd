#pragma once
// The option settings the command line gives.

#include <cstdint>
#include <string>

struct CommandLineOptions {
    bool debug_mode = false;
    // Bit 1 shows the debug overlay, 16 the audio debug display.
    uint32_t debug_flags = 2;
    bool physics_debug_asserts = false;
    bool trace_mode = false;
    bool extension_calls_off = false;
    bool show_error_dialogs = true;
    bool audio = true;
    bool windowed_only = false;
    std::string exit_path;
    std::string dir_path;
    bool record = false;
    std::string record_file;
    bool playback = false;
    std::string playback_file;
    bool software_vertex_processing = false;
    bool intel_workarounds = false;
    bool network_debug = false;
    bool vanilla_graphics = false;
    std::string output_file;
    bool debug_output = false;
    std::string debug_output_file;
    bool headless = false;
    std::string profile_dump_file;
    int32_t profile_dump_frames = 0;
    std::string launch_text;
    bool sleep_margin_given = false;
    int32_t sleep_margin = 10;
    bool multi_vertex_buffers = false;
    bool no_vertex_buffers = false;
    bool compress_textures = false;
    bool manual_vsync = false;
    // The alternate synchronisation method (the frame pacing never sleeps): "-manualvsync" or the
    // "AlternateSyncMethod" key.
    bool alternate_sync_method = false;
    bool no_direct_input = false;
    // The play harness: "-play" script file, "-steps" count (-1 when the count is not a number),
    // "-tracefile", "-unpaced" (the frame pacing never sleeps), "-fps" (steps a second in place of
    // the room's speed; 0 none given, -1 when the rate is not a number from 1).
    std::string play_script_file;
    int64_t steps = 0;
    std::string trace_file;
    bool unpaced = false;
    int32_t frame_rate = 0;
    // "-debugger <port>": the debugger link listens on 127.0.0.1 at the port (0: the link is off).
    int32_t debugger_port = 0;
    // "-debuggerping <port>": until a debugger logs in, the link announces itself with a UDP
    // datagram every half second to that port of 127.0.0.1, or of the address given with
    // "-debuggerpingip <address>".
    int32_t debugger_ping_port = 0;
    std::string debugger_ping_address = "127.0.0.1";
};
