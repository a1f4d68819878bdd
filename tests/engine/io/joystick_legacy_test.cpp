/*
 * Drives a virtual SDL joystick and checks what the legacy joystick functions and events make of
 * it. Set() and the virtual button calls change the device, and SDL_JoystickUpdate makes the new
 * values readable. The queries then read the device directly, while dispatch_joystick_events
 * reports through hooks that collect type and subtype pairs. The hooks and the event state are
 * global, so the fixture resets them around each test.
 */
#include "engine/io/joystick_legacy.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/command_line.h"
#include "platform/input/legacy_joysticks.h"
#include "platform/input/pad_devices.h"
#include "tests/engine/code/test_registrar.h"

namespace {

std::vector<std::pair<int, int>> g_joystick_legacy_raised;
bool g_hasObjects = true;

void RecordRaise(int type, int subtype) {
    g_joystick_legacy_raised.emplace_back(type, subtype);
}
// Only subtype 23 has objects, yet the stick test still receives 16 and 19: one subtype with
// objects is enough for all the events to be raised.
bool HasObjects(int, int subtype) {
    return g_hasObjects && subtype == 23;
}

// One virtual joystick of 4 axes, 10 buttons and a hat as the first legacy joystick.
class LegacyJoystick : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PadDevices_Start());
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 10, 1);
        // The queries below ask for joystick 1, the first one, so the virtual device has to get
        // index 0. With another joystick attached, the fixture stops here.
        ASSERT_EQ(index_, 0) << SDL_GetError();
        // This handle is the test's own, used to move the device, and is closed separately from
        // those that LegacyJoystick_CloseAll closes.
        joystick_ = SDL_JoystickOpen(index_);
        ASSERT_NE(joystick_, nullptr);
        g_joystick_legacy_raised.clear();
        g_hasObjects = true;
        joystick_events_set_hooks({RecordRaise, HasObjects});
        // Drops the answer about objects kept from an earlier test, so that the hooks just set are
        // asked.
        joystick_events_reset();
    }
    void TearDown() override {
        // Taken down in reverse: hooks first, then the open handles, then the device, and the
        // subsystem they all depend on last.
        joystick_events_set_hooks({});
        joystick_events_reset();
        LegacyJoystick_CloseAll();
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(index_);
        PadDevices_Stop();
    }
    void Set(int axisX, int axisY, Uint8 hat = SDL_HAT_CENTERED) {
        SDL_JoystickSetVirtualAxis(joystick_, 0, Sint16(axisX));
        SDL_JoystickSetVirtualAxis(joystick_, 1, Sint16(axisY));
        SDL_JoystickSetVirtualHat(joystick_, 0, hat);
        // SDL applies the values set on a virtual joystick only on an update, so without this the
        // queries would read the old ones.
        SDL_JoystickUpdate();
    }
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(LegacyJoystick, CapabilitiesOfTheFirstJoystick) {
    EXPECT_EQ(joystick_exists(1), 1.0);
    EXPECT_EQ(joystick_exists(3), 1.0);  // anything but 2 is joystick 1
    EXPECT_EQ(joystick_exists(2), 0.0);
    EXPECT_EQ(joystick_axes(1), 4.0);
    EXPECT_EQ(joystick_buttons(1), 10.0);
    EXPECT_EQ(joystick_has_pov(1), 1.0);
    EXPECT_FALSE(joystick_name(1).empty());
    EXPECT_EQ(joystick_name(2), "");
    EXPECT_EQ(joystick_axes(2), 0.0);
}

TEST_F(LegacyJoystick, DirectionFollowsTheThresholds) {
    struct Case {
        int x, y;
        double direction;
    };
    // The directions are laid out like a numeric keypad around 101: left and right take away or
    // add 1, down and up take away or add 3. Left and down give 101 - 1 - 3 = 97. The thresholds
    // apply to the axis moved up by 32768: 20000 and 44000 still count as centred, 44001 is right.
    const Case cases[] = {
        {0, 0, 101},
        {-32768, 32767, 97},
        {0, 32767, 98},
        {32767, 32767, 99},
        {-32768, 0, 100},
        {32767, 0, 102},
        {-32768, -32768, 103},
        {32767, -32768, 105},
        {20000 - 32768, 0, 101},
        {44000 - 32768, 44000 - 32768, 101},
        {44001 - 32768, 0, 102},
    };
    for (const Case& c : cases) {
        Set(c.x, c.y);
        EXPECT_EQ(joystick_direction(1), c.direction) << c.x << "," << c.y;
    }
    // A joystick that is not there reads as centred, not as 0.
    EXPECT_EQ(joystick_direction(2), 101.0);
}

