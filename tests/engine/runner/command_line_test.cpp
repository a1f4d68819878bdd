#include "engine/runner/command_line_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/graphics/graphics_settings.h"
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
        set_start_vertex_buffer_method(0);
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
    EXPECT_FALSE(CommandLine_Options().debug_mode);
    EXPECT_EQ(CommandLine_Options().debug_flags, 0u);
    EXPECT_EQ(Tokens(), (std::vector<std::string>{"skyward", "-game", "/my games/shooter.dat", "-debug"}));
}

TEST_F(CommandLine, DebugBeforeTheGamePathCounts) {
    ParseCommandLine("skyward -debug -game \"/my games/shooter.dat\" -audiodebug");
    EXPECT_TRUE(CommandLine_Options().debug_mode);
    EXPECT_TRUE(CommandLine_Options().physics_debug_asserts);
    EXPECT_EQ(CommandLine_Options().debug_flags, 2u + 16u);
    EXPECT_STREQ(GameFilePath_Get(), "/my games/shooter.dat");
}

TEST_F(CommandLine, OptionsWithValues) {
    ParseCommandLine(
        "x -exit \"/back/home.dat\" -dir d -record rec.bin -output out.txt -debugoutput dbg.txt "
        "-profiledump prof.txt 120 -sleepmargin 4 -unknown -headless");
    const CommandLineOptions& o = CommandLine_Options();
    EXPECT_EQ(o.exit_path, "/back/home.dat");
    EXPECT_EQ(o.dir_path, "d");
    EXPECT_TRUE(o.record);
    EXPECT_EQ(o.record_file, "rec.bin");
    EXPECT_EQ(o.output_file, "out.txt");
    EXPECT_TRUE(o.debug_output);
    EXPECT_EQ(o.debug_output_file, "dbg.txt");
    EXPECT_EQ(o.profile_dump_file, "prof.txt");
    EXPECT_EQ(o.profile_dump_frames, 120);
    EXPECT_EQ(o.sleep_margin, 4);
    EXPECT_TRUE(o.sleep_margin_given);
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
                 {"x -debugger 6502 -debugger 6503", 6503, 0, "127.0.0.1"},
                 {"x -debuggerping 70000 -debuggerpingip 10.0.0.2", 0, 0, "10.0.0.2"}};
    for (const auto& c : cases) {
        Reset();
        ParseCommandLine(c.line);
        EXPECT_EQ(CommandLine_Options().debugger_port, c.port) << c.line;
        EXPECT_EQ(CommandLine_Options().debugger_ping_port, c.ping) << c.line;
        EXPECT_EQ(CommandLine_Options().debugger_ping_address, c.address) << c.line;
    }
}

TEST_F(CommandLine, SleepMarginThatIsNoNumberGivesZero) {
    ParseCommandLine("x -sleepmargin fast");
    EXPECT_EQ(CommandLine_Options().sleep_margin, 0);
}

TEST_F(CommandLine, FlagsAndTheirResets) {
    ParseCommandLine(
        "x -trace -ext -noerrors -oldexec -noaudio -inawindow -software -intel -networkdebug "
        "-vanillaGFX -compresstextures -manualvsync -nodirectinput -playback in.bin -novb");
    CommandLineOptions& o = CommandLine_Options();
    EXPECT_TRUE(o.trace_mode && o.extension_calls_off && !o.show_error_dialogs &&
                !g_hot.base.code_execution() && !o.audio && o.windowed_only && o.software_vertex_processing &&
                o.intel_workarounds && o.network_debug && o.vanilla_graphics && o.compress_textures &&
                o.manual_vsync && o.alternate_sync_method && o.no_direct_input && o.playback &&
                o.no_vertex_buffers);
    EXPECT_EQ(o.playback_file, "in.bin");
    EXPECT_EQ(start_vertex_buffer_method(), 2);

    // A new parse resets the per-run switches and keeps the rest.
    ParseCommandLine("x");
    EXPECT_FALSE(o.extension_calls_off || o.playback || o.windowed_only);
    EXPECT_TRUE(g_hot.base.code_execution() && o.audio);
    EXPECT_TRUE(o.trace_mode);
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
        EXPECT_EQ(CommandLine_Options().launch_text, c.text) << c.line;
    }
}

TEST_F(CommandLine, OptionsMissingTheirValueChangeNothing) {
    ParseCommandLine("x -record");
    EXPECT_FALSE(CommandLine_Options().record);
    ParseCommandLine("x -game   ");
    EXPECT_EQ(GameFilePath_Get(), nullptr);
    ParseCommandLine("x -sleepmargin");
    EXPECT_FALSE(CommandLine_Options().sleep_margin_given);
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
    const StartOptions saved = start_options();
    ParseCommandLine("x -software -intel -vanillaGFX");
    StartOptions_FromCommandLine();
    EXPECT_TRUE(start_options().software_vertices);
    EXPECT_TRUE(start_options().manual_clears);
    EXPECT_TRUE(start_options().vanilla_gfx);
    CommandLine_Options() = CommandLineOptions();
    ParseCommandLine("x");
    StartOptions_FromCommandLine();
    EXPECT_FALSE(start_options().software_vertices);
    EXPECT_FALSE(start_options().manual_clears);
    EXPECT_FALSE(start_options().vanilla_gfx);
    start_options_set(saved);
    CommandLine_Options() = CommandLineOptions();
    RunnerPaths_Free();
}

}  // namespace
