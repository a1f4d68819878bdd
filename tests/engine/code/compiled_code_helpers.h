#pragma once
// A helper of compiled code in a header of its own, as game code shares helpers between routines:
// its variable access is placed in this file.

#include "engine/interpreter/compiled_code.h"

// The line of the division below.
constexpr int kHalveLine = __LINE__ + 3;

inline void halve(code::Inst self, int32_t record) {
    self[record] /= 2;
}

// A script whose body its callers see, as a header holds one; its entry is defined in the test's
// source.
ScriptValue& pvl_Script_scr_double_in_place(CInstance*, CInstance*, ScriptValue&, int, ScriptValue**);
constexpr int kInPlaceDoubleFirst = __LINE__ + 1;
GAME_INLINE_SCRIPT(scr_double_in_place) {
    return argument[0] * 2;
}
