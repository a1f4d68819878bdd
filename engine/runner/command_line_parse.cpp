#include "engine/runner/command_line_parse.h"

#include <charconv>
#include <cstring>
#include <string>

#include "engine/base/decimal_text.h"
#include "engine/graphics/graphics_settings.h"
#include "engine/runner/runner_state.h"
#include "engine/support/runner_paths.h"
#include "engine/support/support_file.h"

namespace {

bool OnlySeparatorsFrom(size_t position, const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (bytes[position] != 0 && bytes[position] <= ' ') ++position;
    return bytes[position] == 0;
}

void ApplyLaunchText(const std::string& token) {
    std::string rest = token.compare(0, 11, "pvplayer://") == 0 ? token.substr(11) : token.substr(9);
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    CommandLine_Options().launchText = rest;
}

}  // namespace

size_t CommandLine_NextToken(size_t position, const char* text) {
    g_runner.parsed_token.clear();
    if (OnlySeparatorsFrom(position, text)) return position + std::strlen(text + position);
    position = File_NextArgumentToken(text, position, g_runner.parsed_token);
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
    o.debugMode = false;
    o.debugFlags = 0;
    o.extensionCallsOff = false;
    o.record = false;
    o.playback = false;
    o.codeExecution = true;
    o.audio = true;
    o.windowedOnly = false;
    if (text == nullptr) return;
    CommandLine_ClearTokens();

    size_t position = 0;
    // Reads the value of an option into the text; false when the command line ends first.
    const auto value = [&](std::string& into) {
        if (OnlySeparatorsFrom(position, text)) return false;
        position = CommandLine_NextToken(position, text);
        into = g_runner.parsed_token;
        return true;
    };
    while (!OnlySeparatorsFrom(position, text)) {
        position = CommandLine_NextToken(position, text);
        const std::string token = g_runner.parsed_token;
        std::string argument;
        if (token == "-debug") {
            if (GameFilePath_Get() == nullptr) {
                o.debugMode = true;
                o.debugFlags = 2;
                o.physicsDebugAsserts = true;
            }
        } else if (token == "-trace") {
            o.traceMode = true;
        } else if (token == "-ext") {
            o.extensionCallsOff = true;
        } else if (token == "-noerrors") {
            o.showErrorDialogs = false;
        } else if (token == "-oldexec") {
            o.codeExecution = false;
        } else if (token == "-noaudio") {
            o.audio = false;
        } else if (token == "-inawindow") {
            o.windowedOnly = true;
        } else if (token == "-game") {
            if (value(argument)) GameFilePath_Set(argument.c_str());
        } else if (token == "-exit") {
            value(o.exitPath);
        } else if (token == "-dir") {
            value(o.dirPath);
        } else if (token == "-record") {
            if (value(o.recordFile)) o.record = true;
        } else if (token == "-software") {
            o.softwareVertexProcessing = true;
        } else if (token == "-intel") {
            o.intelWorkarounds = true;
        } else if (token == "-audiodebug") {
            o.debugFlags += 16;
        } else if (token == "-networkdebug") {
            o.networkDebug = true;
        } else if (token == "-vanillaGFX") {
            o.vanillaGraphics = true;
        } else if (token == "-playback") {
            if (value(o.playbackFile)) o.playback = true;
        } else if (token == "-output") {
            value(o.outputFile);
        } else if (token == "-debugoutput") {
            if (value(o.debugOutputFile)) o.debugOutput = true;
        } else if (token == "-headless") {
            o.headless = true;
        } else if (token == "-profiledump") {
            if (value(o.profileDumpFile) && value(argument))
                o.profileDumpFrames = DecimalText_ToInt(argument.c_str());
        } else if (token.compare(0, 9, "pvplayer:") == 0) {
            ApplyLaunchText(token);
        } else if (token == "-sleepmargin") {
            if (value(argument)) {
                o.sleepMargin = DecimalText_ToInt(argument.c_str());
                o.sleepMarginGiven = true;
            }
        } else if (token == "-multivb") {
            o.multiVertexBuffers = true;
            vertex_buffer_method = 1;
        } else if (token == "-novb") {
            o.noVertexBuffers = true;
            vertex_buffer_method = 2;
        } else if (token == "-compresstextures") {
            o.compressTextures = true;
        } else if (token == "-manualvsync") {
            o.manualVsync = true;
            o.alternateSyncMethod = true;
        } else if (token == "-nodirectinput") {
            o.noDirectInput = true;
        } else if (token == "-play") {
            value(o.playScriptFile);
        } else if (token == "-steps") {
            if (value(argument)) {
                const char* end = argument.data() + argument.size();
                const auto [rest, error] = std::from_chars(argument.data(), end, o.steps);
                if (error != std::errc() || rest != end || o.steps <= 0) o.steps = -1;
            }
        } else if (token == "-tracefile") {
            value(o.traceFile);
        } else if (token == "-unpaced") {
            o.unpaced = true;
        } else if (token == "-debugger" || token == "-debuggerping") {
            int32_t port = 0;
            if (value(argument)) {
                const char* end = argument.data() + argument.size();
                const auto [rest, error] = std::from_chars(argument.data(), end, port);
                if (error != std::errc() || rest != end || port <= 0 || port > 65535) port = 0;
            }
            (token == "-debugger" ? o.debuggerPort : o.debuggerPingPort) = port;
        } else if (token == "-debuggerpingip") {
            value(o.debuggerPingAddress);
        }
    }
}
