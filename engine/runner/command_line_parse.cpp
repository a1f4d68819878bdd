/*
 * Splits the command line into tokens and turns the known options into fields of
 * CommandLine_Options(). ParseCommandLine drives a loop over CommandLine_NextToken, which leaves
 * each token in g_runner.parsed_token and adds it to the recorded list. Options that take a value
 * pull the next token through the same function, so values are recorded too. Options act as they
 * are met, so their order on the line can matter.
 */
#include "engine/runner/command_line_parse.h"

#include <charconv>
#include <cstring>
#include <string>

#include "engine/base/decimal_text.h"
#include "engine/base/hot_counters.h"
#include "engine/graphics/graphics_settings.h"
#include "engine/runner/option_values.h"
#include "engine/runner/runner_state.h"
#include "engine/support/runner_paths.h"
#include "engine/support/support_file.h"

namespace {

bool only_separators_from(size_t position, const char* text) {
    // Read as unsigned: bytes from 0x80 up, as in UTF-8 text, would be negative as signed
    // characters and pass for separators.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (bytes[position] != 0 && bytes[position] <= ' ') ++position;
    return bytes[position] == 0;
}

void apply_launch_text(const std::string& token) {
    std::string rest = token.compare(0, 11, "pvplayer://") == 0 ? token.substr(11) : token.substr(9);
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    CommandLine_Options().launch_text = rest;
}

}  // namespace

size_t CommandLine_NextToken(size_t position, const char* text) {
    g_runner.parsed_token.clear();
    // With nothing but separators left, the token stays empty, nothing is recorded and the
    // position moves to the terminating zero, which ends the caller's loop.
    if (only_separators_from(position, text)) return position + std::strlen(text + position);
    position = File_NextArgumentToken(text, position, g_runner.parsed_token);
    // Only the stored text is cut; the position is already past the token, so the cut-off part
    // does not come back as a token of its own.
    if (g_runner.parsed_token.size() > kCommandLineMaxTokenLength)
        g_runner.parsed_token.resize(kCommandLineMaxTokenLength);
    CommandLine_AddToken(g_runner.parsed_token);
    return position;
}

const char* CommandLine_CurrentToken() {
    return g_runner.parsed_token.c_str();
}

