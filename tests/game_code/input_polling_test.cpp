// Input polling through the game's own scripts, fed by synthetic keyboard events and a virtual pad
// the way the devices feed the running game.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generated/game_variables.h"
#include "tests/engine/io/virtual_pad.h"
#include "tests/game_code/game_fixture.h"

namespace {
namespace input_polling_test {
using namespace game_test;

namespace {

// Feeds key, pad, hat and window events in through SDL, runs frames so that the engine takes them
// in, and checks the globals the game sets in answer. The polling tests then run
// pvl_Script_scr_input by hand and compare the flags as one string; the hot key tests need frames
// alone. Which device is polled, and how, hangs on the globals joy_id, joy_system and joytype,
// which outlive a test and so are put back.
const char* const kFlags[8] = {"jup", "jdown", "jleft", "jright", "button1", "button2", "button3", "button4"};

// The flags that are set, in the order above.
std::string HeldFlags() {
    // Names are joined in kFlags order, not in order of pressing, so an expected string has to
    // read "jdown jleft", never "jleft jdown".
    std::string held;
    for (const char* flag : kFlags)
        if (Global(flag).real == 1) held += std::string(held.empty() ? "" : " ") + flag;
    return held;
}

class InputPolling : public GameTest {
protected:
    void SetUp() override {
        SetGlobal("deadzone", 0.3);
        SetGlobal("joytype", 2.0);
    }
    void TearDown() override {
        SetGlobal("joy_id", -1.0);
        // Polling once more with joy_id at -1 rewrites the flags, so a direction held on a pad
        // does not carry over into the next test.
        RunScript(pvl_Script_scr_input);
    }
};

TEST_F(InputPolling, KeysOfTheSettingsSetTheirFlags) {
    SetGlobal("joy_id", -1.0);
    Key(SDL_SCANCODE_UP, true);
    Key(SDL_SCANCODE_DOWN, true);
    Key(SDL_SCANCODE_Z, true);
    // Events reach the input state when messages are pumped after a frame, and the next frame's
    // latch makes them current.
    RunFrames(2);
    RunScript(pvl_Script_scr_input);
    // Opposite directions do not cancel.
    EXPECT_EQ(HeldFlags(), "jup jdown button1");
    Key(SDL_SCANCODE_UP, false);
    Key(SDL_SCANCODE_DOWN, false);
    Key(SDL_SCANCODE_Z, false);
    RunFrames(2);
    RunScript(pvl_Script_scr_input);
    EXPECT_EQ(HeldFlags(), "");
}

TEST_F(InputPolling, APadStickDeadZoneAndDirectionPadFollowTheSteeringSetting) {
    const int index = AttachVirtualPad();
    // Where SDL cannot attach a virtual device the index is negative, and the test is skipped
    // rather than failed.
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    RunFrames(2);
    // Detection sets the joy_id and joy_system that the polls below rely on, so it must come
    // before them.
    EXPECT_EQ(RunScript(pvl_Script_scr_detect_joys).real, 1.0);
    EXPECT_EQ(Global("joy_id").real, 0.0);
    EXPECT_EQ(Global("joy_system").real, 2.0);

    struct Case {
        double joytype;
        int16_t stick_y;  // pushed down when positive
        bool dpad_left;
        const char* held;
    };
    // Axis values run to 32767: 16000 is about 0.49 and passes the dead zone of 0.3, 6000 is about
    // 0.18 and does not. Joytype 2 reads stick and direction pad together, 0 ignores the direction
    // pad, and 1 ignores the stick, so its row gives "jleft" without "jdown".
    for (const Case& c :
         {Case{2, 16000, false, "jdown"}, Case{2, 6000, false, ""}, Case{2, -16000, true, "jup jleft"},
          Case{0, 0, true, ""}, Case{1, 16000, true, "jleft"}}) {
        SetGlobal("joytype", c.joytype);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, c.stick_y);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, c.dpad_left ? 1 : 0);
        RunFrames(1);
        RunScript(pvl_Script_scr_input);
        EXPECT_EQ(HeldFlags(), c.held) << "joytype " << c.joytype << " stick " << c.stick_y;
    }
    // The SHOT binding is a pad button constant.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
    // Joytype is still 1 from the last row, so the button is read under the setting that ignores
    // the stick.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    RunFrames(1);
    RunScript(pvl_Script_scr_input);
    EXPECT_EQ(HeldFlags(), "button1");
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    // These frames let the engine take in the removal before another test attaches its own device.
    RunFrames(2);
}

TEST_F(InputPolling, ALegacyJoystickHatReadsOverlappingSectors) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 2;
    desc.nbuttons = 4;
    desc.nhats = 1;
    desc.name = "Virtual joystick";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    RunFrames(1);
    SetGlobal("joy_system", 1.0);
    // Legacy joystick ids count from 1, so device index 0 is id 1, whereas the pad test expects
    // joy_id 0 for the first pad.
    SetGlobal("joy_id", double(index + 1));
    ASSERT_TRUE(Truth(Call("joystick_exists", {double(index + 1)})));
    struct Case {
        Uint8 hat;
        double joytype;
        const char* held;
    };
    // A diagonal sets both of its directions, so each direction answers to three hat positions:
    // "jup" to left-up, up and right-up.
    const Case cases[] = {
        {SDL_HAT_UP, 2, "jup"},
        {SDL_HAT_RIGHTUP, 2, "jup jright"},
        {SDL_HAT_RIGHT, 2, "jright"},
        {SDL_HAT_RIGHTDOWN, 2, "jdown jright"},
        {SDL_HAT_DOWN, 2, "jdown"},
        {SDL_HAT_LEFTDOWN, 2, "jdown jleft"},
        {SDL_HAT_LEFT, 2, "jleft"},
        {SDL_HAT_LEFTUP, 2, "jup jleft"},
        {SDL_HAT_CENTERED, 2, ""},
        // The stick-only setting ignores the hat.
        {SDL_HAT_UP, 0, ""},
    };
    for (const Case& c : cases) {
        SetGlobal("joytype", c.joytype);
        SDL_JoystickSetVirtualHat(stick, 0, c.hat);
        RunFrames(1);
        RunScript(pvl_Script_scr_input);
        EXPECT_EQ(HeldFlags(), c.held) << "hat " << int(c.hat) << " joytype " << c.joytype << " pov "
                                       << Call("joystick_pov", {double(index + 1)}).real;
    }
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_CENTERED);
    // The fixture's TearDown resets joy_id but not joy_system, so the test does it here.
    SetGlobal("joy_system", 2.0);
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    RunFrames(2);
}

}  // namespace

