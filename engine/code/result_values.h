#pragma once
// Setting a built-in's result to a value of a given kind.

#include <cstdint>

#include "engine/code/script_value.h"

inline void value_set_int64(ScriptValue* value, int64_t x) {
    if (value->holds_reference()) value_release(value);
    value->i64 = x;
    value->flags = 0;
    value->kind = VALUE_INT64;
}

inline void value_set_pointer(ScriptValue* value, void* pointer) {
    if (value->holds_reference()) value_release(value);
    value->ptr = pointer;
    value->flags = 0;
    value->kind = VALUE_PTR;
}

// A string value; a null text gives the empty string.
inline void value_set_text(ScriptValue* value, const char* text) {
    text_set(value, text != nullptr ? text : "");
}