void ParseCommandLine(const char* text) {
    CommandLineOptions& o = CommandLine_Options();
    // These options go back to their defaults on every call, even for a null text. The ones not
    // listed here, such as trace_mode or show_error_dialogs, keep what they held before.
    o.debug_mode = false;
    o.debug_flags = 0;
    o.extension_calls_off = false;
    o.record = false;
    o.playback = false;
    base_set_code_execution(true);
    o.audio = true;
    o.windowed_only = false;
    if (text == nullptr) return;
    CommandLine_ClearTokens();

    size_t position = 0;
    int debugger_given = 0, ping_given = 0;
    // Reads the value of an option into the text; false when the command line ends first.
    const auto value = [&](std::string& into) {
        // The next token is taken as the value whatever it looks like: "-record -debug" records to
        // a file named "-debug" and debug mode stays off. When the line has ended, the target text
        // is left unchanged.
        if (only_separators_from(position, text)) return false;
        position = CommandLine_NextToken(position, text);
        into = g_runner.parsed_token;
        return true;
    };
    while (!only_separators_from(position, text)) {
        position = CommandLine_NextToken(position, text);
        // A copy is needed because reading a value overwrites parsed_token, and the debugger
        // options below still compare the option's name after that.
        const std::string token = g_runner.parsed_token;
        std::string argument;
        if (token == "-debug") {
            // Ignored once a game file path is set, so "-debug -game x" turns debug mode on while
            // "-game x -debug" does not.
            if (GameFilePath_Get() == nullptr) {
                o.debug_mode = true;
                o.debug_flags = 2;
                o.physics_debug_asserts = true;
            }
        } else if (token == "-trace") {
            o.trace_mode = true;
        } else if (token == "-ext") {
            o.extension_calls_off = true;
        } else if (token == "-noerrors") {
            o.show_error_dialogs = false;
        } else if (token == "-oldexec") {
            base_set_code_execution(false);
        } else if (token == "-noaudio") {
            o.audio = false;
        } else if (token == "-inawindow") {
            o.windowed_only = true;
        } else if (token == "-game") {
            if (value(argument)) {
                OptionValue_CheckGameFile(argument);
                GameFilePath_Set(argument.c_str());
            }
        } else if (token == "-exit") {
            value(o.exit_path);
        } else if (token == "-dir") {
            value(o.dir_path);
        } else if (token == "-record") {
            if (value(o.record_file)) o.record = true;
        } else if (token == "-software") {
            o.software_vertex_processing = true;
        } else if (token == "-intel") {
            o.intel_workarounds = true;
        } else if (token == "-audiodebug") {
            o.debug_flags += 16;
        } else if (token == "-networkdebug") {
            o.network_debug = true;
        } else if (token == "-vanillaGFX") {
            o.vanilla_graphics = true;
        } else if (token == "-playback") {
            if (value(o.playback_file)) o.playback = true;
        } else if (token == "-output") {
            value(o.output_file);
        } else if (token == "-debugoutput") {
            if (value(o.debug_output_file)) o.debug_output = true;
        } else if (token == "-headless") {
            o.headless = true;
        } else if (token == "-profiledump") {
            // Takes two values, the file and then the frame count. If the line ends after the
            // file, the file is kept and the frame count stays as it was.
            if (value(o.profile_dump_file) && value(argument))
                o.profile_dump_frames = DecimalText_ToInt(argument.c_str());
        } else if (token.compare(0, 9, "pvplayer:") == 0) {
            apply_launch_text(token);
        } else if (token == "-sleepmargin") {
            if (value(argument)) {
                o.sleep_margin = DecimalText_ToInt(argument.c_str());
                o.sleep_margin_given = true;
            }
        } else if (token == "-multivb") {
            o.multi_vertex_buffers = true;
            set_start_vertex_buffer_method(1);
        } else if (token == "-novb") {
            o.no_vertex_buffers = true;
            set_start_vertex_buffer_method(2);
        } else if (token == "-compresstextures") {
            o.compress_textures = true;
        } else if (token == "-manualvsync") {
            o.manual_vsync = true;
            o.alternate_sync_method = true;
        } else if (token == "-nodirectinput") {
            o.no_direct_input = true;
        } else if (token == "-play") {
            value(o.play_script_file);
        } else if (token == "-steps") {
            if (value(argument)) {
                const char* end = argument.data() + argument.size();
                // The whole text has to be a positive number: "12x" stops before its end and "0"
                // is not positive, so both give -1. Without a value the earlier setting stays.
                const auto [rest, error] = std::from_chars(argument.data(), end, o.steps);
                if (error != std::errc() || rest != end || o.steps <= 0) o.steps = -1;
            }
        } else if (token == "-tracefile") {
            value(o.trace_file);
        } else if (token == "-unpaced") {
            o.unpaced = true;
        } else if (token == "-fps") {
            if (value(argument)) {
                const char* end = argument.data() + argument.size();
                const auto [rest, error] = std::from_chars(argument.data(), end, o.frame_rate);
                if (error != std::errc() || rest != end || o.frame_rate <= 0) o.frame_rate = -1;
            }
        } else if (token == "-debugger" || token == "-debuggerping") {
            // Each option has its own counter, and testing for exactly 2 reports a repeat once,
            // however many follow. The last one given still sets the port.
            if (++(token == "-debugger" ? debugger_given : ping_given) == 2)
                OptionValue_GivenAgain(token.c_str());
            // A missing value is not skipped here as with other options: OptionValue_Port gets a
            // null pointer and its result is stored all the same. A token that matches no option
            // falls through the chain without effect, though it remains in the recorded list.
            const bool given = value(argument);
            (token == "-debugger" ? o.debugger_port : o.debugger_ping_port) =
                OptionValue_Port(token.c_str(), given ? &argument : nullptr);
        } else if (token == "-debuggerpingip") {
            value(o.debugger_ping_address);
        }
    }
}