namespace {

class HotKeys : public GameTest {};

TEST_F(HotKeys, F4SwitchesFullScreenAndF9SavesAPngScreenshot) {
    const double before = Global("fullscreen").real;
    Key(SDL_SCANCODE_F4, true);
    // The key counts as down in the second of these frames and in the first one after the release,
    // yet the mode flips once: the switch acts on the press, not on each frame held.
    RunFrames(2);
    Key(SDL_SCANCODE_F4, false);
    RunFrames(2);
    EXPECT_EQ(Global("fullscreen").real, before > 0.5 ? 0.0 : 1.0);
    // A second press proves the switch works both ways and leaves the screen mode as it was found.
    Key(SDL_SCANCODE_F4, true);
    RunFrames(2);
    Key(SDL_SCANCODE_F4, false);
    RunFrames(2);
    EXPECT_EQ(Global("fullscreen").real, before);

    const std::filesystem::path folder = SaveFolder() / "SkywardBarrage";
    Key(SDL_SCANCODE_F9, true);
    RunFrames(2);
    Key(SDL_SCANCODE_F9, false);
    RunFrames(1);
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".png") continue;
        ++shots;
        std::ifstream in(entry.path(), std::ios::binary);
        char magic[4] = {};
        in.read(magic, 4);
        // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset
        // of 1. A file too short to read leaves zeros in magic and fails here.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << entry.path();
    }
    EXPECT_EQ(shots, 1);
}

// Losing the window's focus pauses where the room may pause, and nowhere else.
TEST_F(HotKeys, LosingFocusOpensThePauseMenuWhereThePlayMayPause) {
    const double pausable = Global("pausable").real;
    auto focus = [](Uint8 change) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = change;
        SDL_PushEvent(&event);
        RunFrames(2);
    };
    SetGlobal("pausable", 0.0);
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(Truth(Call("instance_exists", {double(res::obj_ctrl_pause)})));
    // No new event is sent: the focus lost above still counts, and the menu opens on the first
    // frame after pausing becomes allowed.
    SetGlobal("pausable", 1.0);
    RunFrames(1);
    ASSERT_TRUE(Truth(Call("instance_exists", {double(res::obj_ctrl_pause)})));
    const double menu = FirstInstance(res::obj_ctrl_pause);
    // Focus comes back before the menu goes; while it is lost and pausable is 1, a frame may open
    // the menu again.
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The script runs as the menu instance, so the menu can be removed only afterwards.
    RunScriptAs(menu, pvl_Script_scr_unpause);
    RemoveInstance(menu);
    SetGlobal("pausable", pausable);
    EXPECT_EQ(Global("paused").real, 0);
}

}  // namespace

}  // namespace input_polling_test
}  // namespace
