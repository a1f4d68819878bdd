/*
 * Checks how raw key, mouse and character events become the state a game reads. Handlers such as
 * on_key_down only gather events; the queries change when IO_Step takes them over, so most tests
 * feed, step and then ask. Held keys and buttons last until released, while presses, releases and
 * wheel turns last one step. The setters and IO_ClearState act at once, without a step.
 */
#include "engine/io/input_state.h"
#include "engine/io/keyboard_mouse.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/io_state.h"
#include "engine/io/pending_input.h"
#include "tests/engine/io/input_test_support.h"

namespace {

class InputStateTest : public ::testing::Test {
protected:
    void SetUp() override { ResetInput(); }
    void TearDown() override { ResetInput(); }
};

struct KeyFlags {
    bool down, pressed, released;
};

KeyFlags KeyFlagsOf(int k) {
    return {IO_KeyDown(k), IO_KeyPressed(k), IO_KeyReleased(k)};
}

// The step number goes into the failure message, as several calls in one test check the same key.
void ExpectKey(int k, KeyFlags expected, int step) {
    const KeyFlags actual = KeyFlagsOf(k);
    EXPECT_EQ(actual.down, expected.down) << "step " << step;
    EXPECT_EQ(actual.pressed, expected.pressed) << "step " << step;
    EXPECT_EQ(actual.released, expected.released) << "step " << step;
}

TEST_F(InputStateTest, KeyEdgesLastOneStep) {
    on_key_down('A', 0, false);
    IO_Step();
    ExpectKey('A', {true, true, false}, 1);
    // The repeat must not count as a new press: the key stays down and pressed remains false.
    on_key_down('A', 0, true);  // auto-repeat
    IO_Step();
    ExpectKey('A', {true, false, false}, 2);
    IO_Step();
    ExpectKey('A', {true, false, false}, 3);
    on_key_up('A', 0);
    IO_Step();
    ExpectKey('A', {false, false, true}, 4);
    IO_Step();
    ExpectKey('A', {false, false, false}, 5);
}

TEST_F(InputStateTest, KeyPressedAndReleasedWithinOneStepReportsBoth) {
    on_key_down('Z', 0, false);
    on_key_up('Z', 0);
    IO_Step();
    // Both edges are kept although the key is already up when the step is taken, so a quick tap is
    // not lost.
    ExpectKey('Z', {false, true, true}, 1);
}

TEST_F(InputStateTest, CurrentKeyFallsBackToEarlierHeldKey) {
    on_key_down('A', 0, false);
    on_key_down('B', 0, false);
    IO_Step();
    EXPECT_EQ(IO_GetCurrentKey(), 'B');
    // A was pressed before B and is still held, so it becomes the current key again. The last key
    // is not affected by releases and stays B to the end.
    on_key_up('B', 0);
    IO_Step();
    EXPECT_EQ(IO_GetCurrentKey(), 'A');
    on_key_up('A', 0);
    IO_Step();
    EXPECT_EQ(IO_GetCurrentKey(), 0);
    EXPECT_EQ(IO_GetLastKey(), 'B');
}

TEST_F(InputStateTest, CurrentKeyAfterAutoRepeatIsZeroOnRelease) {
    on_key_down('A', 0, false);
    on_key_down('B', 0, false);
    // The repeat changes the outcome: without it, releasing B would give A as in the test above,
    // but after it the current key is 0 although A is still held.
    on_key_down('B', 0, true);
    on_key_up('B', 0);
    IO_Step();
    EXPECT_EQ(IO_GetCurrentKey(), 0);
}

TEST_F(InputStateTest, KeyMapAppliesToHandlersAndOutOfRangeIsIgnored) {
    // The map is applied as the event arrives, so a press of W is stored as key 38 and W itself is
    // never down. A code past the table, such as 300, maps to itself.
    IO_KeyboardSetMap('W', 38);
    EXPECT_EQ(IO_KeyboardGetMap('W'), 38);
    EXPECT_EQ(IO_KeyboardGetMap(300), 300);
    IO_KeyboardSetMap(300, 5);
    on_key_down('W', 0, false);
    on_key_down(400, 0, false);
    IO_Step();
    EXPECT_TRUE(IO_KeyDown(38));
    EXPECT_FALSE(IO_KeyDown('W'));
    EXPECT_FALSE(IO_KeyDown(400));
    EXPECT_FALSE(IO_KeyDown(-1));
}

TEST_F(InputStateTest, MouseClickShorterThanAStepReportsPressAndRelease) {
    on_mouse_button_down(1, 10, 20);
    on_mouse_button_up(1, 10, 20);
    IO_Step();
    EXPECT_TRUE(IO_MouseButtonPressed(1, 0));
    EXPECT_TRUE(IO_MouseButtonReleased(1, 0));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
}

TEST_F(InputStateTest, MouseButtonAndWheelEdges) {
    on_mouse_button_down(2, 0, 0);
    EXPECT_TRUE(on_mouse_wheel_up());
    on_mouse_move(33, 44);
    IO_Step();
    EXPECT_TRUE(IO_MouseButtonPressed(2, 0));
    EXPECT_TRUE(IO_MouseButtonDown(2, 0));
    EXPECT_TRUE(IO_MouseWheelUp(0));
    EXPECT_EQ(IO_MouseCurrentButton(0), 2);
    EXPECT_EQ(g_io.input.state.mouse_x, 33);
    EXPECT_EQ(g_io.input.state.mouse_y, 44);
    // The press and the wheel turn end with this step, while the held button stays down.
    IO_Step();
    EXPECT_FALSE(IO_MouseButtonPressed(2, 0));
    EXPECT_TRUE(IO_MouseButtonDown(2, 0));
    EXPECT_FALSE(IO_MouseWheelUp(0));
    // No button-up event was sent: the clear alone has to keep the next step from showing the
    // button as held.
    IO_MouseClear(2, 0);
    IO_Step();
    EXPECT_FALSE(IO_MouseButtonDown(2, 0));
    EXPECT_FALSE(IO_MouseButtonDown(4, 0));
    EXPECT_FALSE(IO_MouseButtonDown(1, 10));
}

TEST_F(InputStateTest, TypedTextBackspaceAndRestart) {
    for (char c : std::string("hi!")) on_char_input(static_cast<uint16_t>(c));
    // Character 8 is backspace: it removes the last unit of the text but is itself reported as the
    // last character.
    on_char_input(8);
    IO_Step();
    EXPECT_STREQ(IO_GetKeyboardString(), "hi");
    EXPECT_EQ(IO_GetLastChar(), 8);

    IO_SetKeyboardString("");
    // With nothing to remove, the text stays empty and the character is still reported.
    on_char_input(8);
    IO_Step();
    EXPECT_STREQ(IO_GetKeyboardString(), "");
    EXPECT_EQ(IO_GetLastChar(), 8);

    // 1022 typed units fill the text. The next character starts it afresh, giving "b", and "c" is
    // appended to that, so the length is 2.
    for (int i = 0; i < 1022; ++i) on_char_input('a');
    on_char_input('b');
    on_char_input('c');
    IO_Step();
    EXPECT_STREQ(IO_GetKeyboardString(), "bc");
    EXPECT_EQ(g_io.input.typed_text_length, 2);
}

TEST_F(InputStateTest, KeyboardStringSetterLimitsAndEncodes) {
    // The setter cuts at 1024 units, a little more than typing can reach.
    IO_SetKeyboardString(std::string(1500, 'x').c_str());
    EXPECT_EQ(std::string(IO_GetKeyboardString()), std::string(1024, 'x'));
    IO_SetKeyboardString("\xC3\xA9t\xE2\x82\xAC");  // "été" style: e-acute, t, euro sign
    EXPECT_STREQ(IO_GetKeyboardString(), "\xC3\xA9t\xE2\x82\xAC");
    // The length counts 16-bit units, not bytes: the 2 + 1 + 3 bytes of UTF-8 make 3 units.
    EXPECT_EQ(g_io.input.typed_text_length, 3);
    IO_SetKeyboardString(nullptr);
    EXPECT_STREQ(IO_GetKeyboardString(), "");
}

TEST_F(InputStateTest, LastCharSetterSignExtendsLowByte) {
    // Only the low byte is kept, read as signed: 200 becomes -56, and 0x141 becomes 0x41.
    IO_SetLastChar(200);
    EXPECT_EQ(IO_GetLastChar(), 200 - 256);
    IO_SetLastChar(0x141);
    EXPECT_EQ(IO_GetLastChar(), 0x41);
}

TEST_F(InputStateTest, ClearStateForgetsHeldKeysInBothStates) {
    on_key_down('Q', 0, false);
    on_mouse_button_down(1, 0, 0);
    IO_Step();
    IO_ClearState();
    EXPECT_FALSE(IO_KeyDown('Q'));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
    // The second step matters: if the pending record still held Q or the button, they would come
    // back here, since no release was sent.
    IO_Step();
    EXPECT_FALSE(IO_KeyDown('Q'));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
}

}  // namespace
