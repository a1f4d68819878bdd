#pragma once
// The object runtime's variants of the arithmetic, logic, comparison and conversion instructions
// (selected by bits 11-8 of the word, for `conv` by bit 8 or 9): the operands go through the object runtime's
// conversions. A failure throws the runtime's reference or type error and answers false.

#include <cstdint>

#include "engine/code/script_value.h"

namespace bytecode {

// Whether the word selects an object-runtime variant (bits 11-8 not 0; for `set` a comparison
// above 6; for `conv` bit 8 or 9).
bool object_variant_selected(uint32_t word);
// Whether the interpreter serves the variant of the instruction word.
bool object_variant_known(uint32_t word);
// Two operands (left below the top, right the top): the result replaces both.
bool object_binary(uint32_t word, const ScriptValue& left, const ScriptValue& right, ScriptValue& result);
// One operand, in place.
bool object_unary(uint32_t word, ScriptValue& item);

}  // namespace bytecode
