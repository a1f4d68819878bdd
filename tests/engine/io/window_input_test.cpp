// Keys from the window reach the step state as the key codes scripts test: letters, digits and
// named keys by their codes, and each modifier as its sided code together with its generic one.

#include "engine/io/window_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/io/input_state.h"
#include "tests/engine/io/input_test_support.h"

namespace {

SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint16 mod = 0) {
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
        int sided, generic;
    };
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
    for (const Case& c : cases) {
        IO_HandleWindowEvent(Key(SDL_KEYDOWN, c.scancode, c.mod), nullptr);
        IO_Step();
        EXPECT_TRUE(IO_KeyDown(c.sided)) << SDL_GetScancodeName(c.scancode);
        EXPECT_TRUE(IO_KeyPressed(c.sided)) << SDL_GetScancodeName(c.scancode);
        if (c.generic >= 0) {
            EXPECT_TRUE(IO_KeyDown(c.generic)) << SDL_GetScancodeName(c.scancode);
        }
        for (int other : {160, 161, 162, 163, 164, 165}) {
            if (other != c.sided) {
                EXPECT_FALSE(IO_KeyDown(other)) << SDL_GetScancodeName(c.scancode) << " " << other;
            }
        }
        IO_HandleWindowEvent(Key(SDL_KEYUP, c.scancode), nullptr);
        IO_Step();
        EXPECT_FALSE(IO_KeyDown(c.sided)) << SDL_GetScancodeName(c.scancode);
        EXPECT_TRUE(IO_KeyReleased(c.sided)) << SDL_GetScancodeName(c.scancode);
        if (c.generic >= 0) {
            EXPECT_FALSE(IO_KeyDown(c.generic)) << SDL_GetScancodeName(c.scancode);
        }
    }
}

}  // namespace
