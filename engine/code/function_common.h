#pragma once
// Shared shape of the registered built-ins: the routine declaration, result setters and the
// non-fatal error report with a printf-style text.

#include <string>

#include "engine/code/script_value.h"

class CInstance;

#define BUILTIN_ROUTINE(name)                                                             \
    void F_##name([[maybe_unused]] ScriptValue& result, [[maybe_unused]] CInstance* self, \
                  [[maybe_unused]] CInstance* other, [[maybe_unused]] int argc,           \
                  [[maybe_unused]] ScriptValue* args)

// A one-row array of reals as a built-in's result.
void result_set_real_array(ScriptValue& result, const double* values, int count);

// Reports a problem through the error reporter without ending the game.
void builtin_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline void result_set_real(ScriptValue& result, double x) {
    value_set_real(&result, x);
}
inline void result_set_text(ScriptValue& result, const char* text) {
    text_set(&result, text);
}
inline void result_set_text(ScriptValue& result, const std::string& text) {
    text_set(&result, text.c_str());
}
inline void result_set_bool(ScriptValue& result, bool b) {
    value_set_undefined(&result);
    result.i64 = 0;
    result.real = b ? 1.0 : 0.0;
    result.kind = VALUE_BOOL;
}
inline void result_set_int64(ScriptValue& result, int64_t n) {
    value_set_undefined(&result);
    result.i64 = n;
    result.kind = VALUE_INT64;
}
