#pragma once
// The object runtime's variants of the arithmetic, logic, comparison and conversion instructions
// (selected by bits 11-8 of the word, for `conv` by bit 8 or 9): the operands go through the object runtime's
// conversions. A failure throws the runtime's reference or type error and answers false.

#include <cstdint>

#include "engine/code/script_value.h"

namespace bytecode {

// Two operands (left below the top, right the top): the result replaces both.
bool object_binary(uint32_t word, const ScriptValue& left, const ScriptValue& right, ScriptValue& result);
// One operand, in place.
bool object_unary(uint32_t word, ScriptValue& item);

}  // namespace bytecode
