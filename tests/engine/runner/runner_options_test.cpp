/*
 * Checks how the [Windows] section of an options file reaches the runner's settings, which live
 * partly in the command line options and partly in the graphics settings. Each test parses ini
 * text from memory, applies it and reads the settings back. They are process-wide, so the fixture
 * puts them back to defaults before and after each test.
 */
#include "engine/runner/runner_options.h"

#include <gtest/gtest.h>

#include "engine/base/ini_file.h"
#include "engine/graphics/graphics_settings.h"
#include "engine/runner/command_line_parse.h"

namespace {

class RunnerOptions : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        CommandLine_Options() = CommandLineOptions();
        texture_set_create_on_demand(false);
        set_start_vertex_buffer_method(0);
    }
    static void Read(const char* text) {
        IniFile ini;
        ini.OpenFromText(text);
        Options_ReadIniWindows(&ini);
    }
};

TEST_F(RunnerOptions, WindowsSectionSetsTheRunnerSettings) {
    Read("[Windows]\nCreateTexturesOnDemand=1\nVertexBufferMethod=2\nAlternateSyncMethod=1\nSleepMargin=3\n");
    EXPECT_TRUE(texture_create_on_demand());
    EXPECT_EQ(start_vertex_buffer_method(), 2);
    EXPECT_TRUE(CommandLine_Options().alternate_sync_method);
    EXPECT_EQ(CommandLine_Options().sleep_margin, 3);
}

TEST_F(RunnerOptions, MissingOrOddValuesLeaveSettingsAlone) {
    set_start_vertex_buffer_method(1);
    texture_set_create_on_demand(true);
    // Method 7 is refused and leaves 1, margin -5 leaves the default 0, and the sync key does not
    // count because it stands under another section.
    Read(
        "[Windows]\nVertexBufferMethod=7\nSleepMargin=-5\nCreateTexturesOnDemand=\"\"\n[Other]"
        "\nAlternateSyncMethod=1\n");
    EXPECT_EQ(start_vertex_buffer_method(), 1);
    EXPECT_EQ(CommandLine_Options().sleep_margin, 0);
    EXPECT_TRUE(texture_create_on_demand());  // an empty value is no value
    EXPECT_FALSE(CommandLine_Options().alternate_sync_method);
    // A null ini is accepted and changes nothing.
    Options_ReadIniWindows(nullptr);
    EXPECT_EQ(CommandLine_Options().sleep_margin, 0);
}

TEST_F(RunnerOptions, CommandLineOptionsWin) {
    // The command line must be parsed first: its values then survive the file, even where the file
    // says 0 for the sync method.
    ParseCommandLine("x -multivb -sleepmargin 7 -manualvsync");
    Read("[Windows]\nVertexBufferMethod=2\nAlternateSyncMethod=0\nSleepMargin=3\n");
    EXPECT_EQ(start_vertex_buffer_method(), 1);
    EXPECT_TRUE(CommandLine_Options().alternate_sync_method);
    EXPECT_EQ(CommandLine_Options().sleep_margin, 7);
}

}  // namespace
