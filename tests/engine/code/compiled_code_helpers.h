#pragma once
// A helper of compiled code in a header of its own, as game code shares helpers between routines:
// its variable access is placed in this file.

#include "engine/interpreter/compiled_code.h"

// The line of the division below.
constexpr int kHalveLine = __LINE__ + 3;

inline void halve(code::Inst self, int32_t record) {
    self[record] /= 2;
}
