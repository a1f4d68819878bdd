#include "engine/runner/command_line_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/graphics_settings.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/start_options.h"
#include "engine/support/runner_paths.h"

namespace {

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        CommandLine_Options() = CommandLineOptions();
        RunnerPaths_Free();
        vertex_buffer_method = 0;
    }
    static std::vector<std::string> Tokens() {
        std::vector<std::string> tokens;
        for (size_t i = 0; i < CommandLine_TokenCount(); ++i) tokens.push_back(CommandLine_Token(i));
        return tokens;
    }
};

TEST_F(CommandLine, TokensSplitAtSeparatorsWithQuotedGroups) {
    ParseCommandLine("/opt/game/skyward  \t\"a b\" c\"d e\"f \"\" plain\xC3\xA9 ");
    EXPECT_EQ(Tokens(), (std::vector<std::string>{"/opt/game/skyward", "a b", "cd ef", "", "plain\xC3\xA9"}));
    EXPECT_EQ(CommandLine_Token(5), nullptr);
}

TEST_F(CommandLine, QuotedGamePathMakesLaterDebugIgnored) {
    ParseCommandLine("skyward -game \"/my games/shooter.dat\" -debug");
    ASSERT_NE(GameFilePath_Get(), nullptr);
    EXPECT_STREQ(GameFilePath_Get(), "/my games/shooter.dat");
    EXPECT_FALSE(CommandLine_Options().debugMode);
    EXPECT_EQ(CommandLine_Options().debugFlags, 0u);
    EXPECT_EQ(Tokens(), (std::vector<std::string>{"skyward", "-game", "/my games/shooter.dat", "-debug"}));
}

TEST_F(CommandLine, DebugBeforeTheGamePathCounts) {
    ParseCommandLine("skyward -debug -game \"/my games/shooter.dat\" -audiodebug");
    EXPECT_TRUE(CommandLine_Options().debugMode);
    EXPECT_TRUE(CommandLine_Options().physicsDebugAsserts);
    EXPECT_EQ(CommandLine_Options().debugFlags, 2u + 16u);
    EXPECT_STREQ(GameFilePath_Get(), "/my games/shooter.dat");
}

TEST_F(CommandLine, OptionsWithValues) {
    ParseCommandLine(
        "x -exit \"/back/home.dat\" -dir d -record rec.bin -output out.txt -debugoutput dbg.txt "
        "-profiledump prof.txt 120 -sleepmargin 4 -unknown -headless");
    const CommandLineOptions& o = CommandLine_Options();
    EXPECT_EQ(o.exitPath, "/back/home.dat");
    EXPECT_EQ(o.dirPath, "d");
    EXPECT_TRUE(o.record);
    EXPECT_EQ(o.recordFile, "rec.bin");
    EXPECT_EQ(o.outputFile, "out.txt");
    EXPECT_TRUE(o.debugOutput);
    EXPECT_EQ(o.debugOutputFile, "dbg.txt");
    EXPECT_EQ(o.profileDumpFile, "prof.txt");
    EXPECT_EQ(o.profileDumpFrames, 120);
    EXPECT_EQ(o.sleepMargin, 4);
    EXPECT_TRUE(o.sleepMarginGiven);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(CommandLine_TokenCount(), 18u);
}

TEST_F(CommandLine, TheDebuggerLinkAndItsPingAreOffUnlessGivenAPortInRange) {
    const struct {
        const char* line;
        int32_t port, ping;
        const char* address;
    } cases[] = {{"x", 0, 0, "127.0.0.1"},
                 {"x -debugger 6502", 6502, 0, "127.0.0.1"},
                 {"x -debugger", 0, 0, "127.0.0.1"},
                 {"x -debugger 0", 0, 0, "127.0.0.1"},
                 {"x -debugger 65536", 0, 0, "127.0.0.1"},
                 {"x -debugger -5", 0, 0, "127.0.0.1"},
                 {"x -debugger 80x", 0, 0, "127.0.0.1"},
                 {"x -debugger 6502 -debuggerping 6510", 6502, 6510, "127.0.0.1"},
                 {"x -debuggerping 70000 -debuggerpingip 10.0.0.2", 0, 0, "10.0.0.2"}};
    for (const auto& c : cases) {
        Reset();
        ParseCommandLine(c.line);
        EXPECT_EQ(CommandLine_Options().debuggerPort, c.port) << c.line;
        EXPECT_EQ(CommandLine_Options().debuggerPingPort, c.ping) << c.line;
        EXPECT_EQ(CommandLine_Options().debuggerPingAddress, c.address) << c.line;
    }
}

