/*
 * Tests the interaction built-ins by name through the function table, so registration and
 * behaviour are checked together. Input is made up as SDL events or direct handler calls, IO_Step
 * turns it into the state of one step, and the checks then read that state. The dispatch functions
 * raise events through replaceable hooks, which here write to a shared list. The table, hooks, key
 * map, scores and input state are global, so tests put back what they change.
 */
#include "engine/function/function_interaction.h"
#include "engine/code/builtin_registrar.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/code/function_table.h"
#include "engine/event/game_values.h"
#include "engine/interpreter/calls.h"
#include "engine/io/gamepad.h"
#include "engine/io/gamepad_builtins.h"
#include "engine/io/highscore_table.h"
#include "engine/io/input_dispatch.h"
#include "engine/io/joystick_legacy.h"
#include "engine/io/window_input.h"
#include "platform/input/legacy_joysticks.h"
#include "tests/engine/function/builtin_call.h"
#include "tests/engine/io/input_test_support.h"
#include "tests/engine/io/virtual_pad.h"

namespace {

// As the start-up's registrar: a name already listed takes the later routine in its place.
int32_t AddOrReplace(const char* name, TRoutine routine, int32_t argc, uint8_t flag) {
    // A replaced routine keeps its old number, so code that already holds the number reaches the
    // later routine. The new argument count and flag are not applied in that case.
    int32_t number = -1;
    if (Function_Find(name, &number)) {
        Function_Replace(name, routine);
        return number;
    }
    return Function_Add(name, routine, argc, flag);
}

// Looks the routine up by name and calls it with that name. It uses EXPECT because gtest's ASSERT
// cannot be used in a function that returns a value; a null entry gives an unset value, so the
// test fails without crashing.
ScriptValue FunctionInteractionCall(const char* name, std::vector<ScriptValue> args = {}) {
    int32_t number = -1;
    EXPECT_TRUE(Function_Find(name, &number)) << name;
    const RFunction* entry = Function_Entry(number);
    if (entry == nullptr) return ScriptValue();
    return call_builtin(entry->routine, std::move(args), name);
}

// Reads the number without checking the kind of value, so it suits built-ins that are known to
// answer a real.
double InteractionReal(const char* name, std::vector<ScriptValue> args = {}) {
    return FunctionInteractionCall(name, std::move(args)).real;
}

std::string InteractionText(const char* name, std::vector<ScriptValue> args = {}) {
    ScriptValue r = FunctionInteractionCall(name, std::move(args));
    const char* text = value_get_text(&r);
    // A result of the wrong kind becomes a marker text, so it can't pass for the empty string that
    // several tests expect.
    return r.kind_of() == VALUE_STRING && text != nullptr ? text : "<not a string>";
}

// Hands the event straight to the window handler without going through SDL's queue, so order and
// timing depend on the test alone.
void Send(const SDL_Event& event) {
    IO_HandleWindowEvent(event, nullptr);
}

void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    Send(e);
}

void Button(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = 5;
    e.button.y = 7;
    Send(e);
}

// The hooks are plain function pointers and can carry no state of their own, so the recorders
// share this list. Clear it before a test that compares it.
std::vector<std::string> g_raised_events;
void RecordAll(int type, int subtype) {
    g_raised_events.push_back(std::to_string(type) + "," + std::to_string(subtype));
}
// The prefix tells events for what lies under the pointer from those raised for everything.
void RecordUnder(int type, int subtype) {
    g_raised_events.push_back("under " + std::to_string(type) + "," + std::to_string(subtype));
}
bool AnyObjects(int, int) {
    return true;
}

class InteractionTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        ResetInput();
        // The table must be empty before registering, because the first test checks entries by
        // absolute position.
        Function_Free();
        register_interaction_functions({AddOrReplace});
        highscore_init();
    }
    void TearDown() override {
        Function_Free();
        // Puts back the default name that the highscore test changes, ahead of setting up the
        // table again.
        highscore_set_default_name("<nobody>");
        highscore_init();
        // Maps each key to itself again, so a remapping can't leak into the next test.
        for (int k = 0; k < kInputKeyCount; ++k) IO_KeyboardSetMap(k, k);
        game_values().score = 0;
        ResetInput();
        ErrorCaptureTest::TearDown();
    }
};

