#pragma once
// The Math object of the runtime's library and the 15-bit generator behind Math.random.

#include <cstdint>

void JS_Math_Init();
// Sets the generator's 32-bit state (the engine seeds it when it prepares or restarts the game).
void JS_Math_Seed(uint32_t state);
// One draw: the state steps by the linear congruence and gives a number from 0 to 32767.
int32_t JS_Math_Draw();
