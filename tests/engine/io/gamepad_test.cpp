/*
 * Checks the gamepad code at three levels: translation of button and axis codes, one CGamepad
 * record fed with plain arrays, and the slot table reached through the gamepad_ functions. The
 * table tests use SDL virtual devices as hardware and read results only after directinput_init or
 * gamepad_poll_all has run. Posted events and errors land in two global lists, which the fixture
 * clears before each test.
 */
#include "engine/io/gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/io/gamepad_builtins.h"
#include "tests/engine/io/virtual_pad.h"

namespace {

std::vector<std::pair<std::string, int>> g_posted;
std::vector<std::string> g_errors;

// The setter takes a plain function, so the recorder reaches its list through a global. The text
// is copied into a std::string and stays valid after the call.
void RecordPost(const char* type, int pad) {
    g_posted.emplace_back(type, pad);
}

void RecordError(const char* text) {
    g_errors.emplace_back(text);
}

struct PadPair {
    int slot;
    int code;
    int translated;
};

// The same code maps differently by slot: 32769 becomes 12 in slot 0 but 0 in slot 4. Codes past
// the known range, such as 32800 and 40000, give 0, while small raw indexes such as 7 and 4129
// pass unchanged.
TEST(GamepadCodes, ButtonAndAxisTranslationPerSlotKind) {
    const PadPair buttons[] = {
        {0, 32769, 12},    {0, 32772, 15},    {0, 32775, 10},   {0, 32777, 5},  {0, 32778, 4},
        {0, 32781, 0},     {0, 32784, 3},     {4, 32769, 0},    {4, 32780, 11}, {4, 32781, 4129},
        {4, 32782, 12321}, {4, 32783, 12320}, {4, 32784, 4128}, {0, 32800, 0},  {4, 40000, 0},
        {0, 7, 7},         {4, 4129, 4129},
    };
    for (const PadPair& c : buttons)
        EXPECT_EQ(Gamepad_TranslateButton(c.slot, c.code), c.translated) << c.slot << " " << c.code;
    // In slot 0 the vertical axes carry a flag: 32769 is 1 | 32768 and 32771 is 3 | 32768.
    // AxisValue negates the reading when that bit is set. Slot 4 gets bare indexes.
    const PadPair axes[] = {
        {0, 32785, 0}, {0, 32786, 32769}, {0, 32787, 2}, {0, 32788, 32771},
        {4, 32786, 1}, {4, 32788, 5},     {0, 32789, 0}, {4, 3, 3},
    };
    for (const PadPair& c : axes)
        EXPECT_EQ(Gamepad_TranslateAxis(c.slot, c.code), c.translated) << c.slot << " " << c.code;
}

TEST(GamepadRecord, DeadZoneScalesAxisValues) {
    CGamepad pad(16, 4);
    const float buttons[16] = {};
    const float axes[4] = {0.1f, 0.6f, -0.6f, 1.0f};
    pad.Update(buttons, axes);
    EXPECT_FLOAT_EQ(pad.AxisValue(1), 0.6f);
    EXPECT_FLOAT_EQ(pad.AxisValue(1 | 32768), -0.6f);
    // What lies beyond the dead zone is stretched back over the full range: (0.6 - 0.2) / (1 -
    // 0.2) = 0.5. The 0.1 on axis 0 lies inside the zone and reads 0.
    pad.axis_deadzone = 0.2f;
    EXPECT_FLOAT_EQ(pad.AxisValue(0), 0.0f);
    EXPECT_FLOAT_EQ(pad.AxisValue(1), 0.5f);
    EXPECT_FLOAT_EQ(pad.AxisValue(2), -0.5f);
    EXPECT_FLOAT_EQ(pad.AxisValue(2 | 32768), 0.5f);
    // The record has four axes, so 9 and -1 are out of range and must read 0.
    EXPECT_FLOAT_EQ(pad.AxisValue(9), 0.0f);
    EXPECT_FLOAT_EQ(pad.AxisValue(-1), 0.0f);
    // A dead zone of 1 leaves a scaling range of 1 - 1 = 0, so this pins the results: full
    // deflection still reads 1 and anything less reads 0.
    pad.axis_deadzone = 1.0f;
    EXPECT_FLOAT_EQ(pad.AxisValue(3), 1.0f);
    EXPECT_FLOAT_EQ(pad.AxisValue(2), 0.0f);
}

TEST(GamepadRecord, ButtonEdgesAndAxisDirections) {
    CGamepad pad(128, 40);
    float buttons[128] = {};
    float axes[40] = {};
    buttons[3] = 1.0f;
    axes[33] = 1.0f;  // point of view up
    pad.Update(buttons, axes);
    EXPECT_TRUE(pad.ButtonPressed(3));
    // Axis directions can be read as buttons: 4129 is 4096 + 33 and 12321 is 12288 + 33, the
    // positive and negative sides of axis 33.
    EXPECT_TRUE(pad.ButtonDown(4129));
    EXPECT_TRUE(pad.ButtonPressed(4129));
    EXPECT_FALSE(pad.ButtonDown(12321));
    EXPECT_FLOAT_EQ(pad.ButtonValue(4129), 1.0f);
    // The same input again: a press lasts for one update, then the button is merely down.
    pad.Update(buttons, axes);
    EXPECT_TRUE(pad.ButtonDown(3));
    EXPECT_FALSE(pad.ButtonPressed(3));
    // A value of 0.4 is too low to count as down, so button 3 is released. The axis swings
    // straight across, so one update releases 4129 and presses 12321, whose value is the magnitude
    // 0.7.
    buttons[3] = 0.4f;
    axes[33] = -0.7f;
    pad.Update(buttons, axes);
    EXPECT_TRUE(pad.ButtonReleased(3));
    EXPECT_TRUE(pad.ButtonReleased(4129));
    EXPECT_TRUE(pad.ButtonPressed(12321));
    EXPECT_FLOAT_EQ(pad.ButtonValue(12321), 0.7f);
    EXPECT_FALSE(pad.ButtonDown(-3));
    EXPECT_FALSE(pad.ButtonDown(500));
}

class GamepadTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shutting down before the lists are cleared keeps slots and messages of an earlier test
        // out of this one.
        gamepad_shutdown();
        g_posted.clear();
        g_errors.clear();
        gamepad_set_event_poster(&RecordPost);
        gamepad_set_error_reporter(&RecordError);
        CommandLine_Options().no_direct_input = false;
    }
    void TearDown() override {
        gamepad_shutdown();
        gamepad_set_event_poster(nullptr);
        gamepad_set_error_reporter(nullptr);
        CommandLine_Options().no_direct_input = false;
    }
};