TEST_F(InteractionTest, TheGroupIsRegisteredInItsOrderWithEveryMemberInPlace) {
    // With 108 entries the positions run from 0 to 107, and the table below checks both ends. A
    // routine added in the middle shifts those after it, and the sampled positions would show
    // that.
    ASSERT_EQ(Function_Count(), 108);
    const struct {
        int index;
        const char* name;
        int argc;
        uint8_t flag;
    } kCases[] = {{0, "splash_set_caption", 1, 1},  {18, "show_text", 4, 1},
                  {19, "show_message", 1, 0},       {65, "keyboard_get_numlock", 0, 0},
                  {72, "keyboard_check", 1, 0},     {75, "keyboard_check_direct", 1, 0},
                  {76, "mouse_check_button", 1, 0}, {82, "joystick_direction", 1, 0},
                  {100, "keyboard_wait", 0, 0},     {107, "F_GPIO_Set_Function", 2, 0}};
    for (const auto& c : kCases) {
        const RFunction* entry = Function_Entry(c.index);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->name, c.name) << c.index;
        EXPECT_EQ(entry->argument_count, c.argc) << c.name;
        EXPECT_EQ(entry->flag, c.flag) << c.name;
    }
    // The input unit's members run their own routines: a held mouse button reads as held.
    on_mouse_button_down(2, 0, 0);
    // Handlers only collect input. The checks see it once the step has been taken.
    IO_Step();
    EXPECT_EQ(InteractionReal("mouse_check_button", {2.0}), 1.0);
}

TEST_F(InteractionTest, SdlKeyAndMouseEventsReachTheChecksOfTheStep) {
    IO_Step();
    // Key 0 stands for no key and 1 for any key. For the mouse, 0 is no button and -1 any button.
    // With nothing held, the no-key check is therefore true.
    EXPECT_EQ(InteractionReal("keyboard_check", {0.0}), 1.0);
    EXPECT_EQ(InteractionReal("keyboard_check", {1.0}), 0.0);
    EXPECT_EQ(InteractionReal("mouse_check_button", {0.0}), 1.0);

    Key(SDL_SCANCODE_A, true);
    Button(SDL_BUTTON_LEFT, true);
    IO_Step();
    // After the press, 65 answers for the A key. Released with key 0 is true because no key was
    // let go in this step, and key 300 lies outside the key range and reads as up.
    const struct {
        const char* name;
        double key, expected;
    } kStep1[] = {{"keyboard_check", 65, 1},
                  {"keyboard_check", 0, 0},
                  {"keyboard_check", 1, 1},
                  {"keyboard_check_pressed", 65, 1},
                  {"keyboard_check_pressed", 1, 1},
                  {"keyboard_check_released", 65, 0},
                  {"keyboard_check_released", 0, 1},
                  {"keyboard_check", 300, 0},
                  {"mouse_check_button", 1, 1},
                  {"mouse_check_button", -1, 1},
                  {"mouse_check_button_pressed", 1, 1},
                  {"mouse_check_button_released", 1, 0}};
    for (const auto& c : kStep1)
        EXPECT_EQ(InteractionReal(c.name, {c.key}), c.expected) << c.name << " " << c.key;

    Key(SDL_SCANCODE_A, false);
    Button(SDL_BUTTON_LEFT, false);
    IO_Step();
    // One step later the release shows up, and pressed with key 0 turns true since no key went
    // down in this step.
    const struct {
        const char* name;
        double key, expected;
    } kStep2[] = {{"keyboard_check", 65, 0},          {"keyboard_check", 0, 1},
                  {"keyboard_check_pressed", 65, 0},  {"keyboard_check_pressed", 0, 1},
                  {"keyboard_check_released", 65, 1}, {"keyboard_check_released", 1, 1},
                  {"mouse_check_button", 1, 0},       {"mouse_check_button_released", 1, 1}};
    for (const auto& c : kStep2)
        EXPECT_EQ(InteractionReal(c.name, {c.key}), c.expected) << c.name << " " << c.key;
}

