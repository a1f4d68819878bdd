/*
 * Checks which keyboard and mouse events one step of input raises, and in what order. Each test
 * feeds the input handlers, calls IO_Step to turn that input into the step's state, then
 * dispatches; the hooks write every event down as "type,subtype" text for comparison with a full
 * list.
 */
#include "engine/io/input_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/mouse_builtins.h"
#include "engine/io/pending_input.h"
#include "tests/engine/io/input_test_support.h"

namespace {

std::vector<std::string> g_input_dispatch_raised;

void RaiseAll(int type, int subtype) {
    g_input_dispatch_raised.push_back(std::to_string(type) + "," + std::to_string(subtype));
}

// The prefix tells events for instances under the pointer from those raised for all.
void RaiseUnderPointer(int type, int subtype) {
    g_input_dispatch_raised.push_back("under " + std::to_string(type) + "," + std::to_string(subtype));
}

using InputDispatchRaised = std::vector<std::string>;

class InputDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetInput();
        g_input_dispatch_raised.clear();
        InputDispatchHooks hooks;
        hooks.raise_all = &RaiseAll;
        hooks.raise_under_pointer = &RaiseUnderPointer;
        input_dispatch_set_hooks(hooks);
    }
    // Empty hooks keep later tests from calling these recorders.
    void TearDown() override {
        input_dispatch_set_hooks({});
        ResetInput();
    }
};

TEST_F(InputDispatchTest, NoKeyRaisesTheNoKeyEvents) {
    IO_Step();
    dispatch_keyboard_events();
    EXPECT_EQ(g_input_dispatch_raised, (InputDispatchRaised{"5,0", "9,0", "10,0"}));
}

TEST_F(InputDispatchTest, HeldKeyRaisesKeyboardEveryStepAndPressOnlyFirst) {
    on_key_down(37, 0, false);
    on_key_down(3, 0, false);  // codes below 8 get no events of their own
    IO_Step();
    dispatch_keyboard_events();
    // Subtype 1 stands for any key and 0 for none. Key 3 leaves no entry of its own.
    EXPECT_EQ(g_input_dispatch_raised, (InputDispatchRaised{"5,37", "9,37", "5,1", "9,1", "10,0"}));
    g_input_dispatch_raised.clear();
    IO_Step();
    dispatch_keyboard_events();
    // Nothing new was pressed, so "9,0" takes the place of "9,37" and "9,1".
    EXPECT_EQ(g_input_dispatch_raised, (InputDispatchRaised{"5,37", "5,1", "9,0", "10,0"}));
    g_input_dispatch_raised.clear();
    on_key_up(37, 0);
    IO_Step();
    dispatch_keyboard_events();
    EXPECT_EQ(g_input_dispatch_raised, (InputDispatchRaised{"10,37", "5,0", "9,0", "10,1"}));
}

TEST_F(InputDispatchTest, MouseEventsInOrder) {
    on_mouse_button_down(1, 0, 0);
    on_mouse_button_down(2, 0, 0);
    on_mouse_wheel_up();
    IO_Step();
    HandleMouse();
    // Held events for both buttons come first, then the presses. "6,12" follows each button's
    // press, so it appears twice.
    EXPECT_EQ(g_input_dispatch_raised,
              (InputDispatchRaised{"under 6,0", "6,50", "under 6,1", "6,51", "under 6,4", "6,12", "6,53",
                                   "under 6,5", "6,12", "6,54", "6,60"}));
    g_input_dispatch_raised.clear();
    on_mouse_button_up(1, 0, 0);
    on_mouse_button_up(2, 0, 0);
    IO_Step();
    HandleMouse();
    // With both buttons up, "under 6,3" leads, followed by the two releases.
    EXPECT_EQ(g_input_dispatch_raised,
              (InputDispatchRaised{"under 6,3", "under 6,7", "6,13", "6,56", "under 6,8", "6,13", "6,57"}));
}

TEST_F(InputDispatchTest, MouseCheckButtonFamily) {
    IO_Step();
    // Button 0 asks for no button and -1 for any.
    EXPECT_EQ(mouse_check_button(0), 1.0);
    EXPECT_EQ(mouse_check_button(-1), 0.0);
    on_mouse_button_down(3, 0, 0);
    IO_Step();
    EXPECT_EQ(mouse_check_button(0), 0.0);
    EXPECT_EQ(mouse_check_button(-1), 1.0);
    EXPECT_EQ(mouse_check_button(3), 1.0);
    EXPECT_EQ(mouse_check_button_pressed(3), 1.0);
    EXPECT_EQ(mouse_check_button(7), 0.0);
    IO_Step();
    EXPECT_EQ(mouse_check_button_pressed(-1), 0.0);
    // No release happened in this step, so asking for none gives 1 even though button 3 is still
    // held.
    EXPECT_EQ(mouse_check_button_released(0), 1.0);
}

}  // namespace
