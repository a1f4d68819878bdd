// Window events that act on the window itself rather than reaching the game's input.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/graphics/window_control.h"
#include "engine/io/window_input.h"
#include "engine/runner/game_options.h"
#include "platform/window/game_window.h"

namespace {

SDL_Event KeyDown(SDL_Keycode key, uint16_t mod, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

class AltEnterTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_game_window;
        g_game_window.full_screen = false;
        g_game_window.resize_countdown = 0;
    }
    void TearDown() override {
        g_game_window = saved_;
        GameOptions_Get().altEnter = true;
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
        g_game_window.full_screen = false;
        g_game_window.resize_countdown = 0;
        GameOptions_Get().altEnter = c.allowed;
        IO_HandleWindowEvent(c.event, nullptr);
        EXPECT_EQ(g_game_window.full_screen, c.full_screen) << c.name;
        EXPECT_EQ(g_game_window.resize_countdown, c.full_screen ? 1 : 0) << c.name;
    }
    // A second Alt+Enter goes back to the window.
    GameOptions_Get().altEnter = true;
    IO_HandleWindowEvent(KeyDown(SDLK_RETURN, KMOD_LALT), nullptr);
    IO_HandleWindowEvent(KeyDown(SDLK_RETURN, KMOD_LALT), nullptr);
    EXPECT_FALSE(g_game_window.full_screen);
}

}  // namespace