TEST_F(CommandLine, SleepMarginThatIsNoNumberGivesZero) {
    ParseCommandLine("x -sleepmargin fast");
    EXPECT_EQ(CommandLine_Options().sleepMargin, 0);
}

TEST_F(CommandLine, FlagsAndTheirResets) {
    ParseCommandLine(
        "x -trace -ext -noerrors -oldexec -noaudio -inawindow -software -intel -networkdebug "
        "-vanillaGFX -compresstextures -manualvsync -nodirectinput -playback in.bin -novb");
    CommandLineOptions& o = CommandLine_Options();
    EXPECT_TRUE(o.traceMode && o.extensionCallsOff && !o.showErrorDialogs && !o.codeExecution && !o.audio &&
                o.windowedOnly && o.softwareVertexProcessing && o.intelWorkarounds && o.networkDebug &&
                o.vanillaGraphics && o.compressTextures && o.manualVsync && o.alternateSyncMethod &&
                o.noDirectInput && o.playback && o.noVertexBuffers);
    EXPECT_EQ(o.playbackFile, "in.bin");
    EXPECT_EQ(vertex_buffer_method, 2);

    // A new parse resets the per-run switches and keeps the rest.
    ParseCommandLine("x");
    EXPECT_FALSE(o.extensionCallsOff || o.playback || o.windowedOnly);
    EXPECT_TRUE(o.codeExecution && o.audio);
    EXPECT_TRUE(o.traceMode);
    EXPECT_EQ(Tokens(), (std::vector<std::string>{"x"}));

    // An absent text resets the switches and leaves the token list alone.
    o.audio = false;
    ParseCommandLine(nullptr);
    EXPECT_TRUE(o.audio);
    EXPECT_EQ(Tokens(), (std::vector<std::string>{"x"}));
}

TEST_F(CommandLine, LaunchTextWithoutSchemeAndSlash) {
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"x pvplayer://level3/", "level3"},
        {"x pvplayer:level3", "level3"},
        {"x pvplayer://a/b//", "a/b/"},
    };
    for (const auto& c : cases) {
        ParseCommandLine(c.line);
        EXPECT_EQ(CommandLine_Options().launchText, c.text) << c.line;
    }
}

TEST_F(CommandLine, OptionsMissingTheirValueChangeNothing) {
    ParseCommandLine("x -record");
    EXPECT_FALSE(CommandLine_Options().record);
    ParseCommandLine("x -game   ");
    EXPECT_EQ(GameFilePath_Get(), nullptr);
    ParseCommandLine("x -sleepmargin");
    EXPECT_FALSE(CommandLine_Options().sleepMarginGiven);
}

TEST_F(CommandLine, TokenListAndTokenLengthAreBounded) {
    std::string line;
    for (int i = 0; i < 150; ++i) line += "t" + std::to_string(i) + " ";
    line += std::string(5000, 'L');
    ParseCommandLine(line.c_str());
    EXPECT_EQ(CommandLine_TokenCount(), kCommandLineMaxTokens);
    EXPECT_STREQ(CommandLine_Token(99), "t99");
    EXPECT_EQ(std::string(CommandLine_CurrentToken()), std::string(kCommandLineMaxTokenLength, 'L'));
}

}  // namespace

namespace {

// The graphics switches reach the start options the device is made with.
TEST(CommandLineGraphics, SwitchesReachTheDeviceStartOptions) {
    const StartOptions saved = g_graphics.start_options;
    ParseCommandLine("x -software -intel -vanillaGFX");
    StartOptions_FromCommandLine();
    EXPECT_TRUE(g_graphics.start_options.software_vertices);
    EXPECT_TRUE(g_graphics.start_options.manual_clears);
    EXPECT_TRUE(g_graphics.start_options.vanilla_gfx);
    CommandLine_Options() = CommandLineOptions();
    ParseCommandLine("x");
    StartOptions_FromCommandLine();
    EXPECT_FALSE(g_graphics.start_options.software_vertices);
    EXPECT_FALSE(g_graphics.start_options.manual_clears);
    EXPECT_FALSE(g_graphics.start_options.vanilla_gfx);
    g_graphics.start_options = saved;
    CommandLine_Options() = CommandLineOptions();
    RunnerPaths_Free();
}

}  // namespace
