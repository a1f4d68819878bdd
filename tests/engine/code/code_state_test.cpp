/*
 * Fills the engine's code tables, moves global fields off their starting values, calls
 * code_state_reset and checks that everything is back. All of this happens in reset_and_check,
 * whose answer becomes the exit code of a child process. The test only looks at that code, and the
 * child's stderr names each condition that did not hold.
 */
#include "engine/code/code_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/base/hot_counters.h"
#include "engine/code/constants.h"
#include "engine/code/error_channel.h"
#include "engine/code/variable_list.h"

namespace {

// This routine and the getter below only give the tables an address to store; the test never calls
// them.
void no_routine(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}
bool no_getter(CInstance*, int32_t, ScriptValue*) {
    return false;
}
// Answers true so that a hook surviving the reset shows up as a live debugger link. The check
// calls the hook after the reset, so the reset has to leave a callable one rather than null.
bool debugger_connected() {
    return true;
}

// Fills the tables, resets the record and answers 0 when every table is released and every field
// is back at its start.
int reset_and_check() {
    Function_Add("state_test_function", &no_routine, 0, 0);
    builtin_variable_add("state_test_variable", &no_getter, nullptr);
    constant_add_real("state_test_constant", 2.0);
    // The node is made and given back at once, which puts it on the free list and gives the reset
    // something to release.
    variable_node_free(variable_node_new_id(7));
    // With no handler and with reporting silenced and headless, the report below serves only to
    // leave a last error text behind.
    error_set_report_handler(nullptr);
    error_state().silenced = true;
    error_state().headless = true;
    ReportError("kept as the last error text", false);
    // Each value from here on differs from its starting value, such as 0.5 against 1e-8. A field
    // that the reset forgets therefore fails its check instead of passing by chance.
    g_code.functions.compiled_mode = false;
    g_code.ds_precision = 0.5;
    g_code.event_data_map = 3;
    g_hot.code.current_event.object = 9;
    g_code.debugger.hooks.connected = &debugger_connected;
    g_hot.code.comparison_epsilon = 0.25;

    code_state_reset();

    const struct {
        const char* what;
        bool holds;
    } checks[] = {
        {"function table empty", Function_Count() == 0 && g_code.functions.entries == nullptr},
        {"built-in variable table empty",
         builtin_variable_count() == 0 && builtin_variable_find("state_test_variable") < 0},
        {"constants empty", constants_count() == 0 && constant_find("state_test_constant") == nullptr},
        {"free variable nodes released", g_code.free_variable_nodes == nullptr},
        {"last error text released",
         g_code.errors.channel.last_text == nullptr && error_last_text()[0] == '\0'},
        {"compiled mode back on", g_code.functions.compiled_mode},
        {"precision back at 1e-8", g_code.ds_precision == 1e-8},
        {"comparison epsilon back at 1e-10", g_hot.code.comparison_epsilon == 1e-10},
        {"no event data map", g_code.event_data_map == -1},
        {"no current event object", g_hot.code.current_event.object == -1},
        {"debugger link off", !g_code.debugger.hooks.connected()},
    };
    bool all = true;
    // The loop goes on after a failure, so one run prints every condition that does not hold.
    for (const auto& check : checks) {
        if (!check.holds) std::fprintf(stderr, "not so after the reset: %s\n", check.what);
        all = all && check.holds;
    }
    return all ? 0 : 1;
}

// The reset runs in a child process: it empties the tables every other test of the process uses.
TEST(CodeStateDeathTest, ResetReleasesTheTablesAndRestoresTheStartingValues) {
    // The threadsafe style starts the test program afresh for the child and runs only this test
    // there, so the child does not inherit a half-used state from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(reset_and_check()), testing::ExitedWithCode(0), "");
}

}  // namespace
