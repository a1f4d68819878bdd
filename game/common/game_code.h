#pragma once
// What every file of the game includes: the compiled-code vocabulary, the game's variable slots,
// built-in records and resource indices, and the few words the scripts use everywhere.

#include <initializer_list>
#include <string>

#include "engine/code/value_conversions.h"
#include "engine/interpreter/compiled_code.h"
#include "game/common/builtins.h"
#include "generated/game_variables.h"

using namespace code;
using namespace res;
using namespace game::builtins;

namespace game {

inline double real_of(ScriptValue value) {
    return value_to_real(&value);
}
// The number kinds: real, 32-bit and 64-bit integer, boolean.
inline bool is_number(const ScriptValue& value) {
    const uint32_t kind = value.kind_of();
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
}

// A variable of the running routine's self, for helpers called from scripts and events (the
// engine's global built-ins, such as working_directory, read the same from any instance).
inline Var self_var(int32_t record) {
    return Inst(Frame::current()->self)[record];
}

}  // namespace game
