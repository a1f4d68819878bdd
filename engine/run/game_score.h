#pragma once
// The game's score, lives and health as the built-in variables `score`, `lives` and `health` hold
// them. Only the score is kept here so far.

#include <cstdint>

extern int32_t g_score;
