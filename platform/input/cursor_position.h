#pragma once
// The pointer's position on the screen; (0, 0) while no video system runs.

#include <cstdint>

void CursorPosition_Get(int32_t* x, int32_t* y);
