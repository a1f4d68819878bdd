// Keys from the window reach the step state as the key codes scripts test: letters, digits and
// named keys by their codes, and each modifier as its sided code together with its generic one.

#include "engine/io/window_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/data/game_options.h"
#include "engine/graphics/display_hooks_wiring.h"
#include "engine/graphics/window_control.h"
#include "platform/window/game_window.h"

#include "engine/io/input_state.h"
#include "engine/io/keyboard_mouse.h"
#include "tests/engine/io/input_test_support.h"

namespace {

// Sets the scancode and leaves the keycode zero, so the expected codes must be derived from the
// scancode. KeyDown further down does the reverse.
SDL_Event MakeKeyEvent(Uint32 type, SDL_Scancode scancode, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override { ResetInput(); }
    void TearDown() override { ResetInput(); }
};

TEST_F(WindowInputTest, KeysReachTheStepAsTheirScriptCodes) {
    struct Case {
        SDL_Scancode scancode;
        Uint16 mod;
        // A generic of -1 marks a key without a second, side-independent code.
        int sided, generic;
    };
    // Letters and digits use their upper-case character codes, so A is 65 and 7 is 55. Left and
    // right Shift differ as 160 and 161 but share the generic 16.
    const Case cases[] = {
        {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 160, 16},
        {SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, 161, 16},
        {SDL_SCANCODE_LCTRL, KMOD_LCTRL, 162, 17},
        {SDL_SCANCODE_RCTRL, KMOD_RCTRL, 163, 17},
        {SDL_SCANCODE_LALT, KMOD_LALT, 164, 18},
        {SDL_SCANCODE_RALT, KMOD_RALT, 165, 18},
        {SDL_SCANCODE_A, 0, 65, -1},
        {SDL_SCANCODE_7, 0, 55, -1},
        {SDL_SCANCODE_LEFT, 0, 37, -1},
        {SDL_SCANCODE_SPACE, 0, 32, -1},
        {SDL_SCANCODE_RETURN, 0, 13, -1},
        {SDL_SCANCODE_ESCAPE, 0, 27, -1},
        {SDL_SCANCODE_F5, 0, 116, -1},
        {SDL_SCANCODE_KP_3, 0, 99, -1},
    };
    // The cases share one input state, so each must release its key before the next starts; a key
    // left down would fail the check of the other sided codes.
    for (const Case& c : cases) {
        IO_HandleWindowEvent(MakeKeyEvent(SDL_KEYDOWN, c.scancode, c.mod), nullptr);
        IO_Step();
        EXPECT_TRUE(IO_KeyDown(c.sided)) << SDL_GetScancodeName(c.scancode);
        EXPECT_TRUE(IO_KeyPressed(c.sided)) << SDL_GetScancodeName(c.scancode);
        if (c.generic >= 0) {
            EXPECT_TRUE(IO_KeyDown(c.generic)) << SDL_GetScancodeName(c.scancode);
        }
        // Holding one modifier must not report its opposite side or another modifier, which the
        // generic code alone could not show.
        for (int other : {160, 161, 162, 163, 164, 165}) {
            if (other != c.sided) {
                EXPECT_FALSE(IO_KeyDown(other)) << SDL_GetScancodeName(c.scancode) << " " << other;
            }
        }
        // The release carries no modifier flags, yet it must clear both the sided and the generic
        // code.
        IO_HandleWindowEvent(MakeKeyEvent(SDL_KEYUP, c.scancode), nullptr);
        IO_Step();
        EXPECT_FALSE(IO_KeyDown(c.sided)) << SDL_GetScancodeName(c.scancode);
        EXPECT_TRUE(IO_KeyReleased(c.sided)) << SDL_GetScancodeName(c.scancode);
        if (c.generic >= 0) {
            EXPECT_FALSE(IO_KeyDown(c.generic)) << SDL_GetScancodeName(c.scancode);
        }
    }
}

}  // namespace

// Window events that act on the window itself rather than reaching the game's input.
namespace {

// Fills the keycode, modifiers and repeat count, which the Alt+Enter cases vary, and leaves the
// scancode zero.
SDL_Event KeyDown(SDL_Keycode key, uint16_t mod, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// Works on the global window state: a copy is taken before each test and put back afterwards, so a
// switch to full screen does not leak into other tests. The alt_enter option is not saved but set
// to true at the end.
class AltEnterTest : public ::testing::Test {
protected:
    void SetUp() override {
        display_hooks_install();
        saved_ = g_game_window;
        g_game_window.full_screen = false;
        g_game_window.resize_countdown = 0;
    }
    void TearDown() override {
        g_game_window = saved_;
        GameOptions_Get().alt_enter = true;
    }
    GameWindow saved_;
};

TEST_F(AltEnterTest, SwitchesFullScreenOnlyWhenAllowedAndOnlyForAltEnter) {
    struct Case {
        const char* name;
        bool allowed;
        SDL_Event event;
        bool full_screen;
    } cases[] = {
        {"alt+enter", true, KeyDown(SDLK_RETURN, KMOD_LALT), true},
        {"right alt + keypad enter", true, KeyDown(SDLK_KP_ENTER, KMOD_RALT), true},
        {"not allowed", false, KeyDown(SDLK_RETURN, KMOD_LALT), false},
        {"enter alone", true, KeyDown(SDLK_RETURN, KMOD_NONE), false},
        {"alt + other key", true, KeyDown(SDLK_a, KMOD_LALT), false},
        {"held key repeating", true, KeyDown(SDLK_RETURN, KMOD_LALT, 1), false},
    };
    for (const Case& c : cases) {
        // Alt+Enter toggles, so each case has to start windowed. Without this reset the second
        // case would switch back to the window and fail.
        g_game_window.full_screen = false;
        g_game_window.resize_countdown = 0;
        GameOptions_Get().alt_enter = c.allowed;
        IO_HandleWindowEvent(c.event, nullptr);
        EXPECT_EQ(g_game_window.full_screen, c.full_screen) << c.name;
        // A switch sets the countdown to 1, while an ignored event leaves the 0 set above.
        EXPECT_EQ(g_game_window.resize_countdown, c.full_screen ? 1 : 0) << c.name;
    }
    // A second Alt+Enter goes back to the window.
    GameOptions_Get().alt_enter = true;
    // The last case was ignored and left the window not full screen, so the first event here
    // enters full screen and the second leaves it.
    IO_HandleWindowEvent(KeyDown(SDLK_RETURN, KMOD_LALT), nullptr);
    IO_HandleWindowEvent(KeyDown(SDLK_RETURN, KMOD_LALT), nullptr);
    EXPECT_FALSE(g_game_window.full_screen);
}

}  // namespace