TEST_F(InteractionTest, AClickWithinOneFrameReportsPressAndReleaseAndFiresBoth) {
    g_raised_events.clear();
    InputDispatchHooks hooks;
    hooks.raise_all = &RecordAll;
    hooks.raise_under_pointer = &RecordUnder;
    input_dispatch_set_hooks(hooks);
    Button(SDL_BUTTON_RIGHT, true);
    Button(SDL_BUTTON_RIGHT, false);
    IO_Step();
    EXPECT_EQ(InteractionReal("mouse_check_button_pressed", {2.0}), 1.0);
    EXPECT_EQ(InteractionReal("mouse_check_button_released", {2.0}), 1.0);
    // The button is already up when the step ends, so it doesn't count as held, yet both its press
    // and its release are kept.
    EXPECT_EQ(InteractionReal("mouse_check_button", {2.0}), 0.0);
    HandleMouse();
    input_dispatch_set_hooks({});
    // One click gives three groups: 6,1 with 6,51, then 6,5 with 6,54, then 6,8 with 6,57. In
    // each, the event under the pointer comes before the one raised for all. The first group fires
    // although the check above says the button is not held.
    EXPECT_EQ(g_raised_events, (std::vector<std::string>{"under 6,1", "6,51", "under 6,5", "6,12", "6,54",
                                                         "under 6,8", "6,13", "6,57"}));
}

// One frame with a key, a click and a controller button: keyboard events, then the joystick
// events, then the mouse events; the built-ins read the controller through its pad slot.
TEST_F(InteractionTest, KeyMouseAndControllerEventsOfAFrameFireInOrder) {
    // Starts over with the gamepad group in an empty table. The interaction group is registered
    // later with AddOrReplace, so a name found in both takes the interaction routine.
    Function_Free();
    register_gamepad_functions({Function_Add});
    // Machines without joystick or virtual device support skip the test. This happens before any
    // hook is installed, so TearDown has nothing more to undo.
    if (!gamepad_init_library()) GTEST_SKIP() << "no joystick support: " << SDL_GetError();
    const int index = AttachVirtualPad();
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
    gamepad_create_directinput_slots();
    directinput_init();
    register_interaction_functions({AddOrReplace});

    g_raised_events.clear();
    InputDispatchHooks hooks;
    hooks.raise_all = &RecordAll;
    hooks.raise_under_pointer = &RecordUnder;
    input_dispatch_set_hooks(hooks);
    joystick_events_set_hooks({RecordAll, AnyObjects});
    joystick_events_reset();

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    // SDL applies the values set on a virtual joystick only at an update, so this must come after
    // the three calls above and before the step.
    SDL_JoystickUpdate();
    Key(SDL_SCANCODE_Z, true);
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    IO_Step();

    EXPECT_EQ(InteractionReal("gamepad_button_check", {0.0, 32769.0}), 1.0);
    EXPECT_EQ(InteractionReal("gamepad_button_check_pressed", {0.0, 32769.0}), 1.0);
    EXPECT_EQ(InteractionReal("gamepad_button_check", {0.0, 32770.0}), 0.0);
    // The axis value -32768 is scaled to the range of -1 to 1 and lands on exactly -1, while the
    // other axis stays at 0.
    EXPECT_FLOAT_EQ(float(InteractionReal("gamepad_axis_value", {0.0, 32785.0})), -1.0f);
    EXPECT_EQ(InteractionReal("gamepad_axis_value", {0.0, 32786.0}), 0.0);
    EXPECT_EQ(InteractionReal("keyboard_check_pressed", {90.0}), 1.0);

    // The order of the three groups comes from these calls, so they must keep the sequence that
    // the expected list shows.
    dispatch_keyboard_events();
    dispatch_joystick_events();
    HandleMouse();
    // Hooks are removed and the virtual pad closed and detached before the comparison, with a last
    // poll after the pad has gone, so later tests don't meet it.
    input_dispatch_set_hooks({});
    joystick_events_set_hooks({});
    joystick_events_reset();
    LegacyJoystick_CloseAll();
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    gamepad_poll_all();

    // Key 90 fires types 5 and 9, and each fires again with subtype 1, the any-key number. The
    // mouse groups follow the same pattern as in the click test, with the left button's numbers.
    EXPECT_EQ(g_raised_events,
              (std::vector<std::string>{"5,90", "9,90", "5,1", "9,1", "10,0", "6,16", "6,21", "under 6,0",
                                        "6,50", "under 6,4", "6,12", "6,53", "under 6,7", "6,13", "6,56"}));
}

