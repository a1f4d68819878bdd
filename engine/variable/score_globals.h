#pragma once
// The engine's score, lives and health, read and written by the built-in variables of the same
// names and by the highscore built-ins.

#include <cstdint>

extern int32_t g_Score;
extern int32_t g_Lives;
extern double g_Health;
