#pragma once
// The command line: its tokens (read by parameter_count and parameter_string) and the option
// settings every other area reads.

#include <cstddef>
#include <cstdint>
#include <string>

struct CommandLineOptions {
    bool debugMode = false;
    // Bit 1 shows the debug overlay, 16 the audio debug display.
    uint32_t debugFlags = 2;
    bool physicsDebugAsserts = false;
    bool traceMode = false;
    bool extensionCallsOff = false;
    bool showErrorDialogs = true;
    bool codeExecution = true;
    bool audio = true;
    bool windowedOnly = false;
    std::string exitPath;
    std::string dirPath;
    bool record = false;
    std::string recordFile;
    bool playback = false;
    std::string playbackFile;
    bool softwareVertexProcessing = false;
    bool intelWorkarounds = false;
    bool networkDebug = false;
    bool vanillaGraphics = false;
    std::string outputFile;
    bool debugOutput = false;
    std::string debugOutputFile;
    bool headless = false;
    std::string profileDumpFile;
    int32_t profileDumpFrames = 0;
    std::string launchText;
    bool sleepMarginGiven = false;
    int32_t sleepMargin = 10;
    bool multiVertexBuffers = false;
    bool noVertexBuffers = false;
    bool compressTextures = false;
    bool manualVsync = false;
    // The alternate synchronisation method (the frame pacing never sleeps): "-manualvsync" or the
    // "AlternateSyncMethod" key.
    bool alternateSyncMethod = false;
    bool noDirectInput = false;
    // The play harness: "-play" script file, "-steps" count (-1 when the count is not a number),
    // "-tracefile", "-unpaced" (the frame pacing never sleeps).
    std::string playScriptFile;
    int64_t steps = 0;
    std::string traceFile;
    bool unpaced = false;
    // "-debugger <port>": the debugger link listens on 127.0.0.1 at the port (0: the link is off).
    int32_t debuggerPort = 0;
    // "-debuggerping <port>": until a debugger logs in, the link announces itself with a UDP
    // datagram every half second to that port of 127.0.0.1, or of the address given with
    // "-debuggerpingip <address>".
    int32_t debuggerPingPort = 0;
    std::string debuggerPingAddress = "127.0.0.1";
};

constexpr size_t kCommandLineMaxTokens = 100;
constexpr size_t kCommandLineMaxTokenLength = 4095;

CommandLineOptions& CommandLine_Options();

// Appends a token to the list (up to 100 tokens); the list is emptied before each parse.
void CommandLine_AddToken(const std::string& token);
void CommandLine_ClearTokens();
size_t CommandLine_TokenCount();
// Null past the end.
const char* CommandLine_Token(size_t index);
