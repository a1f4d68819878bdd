/*
 * Checks the two key code lookups: virtual_key_from_scancode, from SDL scancodes to script key
 * codes, and generic_modifier_key, from a left or right modifier to its shared code. In both, 0
 * means there is no such code.
 */
#include "platform/input/key_codes.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

struct KeyCase {
    SDL_Scancode scancode;
    int key;
};

// SDL orders the digits 1 to 9 and then 0, on the main row and the keypad alike, so 0 needs its
// own case: counting on from 1 at 49 would give 58, not 48.
TEST(KeyCodes, ScancodesMapToScriptKeyCodes) {
    const KeyCase cases[] = {
        {SDL_SCANCODE_A, 65},          {SDL_SCANCODE_Z, 90},
        {SDL_SCANCODE_1, 49},          {SDL_SCANCODE_9, 57},
        {SDL_SCANCODE_0, 48},          {SDL_SCANCODE_RETURN, 13},
        {SDL_SCANCODE_KP_ENTER, 13},   {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_BACKSPACE, 8},   {SDL_SCANCODE_TAB, 9},
        {SDL_SCANCODE_SPACE, 32},      {SDL_SCANCODE_LEFT, 37},
        {SDL_SCANCODE_UP, 38},         {SDL_SCANCODE_RIGHT, 39},
        {SDL_SCANCODE_DOWN, 40},       {SDL_SCANCODE_F1, 112},
        {SDL_SCANCODE_F12, 123},       {SDL_SCANCODE_KP_0, 96},
        {SDL_SCANCODE_KP_9, 105},      {SDL_SCANCODE_KP_MULTIPLY, 106},
        {SDL_SCANCODE_KP_PLUS, 107},   {SDL_SCANCODE_KP_MINUS, 109},
        {SDL_SCANCODE_KP_PERIOD, 110}, {SDL_SCANCODE_KP_DIVIDE, 111},
        {SDL_SCANCODE_HOME, 36},       {SDL_SCANCODE_END, 35},
        {SDL_SCANCODE_PAGEUP, 33},     {SDL_SCANCODE_PAGEDOWN, 34},
        {SDL_SCANCODE_INSERT, 45},     {SDL_SCANCODE_DELETE, 46},
        {SDL_SCANCODE_PAUSE, 19},      {SDL_SCANCODE_PRINTSCREEN, 44},
        {SDL_SCANCODE_LSHIFT, 160},    {SDL_SCANCODE_RSHIFT, 161},
        {SDL_SCANCODE_LCTRL, 162},     {SDL_SCANCODE_RCTRL, 163},
        {SDL_SCANCODE_LALT, 164},      {SDL_SCANCODE_RALT, 165},
        {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_AUDIOMUTE, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(virtual_key_from_scancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
}

TEST(KeyCodes, EveryCodeFitsTheScriptRange) {
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const int key = virtual_key_from_scancode(static_cast<SDL_Scancode>(s));
        EXPECT_GE(key, 0);
        EXPECT_LE(key, 255);
    }
    // A scancode past SDL's table must give 0 too, not read beyond it.
    EXPECT_EQ(virtual_key_from_scancode(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5)), 0);
}

// Only sided codes have a generic one: the letter 65 gives 0, and so does 16, which is already
// generic.
TEST(KeyCodes, SidedModifiersHaveTheirGenericCode) {
    const int cases[][2] = {{160, 16}, {161, 16}, {162, 17}, {163, 17},
                            {164, 18}, {165, 18}, {65, 0},   {16, 0}};
    for (const auto& c : cases) EXPECT_EQ(generic_modifier_key(c[0]), c[1]) << c[0];
}

}  // namespace
