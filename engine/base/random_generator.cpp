/*
 * Draws from sixteen words, an index and a mask in g_base.random; real and integer draws take one
 * step each, so call order fixes the sequence.
 */
#include "engine/base/random_generator.h"

#include "engine/base/base_state.h"

void Random_Seed(uint32_t seed) {
    g_base.random.Seed(seed);
}

uint32_t Random_GetSeed() {
    return g_base.random.seed;
}

void Random_SetLegacyMask(bool old) {
    g_base.random.mask = old ? kRandomLegacyMask : kRandomDefaultMask;
}

uint32_t Random_Next() {
    RandomState& s = g_base.random;
    uint32_t* S = s.words;
    const int i = s.index;
    uint32_t a = S[i];
    uint32_t t = S[(i + 13) & 15];
    const uint32_t b = a ^ t ^ (a << 16) ^ (t << 15);
    t = S[(i + 9) & 15];
    t ^= t >> 11;
    a = b ^ t;
    S[i] = a;
    const uint32_t d = a ^ ((a << 5) & s.mask);
    // Steps the index back by one around the ring: 5 gives 4, and 0 gives 15.
    s.index = (i + 15) & 15;
    a = S[s.index];
    S[s.index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (t << 28);
    return S[s.index];
}

double Random_Real(double x) {
    return x * (double(Random_Next()) / 4294967296.0);
}

uint32_t Random_Int(int32_t n) {
    // Negating as unsigned also covers the lowest int32, whose magnitude 2147483648 has no signed
    // form.
    const uint32_t magnitude = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    return Random_Next() % magnitude;
}

const uint32_t* Random_State() {
    return g_base.random.words;
}

int Random_Index() {
    return g_base.random.index;
}

// The mask is not put back; later draws use the one in force.
void Random_Restore(const uint32_t* words, int index, uint32_t seed) {
    RandomState& s = g_base.random;
    for (int i = 0; i < 16; ++i) s.words[i] = words[i];
    s.index = index & 15;
    s.seed = seed;
}
