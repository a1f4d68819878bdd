#pragma once
// The arithmetic, logic, comparison and conversion instructions of the interpreter. Operands are
// stack items held as values; the instruction word's declared types, and for value items their
// kinds, decide the operation and the kind of the result. A failure raises the instruction's
// text through the interpreter's error report and answers false.

#include <cstdint>

#include "engine/code/script_value.h"

namespace bytecode {

// Reports an interpreter error (the run then stops).
using ErrorSink = void (*)(const char* text);

// add, sub, mul, div, rem, mod, and, or, xor, shl, shr and set: left is the item below the top,
// right the top; the result replaces both.
bool binary(uint32_t word, ScriptValue& left, ScriptValue& right, ScriptValue& result, ErrorSink error);
// neg, not and conv: in place.
bool unary(uint32_t word, ScriptValue& item, ErrorSink error);

// Small value makers for typed items.
void set_int32(ScriptValue& v, int32_t n);
void set_int64(ScriptValue& v, int64_t n);
void set_bool(ScriptValue& v, bool b);

}  // namespace bytecode
