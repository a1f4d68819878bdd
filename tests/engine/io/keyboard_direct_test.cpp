/*
 * Checks the functions that go to the keyboard itself: injected keys, key code lookup, direct
 * checks, num lock and the blocking waits. Injected keys travel through SDL's event queue, so each
 * test starts the video subsystem and empties the queue first.
 */
#include "engine/io/keyboard_direct.h"
#include "engine/io/io_state.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/base/command_line.h"
#include "engine/io/input_state.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/pending_input.h"
#include "platform/input/key_state.h"

namespace {

class KeyboardDirect : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Events left in the queue, such as those from starting the subsystem, would be polled
        // before the injected keys.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // Num lock is put back to off, so that a test that fails halfway does not leave it on for
        // the next.
        KeyState_SetNumLock(false);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

TEST_F(KeyboardDirect, InjectedKeysComeBackAsEvents) {
    keyboard_key_press('A');
    keyboard_key_release(162);  // left Control
    SDL_Event event;
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.type, uint32_t(SDL_KEYDOWN));
    EXPECT_EQ(event.key.keysym.scancode, SDL_SCANCODE_A);
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.type, uint32_t(SDL_KEYUP));
    EXPECT_EQ(event.key.keysym.scancode, SDL_SCANCODE_LCTRL);
    // Codes 0 and 300 match no key, so the call reports failure.
    EXPECT_FALSE(KeyState_Inject(0, true));
    EXPECT_FALSE(KeyState_Inject(300, true));
}

TEST_F(KeyboardDirect, GenericModifiersFindTheLeftKey) {
    EXPECT_EQ(KeyState_ScancodeFor(16), SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(KeyState_ScancodeFor(17), SDL_SCANCODE_LCTRL);
    EXPECT_EQ(KeyState_ScancodeFor(144), SDL_SCANCODE_NUMLOCKCLEAR);
}

TEST_F(KeyboardDirect, NothingHeldReadsZero) {
    // Includes 256 and -1, just outside the range of key codes, which must read as not held.
    for (int key : {0, 16, 65, 255, 256, -1}) EXPECT_EQ(keyboard_check_direct(key), 0.0) << key;
}

TEST_F(KeyboardDirect, NumLockFollowsTheRequest) {
    keyboard_set_numlock(true);
    EXPECT_EQ(keyboard_get_numlock(), 1.0);
    keyboard_set_numlock(false);
    EXPECT_EQ(keyboard_get_numlock(), 0.0);
}

TEST_F(KeyboardDirect, WaitsReturnWhenHeadless) {
    // Other tests in the process may have made a window: headless must end the waits regardless.
    CommandLine_Options().headless = true;
    // Planted so that the 0 below shows that the wait clears the last key, even when it returns
    // without a key press.
    g_io.input.pending.last_key = 7;
    keyboard_wait();
    EXPECT_EQ(IO_GetLastKey(), 0);
    mouse_wait();
    CommandLine_Options().headless = false;
    EXPECT_EQ(IO_MouseLastButton(0), 0);
}

}  // namespace