TEST_F(GamepadTableTest, SlotCountDependsOnDirectInput) {
    EXPECT_EQ(gamepad_get_device_count(), 0.0);
    EXPECT_EQ(gamepad_button_check(0, 32769), 0.0);
    gamepad_create_directinput_slots();
    directinput_init();
    EXPECT_EQ(gamepad_get_device_count(), 12.0);
    gamepad_shutdown();
    // The option is global and outlives the table, which is why the fixture resets it on both
    // sides of a test.
    CommandLine_Options().no_direct_input = true;
    directinput_init();
    EXPECT_EQ(gamepad_get_device_count(), 4.0);
}

TEST_F(GamepadTableTest, RangeErrorsKeepTheOldSettings) {
    gamepad_create_directinput_slots();
    directinput_init();
    gamepad_set_button_threshold(0, 1.5f);
    EXPECT_EQ(gamepad_get_button_threshold(0), 0.5);
    gamepad_set_axis_deadzone(0, -0.1f);
    // A valid value is stored without a message, so the list below holds just the two refusals.
    gamepad_set_axis_deadzone(0, 0.25f);
    EXPECT_EQ(gamepad_get_axis_deadzone(0), 0.25);
    EXPECT_EQ(g_errors, (std::vector<std::string>{"Button threshold is outside the accepted range",
                                                  "Axis dead zone is outside the accepted range"}));
    // Vibration is clamped to 0..1 instead of being refused: 2 becomes 1 and -1 becomes 0.
    gamepad_set_vibration(1, 2.0f, -1.0f);
    EXPECT_EQ(gamepad_slot(1)->vibration_left, 1.0f);
    EXPECT_EQ(gamepad_slot(1)->vibration_right, 0.0f);
    EXPECT_STREQ(gamepad_get_description(99), "");
}

