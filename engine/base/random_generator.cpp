#include "engine/base/random_generator.h"

namespace {

struct RandomState {
    uint32_t words[16];
    int index;
    uint32_t seed;
    uint32_t mask;

    RandomState() : words(), index(0), seed(0), mask(kRandomDefaultMask) { Seed(0); }

    void Seed(uint32_t value) {
        seed = value;
        int32_t x = int32_t(value);
        for (uint32_t& word : words) {
            // 32-bit signed arithmetic: the product wraps, the shift keeps the sign before the mask.
            x = int32_t(uint32_t(x) * 214013u + 2531011u);
            x = (x >> 16) & 0x7FFFFFFF;
            word = uint32_t(x);
        }
        index = 0;
    }
};

RandomState& State() {
    static RandomState state;
    return state;
}

// Seeded with 0 before anything else runs.
[[maybe_unused]] const bool g_seededAtStart = (State(), true);

}  // namespace

void Random_Seed(uint32_t seed) {
    State().Seed(seed);
}

uint32_t Random_GetSeed() {
    return State().seed;
}

void Random_SetLegacyMask(bool old) {
    State().mask = old ? kRandomLegacyMask : kRandomDefaultMask;
}

uint32_t Random_Next() {
    RandomState& s = State();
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
    s.index = (i + 15) & 15;
    a = S[s.index];
    S[s.index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (t << 28);
    return S[s.index];
}

double Random_Real(double x) {
    return x * (double(Random_Next()) / 4294967296.0);
}

uint32_t Random_Int(int32_t n) {
    const uint32_t magnitude = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    return Random_Next() % magnitude;
}

const uint32_t* Random_State() {
    return State().words;
}

int Random_Index() {
    return State().index;
}

void Random_Restore(const uint32_t* words, int index, uint32_t seed) {
    RandomState& s = State();
    for (int i = 0; i < 16; ++i) s.words[i] = words[i];
    s.index = index & 15;
    s.seed = seed;
}
