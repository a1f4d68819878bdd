/*
 * Raises reports through the error channel and checks their exact text, the console file they
 * reach and the state they leave behind. The fixture sends console output to a temporary file and
 * adds object 3, so a test sets the current event, raises a report and then compares
 * error_last_text(), output(), error_state() and the pending room. Other cases cover input cleared
 * by a report, process exit and the dialog's line breaks.
 */
#include "engine/code/error_channel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/hot_counters.h"
#include "engine/base/memory_manager.h"
#include "engine/code/code_state.h"
#include "engine/code/current_event.h"
#include "engine/code/game_descriptor.h"
#include "engine/event/error_report_wiring.h"
#include "engine/event/game_run.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/pending_input.h"
#include "engine/timeline/timeline_table.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

class ErrorChannelTest : public ExecTest {
protected:
    void SetUp() override {
        // The base set-up resets the engine, so the output file and the object have to be set
        // after it.
        ExecTest::SetUp();
        // In the run's temporary folder: a death test's child makes a file of its own and leaves it.
        const std::string pattern = (std::filesystem::temp_directory_path() / "err_outXXXXXX").string();
        // out_ starts zero-filled and the copy stops one byte short, so the name stays terminated;
        // mkstemp then overwrites the X characters in place.
        pattern.copy(out_, sizeof out_ - 1);
        // Only the name is needed: the console writes by path, so the descriptor is closed at
        // once.
        close(mkstemp(out_));
        Console_SetOutputFiles(out_, nullptr);
        Object_Add(3, "obj_boss", -1);
    }
    void TearDown() override {
        std::remove(out_);
        ExecTest::TearDown();
    }
    // Opens the file anew at each call, so a test sees what has been written up to that point.
    std::string output() {
        std::ifstream in(out_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    char out_[4096] = {};
};

const std::string kHashes(92, '#');
const std::string kDashes(92, '-');

TEST_F(ErrorChannelTest, NonFatalReportNamesTheEventAndTheCallStack) {
    // Records are pushed outermost first but listed innermost first. A line of -1 leaves out the
    // "(line n)" part, while 12 prints it.
    CompiledCallRecord outer{nullptr, "pvl_Object_obj_boss_Step_2", 12};
    CompiledCallRecord inner{nullptr, "instance_create", -1};
    code_push_call_record(outer);
    code_push_call_record(inner);
    // Action is counted from 0 and printed from 1, so 1 reads "action number 2". Object 3 is the
    // obj_boss added in SetUp.
    code_set_current_event({.type = 3, .number = 2, .object = 3, .action = 1});
    ShowRuntimeError("bad argument", false);
    code_pop_call_record(inner);
    code_pop_call_record(outer);
    const std::string report =
        kHashes + "\nERROR in\naction number 2\nof  Step Event2\nfor object obj_boss:\n\n\nbad argument\n" +
        kHashes + "\n" + kDashes +
        "\ncalled from - instance_create\ncalled from - pvl_Object_obj_boss_Step_2 (line 12)\n";
    EXPECT_EQ(std::string(error_last_text()), report);
    // The file has a prefix and one more newline that the stored text lacks.
    EXPECT_EQ(output(), "ERROR!!! :: " + report + "\n");
    EXPECT_TRUE(error_state().reported);
    EXPECT_FALSE(error_state().aborting);
    EXPECT_EQ(pending_room(), ROOM_NONE);
}

// The program's wiring names the time line of a moment's report by the time-line table.
TEST_F(ErrorChannelTest, AMomentsReportNamesItsTimeLineThroughTheProgramsWiring) {
    error_report_hooks_install();
    TimeLine_Reset();
    timeline_add_direct();
    // The second time line is the one reported, so a name looked up at the wrong index would not
    // match.
    const int32_t index = timeline_add_direct();
    code_set_current_event({.type = EVENT_TYPE_TIMELINE, .number = 12, .object = index});
    ShowRuntimeError(nullptr, true);
    EXPECT_NE(std::string(error_last_text()).find("at time step12\nof time line __newtimeline1:"),
              std::string::npos)
        << error_last_text();
    TimeLine_FreeAll();
}

TEST_F(ErrorChannelTest, TimeLineAndShaderHeaders) {
    // This namer ignores the index; installing the hooks further down replaces it again.
    error_set_timeline_namer([](int32_t) { return "tl_wave"; });
    // With no action given the field is 0, printed as 1. The null text below leaves the message
    // line empty.
    code_set_current_event({.type = EVENT_TYPE_TIMELINE, .number = 30});
    ShowRuntimeError(nullptr, true);
    EXPECT_EQ(std::string(error_last_text()),
              kHashes + "\nFATAL ERROR in\naction number 1\nat time step30\nof time line tl_wave:\n\n\n\n" +
                  kHashes + "\n" + kDashes + "\n");
    error_report_hooks_install();
    code_set_current_event(
        {.type = EVENT_TYPE_SHADER, .number = 30, .shader_name = "sh_glow", .shader_fragment = true});
    // The fatal report above left the game aborting, and a report in that state does nothing, so
    // both marks are cleared before the next one.
    error_state().aborting = false;
    pending_room_set(ROOM_NONE);
    // Passed as non-fatal, yet a shader event's heading still says FATAL ERROR.
    ShowRuntimeError("syntax", false);
    EXPECT_EQ(std::string(error_last_text()),
              kHashes +
                  "\nFATAL ERROR in Fragment Shader compilation\n\nShaderName: sh_glow\n\n\nsyntax\n\n" +
                  kHashes + "\n" + kDashes + "\n");
}

TEST_F(ErrorChannelTest, AbortOnErrorEndsTheGameAndLaterReportsDoNothing) {
    error_state().abort_on_error = true;
    // The switch makes even a non-fatal report abort. The second report then changes neither the
    // stored text nor the file.
    ReportError("first", false);
    EXPECT_TRUE(error_state().aborting);
    EXPECT_EQ(pending_room(), ROOM_ABORT);
    ReportError("second", false);
    EXPECT_STREQ(error_last_text(), "first");
    EXPECT_EQ(output(), "ERROR!!! :: first\n");
}

TEST_F(ErrorChannelTest, AReportClearsHeldKeysButtonsAndTypedText) {
    const int mapped = IO_KeyboardGetMap(65);
    // Key 65 is mapped to itself so the checks can use one number; the earlier mapping is put back
    // at the end.
    IO_KeyboardSetMap(65, 65);
    for (bool headless : {true, false}) {
        error_state().headless = headless;
        error_state().dialogs_enabled = false;
        IO_Step();
        on_key_down(65, 0, false);
        on_mouse_button_down(1, 0, 0);
        on_char_input('a');
        // This step brings the events posted above into the state that the checks read.
        IO_Step();
        ASSERT_TRUE(IO_KeyDown(65) && IO_KeyPressed(65) && IO_MouseButtonDown(1, 0)) << headless;
        ASSERT_STREQ(IO_GetKeyboardString(), "a") << headless;
        ReportError("stuck keys", false);
        EXPECT_FALSE(IO_KeyDown(65)) << headless;
        EXPECT_FALSE(IO_KeyPressed(65)) << headless;
        EXPECT_FALSE(IO_MouseButtonDown(1, 0)) << headless;
        EXPECT_STREQ(IO_GetKeyboardString(), "") << headless;
        // Neither the step nor the message-time input holds them any more, and the typed text
        // starts again from its first unit.
        on_char_input('b');
        IO_Step();
        EXPECT_FALSE(IO_KeyDown(65)) << headless;
        EXPECT_FALSE(IO_MouseButtonDown(1, 0)) << headless;
        EXPECT_STREQ(IO_GetKeyboardString(), "b") << headless;
        on_mouse_button_up(1, 0, 0);
        on_key_up(65, 0);
        IO_ClearState();
    }
    IO_KeyboardSetMap(65, mapped);
}

TEST_F(ErrorChannelTest, ConsoleLinesWithPercentReachTheFileUnchanged) {
    // The text goes in as an argument, so its own percent signs must not be read as a format.
    OutputConsole.Output("%s", "100% done %d\n");
    EXPECT_EQ(output(), "100% done %d\n");
}

TEST_F(ErrorChannelTest, FatalErrorOutsideACodeRunEndsTheProcessWithOne) {
    // The call runs in a child process, so its exit does not end the test program.
    EXPECT_EXIT(runtime_error("engine failure %d", 3), ::testing::ExitedWithCode(1), "");
}

TEST_F(ErrorChannelTest, DialogText) {
    // A lone \n and an existing \r\n both become one \r\n, three breaks in a row shrink to two,
    // and the tab turns into spaces. The caller frees the returned text.
    char* text = error_dialog_text("a\nb\r\nc\n\n\nd\te");
    EXPECT_EQ(std::string(text), "\r\n" + std::string(43, '_') + "\r\na\r\nb\r\nc\r\n\r\nd       e");
    MemFree(text);
}

}  // namespace
