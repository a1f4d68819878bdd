/*
 * Checks the microsecond clock and sleep, the priority table, environment lookups, the clipboard
 * and window focus. Clock and focus tests call the functions directly, while clipboard tests
 * mostly go through call_builtin, as a script would, after the fixture has started SDL video and
 * collected the built-ins. Tests that change the sleep margin or g_game_window save the old value
 * and put it back, since both are shared by the process.
 */
#include "engine/io/clock.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/command_line.h"
#include "platform/window/game_window.h"
#include "tests/engine/code/test_registrar.h"

namespace {

TEST(Clock, NeverRunsBackwards) {
    time_init();
    int64_t previous = time_microseconds();
    EXPECT_GE(previous, 0);
    for (int i = 0; i < 1000; ++i) {
        const int64_t now = time_microseconds();
        // Equal readings are allowed, because two calls can fall within the same microsecond.
        EXPECT_GE(now, previous);
        previous = now;
    }
}

// A wait of zero or less returns 0 instead of a wake time. For a real wait the return value is the
// clock's reading on waking, cut to 32 bits, so the expected bound is cut the same way.
TEST(Clock, SleepWakesNoEarlierThanAsked) {
    EXPECT_EQ(sleep_microseconds(0), 0u);
    EXPECT_EQ(sleep_microseconds(-5), 0u);
    const int64_t start = time_microseconds();
    const uint32_t woke = sleep_microseconds(2000);
    EXPECT_GE(time_microseconds(), start + 2000);
    EXPECT_GE(woke, uint32_t(start + 2000));
}

// The margin is in milliseconds and is taken off the wait: 16667 - 10 * 1000 = 6667, and 5000 with
// the same margin stops at 0. A negative margin counts as 0. Waits are capped at 3000000 before
// the margin comes off, so 9000000 with margin 2 gives 3000000 - 2000 = 2998000.
TEST(Clock, TheTimedPartOfAWaitNeverExceedsTheWait) {
    const int32_t saved = CommandLine_Options().sleep_margin;
    const struct {
        int32_t margin;
        int64_t wait, timed;
    } cases[] = {
        {10, 16667, 6667}, {10, 5000, 0},          {0, 1000, 1000},       {-300, 1000, 1000},
        {-300, 0, 0},      {-1, 5000000, 3000000}, {2, 9000000, 2998000},
    };
    for (const auto& c : cases) {
        CommandLine_Options().sleep_margin = c.margin;
        EXPECT_EQ(sleep_timed_part_us(c.wait), c.timed) << c.margin << " " << c.wait;
    }
    CommandLine_Options().sleep_margin = saved;
}

// Nice values run against priorities: the highest priority, 3, has the lowest nice value, -20.
// Numbers outside -3 to 3 fall back to 0.
TEST(Clock, PriorityTable) {
    const std::pair<int, int> cases[] = {{3, -20}, {2, -10}, {1, -5}, {0, 0}, {-1, 5},
                                         {-2, 10}, {-3, 19}, {7, 0},  {-4, 0}};
    for (auto [priority, nice] : cases) EXPECT_EQ(program_priority_nice(priority), nice) << priority;
}

TEST(Environment, ReadsSetAndMissingVariables) {
    setenv("CLOCK_TEST_VARIABLE", "value with spaces", 1);
    std::string value;
    EXPECT_TRUE(environment_get_variable_direct("CLOCK_TEST_VARIABLE", &value));
    EXPECT_EQ(value, "value with spaces");
    unsetenv("CLOCK_TEST_VARIABLE");
    EXPECT_FALSE(environment_get_variable_direct("CLOCK_TEST_VARIABLE", &value));
    // A null name is answered like a missing variable.
    EXPECT_FALSE(environment_get_variable_direct(nullptr, &value));
}

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL's clipboard belongs to its video subsystem. A failed assertion in SetUp makes gtest
        // skip the test body, so no clipboard call is made without it.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        collect_builtins(register_misc_helper_functions);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

// The text has letters outside ASCII, so a round trip that damaged UTF-8 would show. After an
// empty text the clipboard reports none, but reading it still yields a string value, not a number.
TEST_F(Clipboard, TextRoundTripsAndEmptyTextEmptiesIt) {
    call_builtin("clipboard_set_text", {ScriptValue("Grüße")});
    EXPECT_EQ(call_builtin("clipboard_has_text").real, 1.0);
    ScriptValue text = call_builtin("clipboard_get_text");
    EXPECT_STREQ(value_get_text(&text), "Grüße");
    call_builtin("clipboard_set_text", {ScriptValue("")});
    EXPECT_EQ(call_builtin("clipboard_has_text").real, 0.0);
    text = call_builtin("clipboard_get_text");
    EXPECT_EQ(text.kind_of(), VALUE_STRING);
}

TEST_F(Clipboard, NonTextArgumentTouchesNothing) {
    // Set directly, so that the later check shows the refused built-in call left the earlier text
    // in place.
    clipboard_set_text("kept");
    ScriptValue result = call_builtin("clipboard_set_text", {ScriptValue(5)});
    EXPECT_EQ(result.kind_of(), VALUE_REAL);
    EXPECT_EQ(result.real, 0.0);
    EXPECT_EQ(clipboard_get_text(), "kept");
}

TEST_F(Clipboard, HandlesAndFocusWithoutAWindow) {
    // Other tests in the process may have made the window: stand in a record without one.
    const GameWindow saved = g_game_window;
    g_game_window = GameWindow{};
    ScriptValue handle = call_builtin("window_handle");
    EXPECT_EQ(handle.kind_of(), VALUE_PTR);
    // Without a window the handle is still a pointer value, only a null one, so scripts see the
    // same kind in both cases.
    EXPECT_EQ(handle.ptr, nullptr);
    EXPECT_EQ(call_builtin("window_device").kind_of(), VALUE_PTR);
    EXPECT_FALSE(window_has_focus_direct());
    g_game_window = saved;
}

TEST(WindowFocus, FollowsTheWindowsFocusEvents) {
    // Any non-null address will do as the handle, because the answer follows the record's focus
    // flag.
    int stand_in = 0;
    GameWindow saved = g_game_window;
    g_game_window.handle = reinterpret_cast<SDL_Window*>(&stand_in);  // only compared, never used
    g_game_window.focus = true;
    EXPECT_TRUE(window_has_focus_direct());
    g_game_window.focus = false;
    EXPECT_FALSE(window_has_focus_direct());
    g_game_window = saved;
}

}  // namespace