// A virtual SDL game controller fills XInput slot 0.
TEST_F(GamepadTableTest, VirtualControllerIsDiscoveredPolledAndLost) {
    if (!gamepad_init_library()) GTEST_SKIP() << "no joystick support: " << SDL_GetError();
    const int index = AttachVirtualPad();
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    // The test's own handle is needed to set the virtual inputs; it is closed before the device is
    // detached.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);

    gamepad_create_directinput_slots();
    directinput_init();
    ASSERT_EQ(gamepad_is_connected(0), 1.0);
    EXPECT_STREQ(gamepad_get_description(0), "Xbox 360 Controller (XInput STANDARD GAMEPAD)");
    EXPECT_EQ(g_posted, (std::vector<std::pair<std::string, int>>{{"gamepad discovered", 0}}));
    // The controller must not show up a second time as a DirectInput device.
    EXPECT_EQ(gamepad_is_connected(4), 0.0);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 32767);  // stick pushed down
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    gamepad_poll_all();
    EXPECT_EQ(gamepad_button_check(0, 32769), 1.0);
    EXPECT_EQ(gamepad_button_check_pressed(0, 32769), 1.0);
    EXPECT_GT(gamepad_axis_value(0, 32786), 0.99);
    // A fully pulled trigger reads 255 / 256, just short of 1.
    EXPECT_NEAR(gamepad_button_value(0, 32776), 255 / 256.0, 1e-6);
    gamepad_set_axis_deadzone(0, 0.5f);
    // 16384 is half of 32768, right at the edge of the 0.5 dead zone, so it must read as 0.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    gamepad_poll_all();
    EXPECT_EQ(gamepad_button_check_pressed(0, 32769), 0.0);
    EXPECT_EQ(gamepad_button_check(0, 32769), 1.0);
    EXPECT_EQ(gamepad_axis_value(0, 32785), 0.0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    gamepad_poll_all();
    EXPECT_EQ(gamepad_button_check_released(0, 32769), 1.0);

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    // The loss is noticed, and its event posted, by the next poll.
    gamepad_poll_all();
    EXPECT_EQ(gamepad_is_connected(0), 0.0);
    EXPECT_EQ(g_posted.back(), (std::pair<std::string, int>{"gamepad lost", 0}));
}

// A virtual plain joystick with a hat fills the first DirectInput slot.
TEST_F(GamepadTableTest, VirtualJoystickHatReadsAsPadDirections) {
    if (!gamepad_init_library()) GTEST_SKIP() << "no joystick support: " << SDL_GetError();
    // Two axes, four buttons and one hat; the unknown type keeps it from being taken as a game
    // controller.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
    gamepad_create_directinput_slots();
    EXPECT_EQ(directinput_init(), 1);
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_UP);
    SDL_JoystickSetVirtualButton(joystick, 2, 1);
    SDL_JoystickSetVirtualAxis(joystick, 0, -32768);
    gamepad_poll_all();
    EXPECT_EQ(gamepad_is_connected(4), 1.0);
    // For slot 4, 32781 translates to 4129, the positive side of axis 33, so hat up has to arrive
    // there as a positive value.
    EXPECT_EQ(gamepad_button_check(4, 32781), 1.0);
    EXPECT_EQ(gamepad_button_check(4, 32782), 0.0);
    // Codes count up from 32769 here, so button index 2 is 32771.
    EXPECT_EQ(gamepad_button_check(4, 32771), 1.0);
    EXPECT_FLOAT_EQ(static_cast<float>(gamepad_axis_value(4, 32785)), -1.0f);
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
