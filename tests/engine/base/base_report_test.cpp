#include "engine/base/base_report.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/code/code_start.h"
#include "engine/code/consoles.h"

namespace {

// Standard error until start-up hands the messages to the debug console (which writes them to
// standard error too, and to the "-debugoutput" file); never standard output.
TEST(BaseReport, MessagesGoToStandardErrorUntilStartUpRoutesThem) {
    const struct {
        bool routed;
        const char* console;
        const char* err;
    } cases[] = {{false, "", "free 5\n"}, {true, "free 5\n", ""}};
    for (const auto& c : cases) {
        if (c.routed)
            code_route_base_log();
        else
            base_log_set_sink(nullptr);
        std::string console;
        DebugConsole.CaptureInto(&console);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        base_log("free %d\n", 5);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.routed;
        DebugConsole.CaptureInto(nullptr);
        EXPECT_EQ(console, c.console) << c.routed;
        EXPECT_EQ(err, c.err) << c.routed;
    }
}

// The debug console writes to standard error and the output console to standard output.
TEST(BaseReport, TheDebugConsoleWritesToStandardErrorAndTheOutputConsoleToStandardOutput) {
    const bool suppressed = Console_PrintSuppressed();
    Console_SetPrintSuppressed(false);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    DebugConsole.Output("diagnostic %d\n", 1);
    OutputConsole.Output("message %d\n", 2);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    Console_SetPrintSuppressed(suppressed);
    EXPECT_EQ(err, "diagnostic 1\n");
    EXPECT_EQ(out, "message 2\n");
}

}  // namespace