TEST_F(InteractionTest, KeyMapAndClears) {
    FunctionInteractionCall("keyboard_set_map", {65.0, 66.0});
    EXPECT_EQ(InteractionReal("keyboard_get_map", {65.0}), 66.0);
    // A key outside the table maps to itself.
    EXPECT_EQ(InteractionReal("keyboard_get_map", {300.0}), 300.0);
    FunctionInteractionCall("keyboard_unset_map");
    EXPECT_EQ(InteractionReal("keyboard_get_map", {65.0}), 65.0);
    on_key_down(70, 0, false);
    on_mouse_button_down(1, 0, 0);
    on_mouse_button_down(3, 0, 0);
    on_mouse_wheel_down();
    IO_Step();
    EXPECT_EQ(InteractionReal("mouse_wheel_down"), 1.0);
    EXPECT_EQ(InteractionReal("mouse_wheel_up"), 0.0);
    FunctionInteractionCall("keyboard_clear", {70.0});
    EXPECT_EQ(InteractionReal("keyboard_check", {70.0}), 0.0);
    FunctionInteractionCall("mouse_clear", {-1.0});
    // Clearing with -1 drops both held buttons at once, without waiting for a step. The next step
    // doesn't bring them back, even though no release was ever sent.
    EXPECT_EQ(InteractionReal("mouse_check_button", {0.0}), 1.0);
    IO_Step();
    EXPECT_EQ(InteractionReal("mouse_check_button", {-1.0}), 0.0);
}

TEST_F(InteractionTest, HighscoreFace) {
    FunctionInteractionCall("highscore_set_strings", {"a", "---", "b"});
    FunctionInteractionCall("highscore_clear");
    // Entries emptied by the clear take their name from the second string set above.
    EXPECT_EQ(InteractionText("highscore_name", {4.0}), "---");
    FunctionInteractionCall("highscore_add", {"AAA", 50.0});
    game_values().score = 70;
    FunctionInteractionCall("highscore_add_current");
    // The current score of 70 is entered under DEFAULT and ranks above the earlier 50, which moves
    // to second place.
    EXPECT_EQ(InteractionText("highscore_name", {1.0}), "DEFAULT");
    EXPECT_EQ(InteractionReal("highscore_value", {1.0}), 70.0);
    EXPECT_EQ(InteractionText("highscore_name", {2.0}), "AAA");
    EXPECT_EQ(InteractionReal("highscore_value", {2.0}), 50.0);
}

TEST_F(InteractionTest, DialogsWithoutADisplay) {
    CommandLine_Options().headless = true;
    // A refused input query is a cancel: the empty string, and no value for the number form.
    EXPECT_EQ(InteractionText("get_string", {"Name?", "a#b"}), "");
    // A cancelled number query does not fall back on the offered default of 5; the caller gets an
    // undefined value and has to test for it.
    EXPECT_EQ(FunctionInteractionCall("get_integer", {"Number?", 5.0}).kind_of(), VALUE_UNDEFINED);
    EXPECT_EQ(InteractionReal("show_question", {"Sure?"}), 0.0);
    EXPECT_EQ(InteractionText("get_open_filename", {"Text|*.txt", ""}), "");
    EXPECT_EQ(InteractionReal("show_message_ext", {"x", "a", "b", "c"}), 1.0);
    EXPECT_EQ(InteractionText("get_directory", {""}), "");
    CommandLine_Options().headless = false;
}

}  // namespace
