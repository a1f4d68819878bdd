#include "engine/base/base_report.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/code/code_start.h"

namespace {

// Standard error until start-up hands the messages to the debug console (standard output).
TEST(BaseReport, MessagesGoToStandardErrorUntilStartUpRoutesThem) {
    const struct {
        bool routed;
        const char* out;
        const char* err;
    } cases[] = {{false, "", "free 5\n"}, {true, "free 5\n", ""}};
    for (const auto& c : cases) {
        if (c.routed)
            code_route_base_log();
        else
            base_log_set_sink(nullptr);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        base_log("free %d\n", 5);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.routed;
        EXPECT_EQ(err, c.err) << c.routed;
    }
}

}  // namespace