TEST_F(LegacyJoystick, PositionsAndPointOfView) {
    Set(0, 0);
    EXPECT_NEAR(joystick_xpos(1), 0.0, 1e-4);
    EXPECT_NEAR(joystick_ypos(1), 0.0, 1e-4);
    EXPECT_EQ(joystick_pov(1), -1.0);
    // A hat pushed right and down is 135 degrees, clockwise from up. Centred gives -1, since 0 is
    // a real direction.
    Set(-32768, 32767, SDL_HAT_RIGHTDOWN);
    EXPECT_EQ(joystick_xpos(1), -1.0);
    EXPECT_NEAR(joystick_ypos(1), 1.0, 1e-4);
    EXPECT_EQ(joystick_pov(1), 135.0);
    EXPECT_EQ(joystick_upos(1), 0.0);  // no such axis
    EXPECT_EQ(joystick_pov(2), -1.0);
    EXPECT_EQ(joystick_xpos(2), 0.0);
}

TEST_F(LegacyJoystick, ButtonsOneToThirtyTwo) {
    // SDL counts buttons from 0 and these functions from 1, so SDL's button 2 is button 3 here.
    // Numbers outside 1 to 32 read as not pressed.
    SDL_JoystickSetVirtualButton(joystick_, 2, SDL_PRESSED);
    SDL_JoystickUpdate();
    EXPECT_EQ(joystick_check_button(1, 3), 1.0);
    EXPECT_EQ(joystick_check_button(1, 2), 0.0);
    EXPECT_EQ(joystick_check_button(1, 0), 0.0);
    EXPECT_EQ(joystick_check_button(1, 33), 0.0);
    EXPECT_EQ(joystick_check_button(2, 3), 0.0);
}

TEST_F(LegacyJoystick, HeldButtonRaisesOnlyItsEventEachFrame) {
    Set(0, 0);
    SDL_JoystickSetVirtualButton(joystick_, 2, SDL_PRESSED);
    SDL_JoystickUpdate();
    // The button is not pressed again between the two calls: the event follows the held state, not
    // the edge, so each dispatch raises it once.
    dispatch_joystick_events();
    dispatch_joystick_events();
    const std::vector<std::pair<int, int>> expected = {{6, 23}, {6, 23}};
    EXPECT_EQ(g_joystick_legacy_raised, expected);
}

TEST_F(LegacyJoystick, StickEventsInOrder) {
    Set(-32768, 32767);
    dispatch_joystick_events();
    // One dispatch raises both, the horizontal event (left, 16) before the vertical one (down,
    // 19).
    const std::vector<std::pair<int, int>> expected = {{6, 16}, {6, 19}};
    EXPECT_EQ(g_joystick_legacy_raised, expected);
}

TEST_F(LegacyJoystick, NoEventsWithoutObjectsOrWithDirectInputOff) {
    g_hasObjects = false;
    Set(-32768, 0);
    dispatch_joystick_events();
    g_hasObjects = true;
    dispatch_joystick_events();  // the flag is kept from the first pass
    EXPECT_TRUE(g_joystick_legacy_raised.empty());
    // Forgets the kept answer, so the next dispatch would find objects and raise the event for the
    // stick, which is still to the left. Only the option can now hold it back.
    joystick_events_reset();
    CommandLine_Options().no_direct_input = true;
    dispatch_joystick_events();
    // Put back before the checks, as the options are shared with the other tests in the process.
    CommandLine_Options().no_direct_input = false;
    EXPECT_TRUE(g_joystick_legacy_raised.empty());
    // The option stops the events only; the queries still see the joystick.
    EXPECT_EQ(joystick_exists(1), 1.0);
}

TEST_F(LegacyJoystick, RegisteredBuiltInsReadTheSameDevice) {
    collect_builtins(register_joystick_functions);
    ASSERT_EQ(registered_builtins().size(), 14u);
    EXPECT_EQ(registered_builtins().front().name, "joystick_exists");
    EXPECT_EQ(registered_builtins().back().name, "joystick_pov");
    EXPECT_EQ(find_builtin("joystick_check_button")->argumentCount, 2);
    EXPECT_EQ(call_builtin("joystick_buttons", {ScriptValue(1)}).real, 10.0);
    ScriptValue name = call_builtin("joystick_name", {ScriptValue(2)});
    // The name of a missing joystick is still a string value, though an empty one.
    EXPECT_EQ(name.kind_of(), VALUE_STRING);
}

}  // namespace
