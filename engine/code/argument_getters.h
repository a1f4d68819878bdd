#pragma once
// Typed getters for the arguments of built-in functions. `i` counts from 0; messages number the
// argument from 1 and name the current built-in.

#include <cstdint>

#include "engine/code/script_value.h"

int32_t arg_number_or_pointer(ScriptValue* args, int i);
bool arg_bool(ScriptValue* args, int i);
int32_t arg_int32(ScriptValue* args, int i);
uint32_t arg_uint32(ScriptValue* args, int i);
int64_t arg_int64(ScriptValue* args, int i);
double arg_real(ScriptValue* args, int i);
float arg_float(ScriptValue* args, int i);
const char* arg_string(ScriptValue* args, int i);
