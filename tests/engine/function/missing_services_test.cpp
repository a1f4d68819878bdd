/*
 * Calls builtins for services this platform does not offer, by their registered names, and checks
 * their fixed answers, console lines and error reports. The fixture redirects both channels:
 * reports are collected in g_missing_reports, console output in log_. Both only accumulate, so a
 * test clears them between steps when it wants to see one call's output. The last test works
 * without the fixture and captures the console into a string of its own.
 */
#include "engine/function/missing_services.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/io/async_request.h"
#include "tests/engine/code/test_registrar.h"
#include "tests/engine/io/save_area_fixture.h"

namespace {

// Global because the handler is a free function that receives only the text and a bool, with no
// place for a pointer to the fixture. The "|" after each report makes the number of reports
// visible.
std::string g_missing_reports;
void RecordMissingReport(const char* text, bool) {
    g_missing_reports += text;
    g_missing_reports += "|";
}

class MissingServices : public SaveAreaTest {
protected:
    std::string SavePath(const std::string& name) const { return save_ + "/" + name; }
    void SetUp() override {
        SaveAreaTest::SetUp();
        collect_builtins(register_missing_service_functions);
        previous_ = error_set_report_handler(RecordMissingReport);
        g_missing_reports.clear();
        DebugConsole.CaptureInto(&log_);
    }
    void TearDown() override {
        // Both redirections are undone before the fixture goes away, since the console holds a
        // pointer to its log_ member.
        DebugConsole.CaptureInto(nullptr);
        error_set_report_handler(previous_);
        SaveAreaTest::TearDown();
    }
    ErrorReportHandler previous_ = nullptr;
    std::string log_;
};

TEST_F(MissingServices, AdvertisingSlotChecks) {
    // The slot is the third argument here: 5 is refused with a report, while 4 passes below. For
    // "ads_get_display_width" it is the first argument, and -1 is refused as well.
    ScriptValue result = call_builtin("ads_move", {ScriptValue(0), ScriptValue(0), ScriptValue(5)});
    EXPECT_EQ(result.kind_of(), VALUE_UNDEFINED);
    EXPECT_EQ(g_missing_reports, "Illegal advertising slot number|");
    g_missing_reports.clear();
    call_builtin("ads_move", {ScriptValue(0), ScriptValue(0), ScriptValue(4)});
    call_builtin("Quoxa_DisableAds");  // registered without arguments: nothing to check
    EXPECT_EQ(g_missing_reports, "");
    EXPECT_EQ(call_builtin("ads_get_display_width", {ScriptValue(-1)}).real, 0.0);
    EXPECT_EQ(g_missing_reports, "Illegal advertising slot number|");
}

TEST_F(MissingServices, FixedAnswers) {
    ScriptValue status = call_builtin("facebook_status");
    EXPECT_STREQ(value_get_text(&status), "IDLE");
    EXPECT_EQ(call_builtin("achievement_login").kind_of(), VALUE_UNDEFINED);
    EXPECT_EQ(call_builtin("achievement_get_info", {ScriptValue("x")}).real, 0.0);
    ScriptValue accept = call_builtin("openfeint_accept_challenge");
    EXPECT_EQ(accept.kind_of(), VALUE_STRING);
    size_t consoleNames = 0;
    for (const RegisteredBuiltin& entry : registered_builtins()) {
        const std::string& name = entry.name;
        // Searching backwards from position 0 can only match at the very start, so each of these
        // is a prefix test.
        if (name.rfind("xbox", 0) == 0 || name.rfind("psn_", 0) == 0 || name.rfind("uwp_", 0) == 0 ||
            name.rfind("ps4_", 0) == 0 || name.rfind("matchmaking_", 0) == 0 ||
            name.rfind("video_", 0) == 0) {
            ++consoleNames;
            EXPECT_EQ(entry.flag, 1) << name;
            // The routine is called directly with an argument count of 0, but still gets eight
            // zero values, so one that reads its arguments without looking at the count finds
            // valid ones.
            std::vector<ScriptValue> args(8, ScriptValue(0));
            ScriptValue result;
            entry.routine(result, nullptr, nullptr, 0, args.data());
            EXPECT_EQ(result.real, -1.0) << name;
        }
    }
    // Keeps the loop from passing with too few matches. Adding or removing a builtin with one of
    // these prefixes changes this number.
    EXPECT_EQ(consoleNames, 153u);
}

TEST_F(MissingServices, PhoneTileLines) {
    // A number in place of the title text brings the usage line and the answer 0.
    EXPECT_EQ(call_builtin("winphone_tile_title", {ScriptValue(3)}).real, 0.0);
    EXPECT_EQ(log_, "incorrect arguments to winphone_tile_title( title )\n");
    log_.clear();
    call_builtin("winphone_tile_front_image", {ScriptValue("a.png")});
    EXPECT_EQ(log_, "Windows Phone functionality not supported on this platform\n");
    log_.clear();
    // Ten images are too many: the call writes its usage line to the console and also raises one
    // error report.
    std::vector<ScriptValue> ten(10, ScriptValue("f"));
    EXPECT_EQ(call_builtin("winphone_tile_cycle_images", ten).real, 0.0);
    EXPECT_NE(log_.find("incorrect arguments to winphone_tile_cycle_images("), std::string::npos);
    EXPECT_EQ(g_missing_reports, "Illegal argument count|");
}

TEST_F(MissingServices, AnalyticsPairs) {
    // After the event name come pairs of string and number. The first pair starts with the number
    // 1, so it is reported as malformed.
    call_builtin("analytics_event_ext", {ScriptValue("ev"), ScriptValue(1), ScriptValue(2)});
    EXPECT_EQ(g_missing_reports, "malformed analytics parameter must be string, number pair|");
    g_missing_reports.clear();
    // The pair "key", 2 is well formed, and the leftover "odd" without a partner is not reported.
    call_builtin("analytics_event_ext",
                 {ScriptValue("ev"), ScriptValue("key"), ScriptValue(2), ScriptValue("odd")});
    EXPECT_EQ(g_missing_reports, "");
}

TEST_F(MissingServices, CloudAnswersTheNextIdWithoutTakingIt) {
    // Peeking leaves the id in place. The cloud calls answer that same number and do not use it up
    // either, so repeated calls agree.
    const double next = async_request_peek_id();
    EXPECT_EQ(call_builtin("cloud_synchronise").real, next);
    EXPECT_EQ(call_builtin("cloud_synchronise").real, next);
    EXPECT_EQ(call_builtin("cloud_string_save", {ScriptValue("a"), ScriptValue("b")}).real, next);
    EXPECT_EQ(call_builtin("cloud_string_save", {ScriptValue("a")}).real, 0.0);
    EXPECT_EQ(g_missing_reports, "Illegal argument count|");
}

TEST_F(MissingServices, CloudFileSaveReadsOnlyMappedFiles) {
    write_file(SavePath("slot.sav"), "data");
    EXPECT_EQ(call_builtin("cloud_file_save", {ScriptValue("slot.sav"), ScriptValue("x")}).real,
              double(async_request_peek_id()));
    EXPECT_EQ(call_builtin("cloud_file_save", {ScriptValue("missing.sav"), ScriptValue("x")}).real, 0.0);
    // The name holds a single backslash, which appears as a forward slash in the logged line.
    EXPECT_EQ(call_builtin("cloud_file_save", {ScriptValue("sub\\missing.sav"), ScriptValue("x")}).real, 0.0);
    // Named as the host would open it.
    EXPECT_EQ(log_,
              "ERROR!!! :: Failed to open file: missing.sav\n"
              "ERROR!!! :: Failed to open file: sub/missing.sav\n");
}

TEST(Win8AndPush, LinesAndAnswers) {
    collect_builtins(register_win8_functions);
    EXPECT_EQ(registered_builtins().size(), 33u);
    std::string log;
    DebugConsole.CaptureInto(&log);
    EXPECT_EQ(call_builtin("win8_search_disable").real, 0.0);
    collect_builtins(register_push_functions);
    EXPECT_EQ(call_builtin("push_local_notification",
                           {ScriptValue(1), ScriptValue(2), ScriptValue("t"), ScriptValue("d")})
                  .real,
              0.0);
    EXPECT_EQ(call_builtin("push_cancel_local_notification", {ScriptValue(1)}).real, -1.0);
    DebugConsole.CaptureInto(nullptr);
    // Three calls leave two lines: the two push calls together write only one.
    EXPECT_EQ(log,
              "Windows8 functionality not supported\n"
              "Push notification functionality not supported on this platform\n");
}

}  // namespace
