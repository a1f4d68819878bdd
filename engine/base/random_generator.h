#pragma once
// The process-wide random number generator: WELL512a seeded through a linear congruential sequence.
// Main thread only.

#include <cstdint>

#include "engine/base/random_mask.h"

// The seed the game preparation uses, so every start draws the same numbers.
constexpr uint32_t kRandomGameSeed = 2101988u;

void Random_Seed(uint32_t seed);
// The seed given to the last Random_Seed.
uint32_t Random_GetSeed();
void Random_SetLegacyMask(bool old);
uint32_t Random_Next();
// In [0, x).
double Random_Real(double x);
// In [0, |n|); n must not be 0.
uint32_t Random_Int(int32_t n);

// Read-only view of the generator state, for checks.
const uint32_t* Random_State();
int Random_Index();
// Puts back a state read from Random_State, Random_Index and Random_GetSeed (saved games).
void Random_Restore(const uint32_t* words, int index, uint32_t seed);
